// Running jobs through the library and putting their logs into words.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "xml/log_reader.h"

namespace qorbb::cli {

struct JobOutcome {
  int result = 2;    // the run's result: 0, 1 or 2
  std::string text;  // what to show a person: a summary line, then one line per event
};

// Errors and exceptions first, then warnings, each group in the order logged.
std::vector<LogEvent> errorsFirst(std::vector<LogEvent> events);

// Runs one job in this process, reads the log it names and words it.
JobOutcome runJob(const std::string& jobPath);

// Runs every job, at most `parallel` at once, each in a process of its own
// (the library keeps module-wide state, so one process never holds two runs).
// `done` is called in job order, each as soon as it and every job before it
// has ended. Returns the worst result.
int runJobs(const std::vector<std::string>& jobPaths, int parallel,
            const std::function<void(const JobOutcome&)>& done);

}  // namespace qorbb::cli
