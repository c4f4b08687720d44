// One event of a run as the log file holds it: its code and its text
// arguments. Written by the run, read back by the command line, the report
// and the tests.
#pragma once

#include <string>
#include <vector>

namespace qorbb {

struct LogEvent {
  int code = 0;
  std::vector<std::string> args;

  bool operator==(const LogEvent&) const = default;
};

}  // namespace qorbb
