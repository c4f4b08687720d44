/*
 * Refuses an empty log path, then writes the run's collected events through a ReplacementFile.
 */
#include "run/events.h"

#include "run/replacement_file.h"
#include "xml/log_writer.h"

namespace qorbb {

bool writeLogFile(const std::string& path, const EventSink& events) {
  if (path.empty()) return false;
  ReplacementFile file(path);
  return writeEventLog(file, events.events());
}

}  // namespace qorbb
