// The log file: the events of a run as XML, root "log", one "evn" element
// per event, written with libxml2's text writer.
#pragma once

#include <string>
#include <vector>

#include "xml/log_event.h"
#include "xml/output_sink.h"

namespace qorbb {

// Writes the events to the sink and commits it once the log is complete.
// False on failure (the sink is not good, or any write or the commit
// failed).
[[nodiscard]] bool writeEventLog(OutputSink& sink, const std::vector<LogEvent>& events);

}  // namespace qorbb
