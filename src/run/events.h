// Numbered events with text arguments: the only diagnostics of a run. They
// are collected in order and written to the log file as the run's last step.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "run/event_catalogue.h"
#include "xml/log_event.h"

namespace qorbb {

// The events of the run, in the order reported, with an index of the events
// already present so that reporting once stays cheap on long runs.
struct EventLog {
  std::vector<LogEvent> events;
  std::unordered_set<std::string> index;

  void clear() {
    events.clear();
    index.clear();
  }
};

EventLog& eventLog();

// Appends the event, every time. args holds as many texts as the event's
// row of the catalogue says.
void reportEvent(Event event, std::vector<std::string> args = {});
// Appends the event unless an equal one (same code, same arguments, compared
// byte for byte) is already in the log.
void reportEventOnce(Event event, std::vector<std::string> args = {});

// Writes the whole log as XML to path, in place of the file there only once
// it is complete. True on failure (the file cannot be created, or any write,
// flush or rename failed); the file at path is then left as it was.
bool writeLogFile(const std::string& path);

}  // namespace qorbb
