// Reading a log file back: the events a run wrote, in order, for the command
// line, the report and the tests.
#pragma once

#include <string>
#include <vector>

#include "xml/log_event.h"

namespace qorbb {

struct EventLogFile {
  bool read = false;     // the file is a well-formed log whose every event has a whole-number id
  std::string problem;   // why it is not, a sentence naming the file
  std::string version;   // "qorbb" "version"; empty when the log has no such element
  bool hasVersion = false;
  std::vector<LogEvent> events;  // data1, data2, ... of each, up to the first one missing
};

EventLogFile readEventLogFile(const std::string& path);

}  // namespace qorbb
