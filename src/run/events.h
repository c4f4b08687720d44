// Writing the events of a run as its log file.
#pragma once

#include <string>

#include "events/event_sink.h"

namespace qorbb {

// Writes the whole log as XML to path, in place of the file there only once
// it is complete. False on failure (the file cannot be created, or any
// write, flush or rename failed); the file at path is then left as it was.
[[nodiscard]] bool writeLogFile(const std::string& path, const EventSink& events);

}  // namespace qorbb
