// The log file: the events of a run as XML, root "log", one "evn" element
// per event, written with libxml2's text writer.
#pragma once

#include <string>
#include <vector>

#include "run/events.h"

namespace qorbb {

// Writes the events to path, in place of the file there only once the log
// is complete. True on failure (no file could be created, or any write,
// flush or rename failed); the file at path is then left as it was.
bool writeEventLogFile(const std::string& path, const std::vector<LogEvent>& events);

}  // namespace qorbb
