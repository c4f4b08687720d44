// Reading the event log a run wrote.
#pragma once

#include <string>
#include <vector>

namespace qorbb::cli {

struct LoggedEvent {
  int code = 0;
  std::vector<std::string> data;  // data1, data2, ... in order
};

struct LogFile {
  bool ok = false;
  std::string problem;  // why the file could not be read, when not ok
  std::vector<LoggedEvent> events;  // in the order the run reported them
};

LogFile readLogFile(const std::string& path);

}  // namespace qorbb::cli
