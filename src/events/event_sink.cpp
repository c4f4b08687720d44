#include "events/event_sink.h"

#include <cassert>

#include "xml/number.h"

namespace qorbb {
namespace {

// The identity of an event as one string: each part carries its length so
// that no argument text can be mistaken for a separator.
std::string eventKey(const LogEvent& event) {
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

void EventSink::report(Event reported, std::vector<std::string> args) {
  LogEvent event = logEvent(reported, std::move(args));
  index_.insert(eventKey(event));
  events_.push_back(std::move(event));
}

void EventSink::reportOnce(Event reported, std::vector<std::string> args) {
  LogEvent event = logEvent(reported, std::move(args));
  std::string key = eventKey(event);
  if (index_.contains(key)) return;
  index_.insert(std::move(key));
  events_.push_back(std::move(event));
}

}  // namespace qorbb
