// The events of one run, in the order reported: the only diagnostics of a
// run. The run owns one sink and hands it to every reader and writer; the
// log file is written from it as the run's last step.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "events/event_catalogue.h"
#include "xml/log_event.h"

namespace qorbb {

class EventSink {
 public:
  // Appends the event, every time. args holds as many texts as the event's
  // row of the catalogue says.
  void report(Event event, std::vector<std::string> args = {});
  // Appends the event unless an equal one (same code, same arguments,
  // compared byte for byte) is already in the sink.
  void reportOnce(Event event, std::vector<std::string> args = {});

  const std::vector<LogEvent>& events() const noexcept { return events_; }
  void clear() noexcept {
    events_.clear();
    index_.clear();
  }

 private:
  std::vector<LogEvent> events_;
  // The events already present, so that reporting once stays cheap on long
  // runs.
  std::unordered_set<std::string> index_;
};

}  // namespace qorbb
