// Running jobs through the library and putting their logs into words.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "xml/log_reader.h"

namespace qorbb::cli {

struct JobOutcome {
  int result = 2;    // the run's result: 0, 1 or 2
  std::string text;  // what to show: the words, or the JSON line, ending in a newline
};

// How a job's outcome is put: for a person (a summary line, then one line per
// event, errors first) or for a program (one JSON object on one line: job,
// result, log, problem and the events in the order logged; the schema is
// docs/run-line.schema.json).
enum class OutcomeFormat { words, json };

// The folder a job runs in: the working folder (paths in the job file are
// relative to it, as the library reads them), or the job file's own folder,
// which is the working folder of that run alone (the job is then run by its
// file name there, and the log the job names is read from there).
enum class JobFolder { working, own };

// Errors and exceptions first, then warnings, each group in the order logged.
std::vector<LogEvent> errorsFirst(std::vector<LogEvent> events);

// Runs one job in this process, reads the log it names and puts it in format.
// With JobFolder::own the process's working folder changes to the job's.
JobOutcome runJob(const std::string& jobPath, OutcomeFormat format = OutcomeFormat::words,
                  JobFolder folder = JobFolder::working);

// The JSON line of a job: its result, the log it names, why the log could not
// be read (empty when it was) and the log's events.
std::string jsonOutcomeLine(const std::string& jobPath, int result, const std::string& logPath,
                            const std::string& problem, const std::vector<LogEvent>& events = {});

// What a job's process sends after the whole of its outcome: output that
// does not end in it came from a process that ended before its outcome was
// complete (a core that called exit, as a Fortran STOP does, or crashed).
inline constexpr char kOutcomeEnd = '\0';
// Takes the end mark off a job process's output; false when it is not there.
[[nodiscard]] bool takeOutcomeEnd(std::string& output);
// The outcome of a job whose process ended without its whole outcome:
// result 2, "ended abnormally", with how it ended; the words it sent first
// come before.
JobOutcome endedAbnormally(const std::string& jobPath, std::string sent, const std::string& how, OutcomeFormat format);

// The outcome of a job of which nothing but a problem is known.
JobOutcome problemOutcome(const std::string& jobPath, int result, const std::string& problem, OutcomeFormat format);

// The outcomes of jobs that end in any order, handed to `done` in job order,
// each as soon as it and every job before it has ended.
class OutcomesInJobOrder {
 public:
  OutcomesInJobOrder(size_t jobs, const std::function<void(const JobOutcome&)>& done);
  void record(size_t job, JobOutcome outcome);
  bool allHanded() const { return handed_ == outcomes_.size(); }
  int worst() const { return worst_; }  // the worst result recorded

 private:
  const std::function<void(const JobOutcome&)>& done_;
  std::vector<std::optional<JobOutcome>> outcomes_;
  size_t handed_ = 0;  // jobs handed to done so far
  int worst_;
};

// Runs every job, at most `parallel` at once, each in a process of its own
// (the library keeps module-wide state, so one process never holds two runs).
// `done` is called in job order, each as soon as it and every job before it
// has ended. Returns the worst result. On Windows a job's process is this
// program started again as `qorbb run [--json] [-C .] -- JOB`, so there it
// must be the qorbb command.
int runJobs(const std::vector<std::string>& jobPaths, int parallel,
            const std::function<void(const JobOutcome&)>& done,
            OutcomeFormat format = OutcomeFormat::words, JobFolder folder = JobFolder::working);

}  // namespace qorbb::cli
