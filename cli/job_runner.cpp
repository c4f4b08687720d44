#include "job_runner.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <libxml/xmlerror.h>
#include <nlohmann/json.hpp>

#include "events/event_catalogue.h"
#include "qorbb/qorbb.h"
#include "run/entry.h"
#include "run/job.h"

namespace qorbb::cli {
namespace {

std::string plural(size_t n, std::string_view word) {
  return fmt::format("{} {}{}", n, word, n == 1 ? "" : "s");
}

// The counts cover the whole log, and exceptions are mentioned only when there are some: two
// errors and one warning read "job.xml: failed (result 1), 2 errors, 1 warning".
std::string wordLog(const std::string& jobPath, int result, const EventLogFile& log) {
  size_t exceptions = 0, errors = 0, warnings = 0;
  for (const LogEvent& e : log.events) {
    switch (severityOf(e.code)) {
      case Severity::exception: ++exceptions; break;
      case Severity::error: ++errors; break;
      case Severity::warning: ++warnings; break;
    }
  }
  std::string text = fmt::format("{}: {} (result {}), {}, {}", jobPath,
                                 result == QORBB_OK ? "done" : "failed", result,
                                 plural(errors, "error"), plural(warnings, "warning"));
  if (exceptions > 0) text += fmt::format(", {}", plural(exceptions, "exception"));
  text += '\n';
  for (const LogEvent& e : errorsFirst(log.events)) text += describeEvent(e.code, e.args) + '\n';
  return text;
}

void ignoreXmlMessage(void*, const char*, ...) {}

}  // namespace

// For a problem told without a log: the JSON form has a null "log" and no events. Both forms end
// in a newline.
JobOutcome problemOutcome(const std::string& jobPath, int result, const std::string& problem,
                          OutcomeFormat format) {
  if (format == OutcomeFormat::json) return {result, jsonOutcomeLine(jobPath, result, "", problem)};
  return {result, fmt::format("{}: {}\n", jobPath, problem)};
}

bool takeOutcomeEnd(std::string& output) {
  if (output.empty() || output.back() != kOutcomeEnd) return false;
  output.pop_back();
  return true;
}

JobOutcome endedAbnormally(const std::string& jobPath, std::string sent, const std::string& how, OutcomeFormat format) {
  if (format == OutcomeFormat::json) return problemOutcome(jobPath, QORBB_NO_LOG, "ended abnormally: " + how, format);
  sent += fmt::format("{}: ended abnormally (result 2): {}\n", jobPath, how);
  return {QORBB_NO_LOG, std::move(sent)};
}

// Errors and exceptions form one group ahead of the warnings, and log order is kept within each:
// warning A, error B, warning C, exception D becomes B, D, A, C. Works on its own copy of the
// list.
std::vector<LogEvent> errorsFirst(std::vector<LogEvent> events) {
  std::stable_partition(events.begin(), events.end(), [](const LogEvent& e) {
    return severityOf(e.code) != Severity::warning;
  });
  return events;
}

// Events keep the order of the log here, unlike in the word form. Bytes that are not valid UTF-8
// are replaced in the dump, which would otherwise throw.
std::string jsonOutcomeLine(const std::string& jobPath, int result, const std::string& logPath,
                            const std::string& problem, const std::vector<LogEvent>& events) {
  using Json = nlohmann::ordered_json;
  Json list = Json::array();
  for (const LogEvent& e : events) {
    std::string_view name = eventName(e.code, e.args.size());
    list.push_back({{"code", e.code},
                    {"name", name.empty() ? Json(nullptr) : Json(name)},
                    {"severity", severityName(severityOf(e.code))},
                    {"arguments", e.args},
                    {"text", eventWords(e.code, e.args)}});
  }
  // The ordered JSON type keeps the keys in the order written here. Absent values are null rather
  // than empty strings.
  Json line = {{"job", jobPath},
               {"result", result},
               {"log", logPath.empty() ? Json(nullptr) : Json(logPath)},
               {"problem", problem.empty() ? Json(nullptr) : Json(problem)},
               {"events", list}};
  // One line: the dump has no newline of its own, and every text is escaped.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

OutcomesInJobOrder::OutcomesInJobOrder(size_t jobs, const std::function<void(const JobOutcome&)>& done)
    : done_(done), outcomes_(jobs), worst_(QORBB_OK) {}

// An outcome waits until all earlier jobs are in. If jobs finish as 2, 0, 1, the first call hands
// on nothing, the second job 0, and the third jobs 1 and 2. The job number must be below the count
// given to the constructor.
void OutcomesInJobOrder::record(size_t job, JobOutcome outcome) {
  worst_ = std::max(worst_, outcome.result);
  outcomes_[job] = std::move(outcome);
  while (handed_ < outcomes_.size() && outcomes_[handed_]) done_(*outcomes_[handed_++]);
}

JobOutcome runJob(const std::string& jobPath, OutcomeFormat format, JobFolder folder) {
  // The log is the run's diagnostics; libxml2's own messages about the same
  // missing or broken files would only repeat it on stderr.
  xmlSetGenericErrorFunc(nullptr, ignoreXmlMessage);
  // In the job's own folder the job is its file name there, and the log it
  // names is shown as seen from where the command was started.
  std::string runPath = jobPath;
  std::filesystem::path jobFolder;
  if (folder == JobFolder::own) {
    const std::filesystem::path path(std::u8string(jobPath.begin(), jobPath.end()));
    jobFolder = path.parent_path();
    if (!jobFolder.empty() && path.has_filename()) {
      std::error_code error;
      std::filesystem::current_path(jobFolder, error);
      if (error) {
        const std::u8string name = jobFolder.u8string();
        return problemOutcome(jobPath, QORBB_NO_LOG,
                              fmt::format("no log written (result 2): cannot change to the job's folder {}: {}",
                                          std::string(name.begin(), name.end()), error.message()),
                              format);
      }
      const std::u8string name = path.filename().u8string();
      runPath.assign(name.begin(), name.end());
    } else {
      jobFolder.clear();
    }
  }
  JobOutcome outcome;
  // The library's own entry, the one behind QORBB_run: the command is one
  // program with one copy of the library in it.
  outcome.result = qorbb::runJob(runPath.c_str());
  JobFile job = readJob(runPath);
  // The log as seen from where the command was started: the job's folder as
  // the job path writes it, then the log's path.
  const std::string logRead = job.logPath;
  if (!jobFolder.empty() && !job.logPath.empty() &&
      std::filesystem::path(std::u8string(job.logPath.begin(), job.logPath.end())).is_relative())
    job.logPath = jobPath.substr(0, jobPath.size() - runPath.size()) + job.logPath;
  if (outcome.result == QORBB_NO_LOG) {
    // The library had no log to write to; say what can be known from here.
    std::string why = !job.read        ? fmt::format("job file {} is missing or not well-formed XML", jobPath)
                      : job.logPath.empty() ? std::string("the job file names no log file")
                                            : fmt::format("log file {} cannot be written", job.logPath);
    if (format == OutcomeFormat::json)
      outcome.text = jsonOutcomeLine(jobPath, outcome.result, job.logPath, "no log written: " + why);
    else
      outcome.text = fmt::format("{}: no log written (result 2): {}\n", jobPath, why);
    return outcome;
  }
  EventLogFile log = readEventLogFile(logRead);
  if (format == OutcomeFormat::json) {
    outcome.text = jsonOutcomeLine(jobPath, outcome.result, job.logPath, log.read ? "" : log.problem, log.events);
    return outcome;
  }
  if (!log.read) {
    outcome.text = fmt::format("{}: {} (result {}), but {}\n", jobPath,
                               outcome.result == QORBB_OK ? "done" : "failed", outcome.result,
                               log.problem);
    return outcome;
  }
  outcome.text = wordLog(jobPath, outcome.result, log);
  return outcome;
}

}  // namespace qorbb::cli
