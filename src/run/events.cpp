/*
 * Collects a run's events in one process-wide log and writes them out at the end. The list keeps
 * the order, while the index of keys answers whether an equal event is already there; both must
 * change together.
 */
#include "run/events.h"

#include <cassert>

#include "run/replacement_file.h"
#include "xml/log_writer.h"
#include "xml/number.h"

namespace qorbb {
namespace {

// The identity of an event as one string: each part carries its length so
// that no argument text can be mistaken for a separator.
std::string eventKey(const LogEvent& event) {
  // Code 1065 with W12 and b.xml gives 1065|3:W12|5:b.xml.
  std::string key = formatInteger(event.code);
  for (const std::string& arg : event.args) {
    key += '|';
    key += formatInteger(static_cast<long long>(arg.size()));
    key += ':';
    key += arg;
  }
  return key;
}

LogEvent logEvent(Event event, std::vector<std::string> args) {
  assert(args.size() == static_cast<std::size_t>(eventArgumentCount(event)) &&
         "an event reported with another number of arguments than its catalogue row");
  return LogEvent{eventCode(event), std::move(args)};
}

}  // namespace

EventLog& eventLog() {
  static EventLog log;
  return log;
}

void reportEvent(Event reported, std::vector<std::string> args) {
  EventLog& log = eventLog();
  LogEvent event = logEvent(reported, std::move(args));
  // Indexed here too, so that a later reportEventOnce finds an event added this way. The key is
  // taken before the move empties the event.
  log.index.insert(eventKey(event));
  log.events.push_back(std::move(event));
}

void reportEventOnce(Event reported, std::vector<std::string> args) {
  EventLog& log = eventLog();
  LogEvent event = logEvent(reported, std::move(args));
  std::string key = eventKey(event);
  if (log.index.contains(key)) return;
  log.index.insert(std::move(key));
  log.events.push_back(std::move(event));
}

bool writeLogFile(const std::string& path) {
  // No path counts as a failure, before any file is touched.
  if (path.empty()) return true;
  ReplacementFile file(path);
  return writeEventLog(file, eventLog().events);
}

}  // namespace qorbb
