#include "job_runner.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fmt/format.h>
#include <libxml/xmlerror.h>
#include <nlohmann/json.hpp>

#include "run/event_catalogue.h"
#include "qorbb/qorbb.h"
#include "run/job.h"

namespace qorbb::cli {
namespace {

std::string plural(size_t n, std::string_view word) {
  return fmt::format("{} {}{}", n, word, n == 1 ? "" : "s");
}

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

// The outcome of a job of which nothing but a problem is known.
JobOutcome problemOutcome(const std::string& jobPath, int result, const std::string& problem,
                          OutcomeFormat format) {
  if (format == OutcomeFormat::json) return {result, jsonOutcomeLine(jobPath, result, "", problem)};
  return {result, fmt::format("{}: {}\n", jobPath, problem)};
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

struct Child {
  size_t job = 0;
  pid_t pid = -1;
  int fd = -1;
  std::string output;
};

// Forks a process that runs the job and sends its words through a pipe; the
// exit status carries the result.
std::optional<Child> startChild(size_t job, const std::string& jobPath,
                                const std::vector<Child>& running, OutcomeFormat format) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(fds[0]);
    for (const Child& other : running) ::close(other.fd);
    int result = QORBB_NO_LOG;
    try {
      JobOutcome outcome = runJob(jobPath, format);
      result = outcome.result;
      writeAll(fds[1], outcome.text);
    } catch (...) {
      writeAll(fds[1], problemOutcome(jobPath, result, "the run could not be completed", format).text);
    }
    ::close(fds[1]);
    ::_exit(result);
  }
  ::close(fds[1]);
  return Child{job, pid, fds[0], {}};
}

JobOutcome finishChild(Child& child, const std::string& jobPath, OutcomeFormat format) {
  ::close(child.fd);
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  JobOutcome outcome;
  outcome.text = std::move(child.output);
  if (WIFEXITED(status) && WEXITSTATUS(status) <= QORBB_NO_LOG) {
    outcome.result = WEXITSTATUS(status);
  } else {
    // Nothing is known of a run that did not end by itself.
    std::string problem = WIFSIGNALED(status)
                              ? fmt::format("the run ended abnormally (signal {})", WTERMSIG(status))
                              : std::string("the run ended abnormally");
    if (format == OutcomeFormat::json) return problemOutcome(jobPath, QORBB_NO_LOG, problem, format);
    outcome.result = QORBB_NO_LOG;
    outcome.text += fmt::format("{}: {}\n", jobPath, problem);
  }
  return outcome;
}

}  // namespace

std::vector<LogEvent> errorsFirst(std::vector<LogEvent> events) {
  std::stable_partition(events.begin(), events.end(), [](const LogEvent& e) {
    return severityOf(e.code) != Severity::warning;
  });
  return events;
}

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
  Json line = {{"job", jobPath},
               {"result", result},
               {"log", logPath.empty() ? Json(nullptr) : Json(logPath)},
               {"problem", problem.empty() ? Json(nullptr) : Json(problem)},
               {"events", list}};
  // One line: the dump has no newline of its own, and every text is escaped.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

JobOutcome runJob(const std::string& jobPath, OutcomeFormat format) {
  // The log is the run's diagnostics; libxml2's own messages about the same
  // missing or broken files would only repeat it on stderr.
  xmlSetGenericErrorFunc(nullptr, ignoreXmlMessage);
  JobOutcome outcome;
  outcome.result = QORBB_run(jobPath.c_str());
  if (outcome.result == QORBB_NO_LOG) {
    // The library had no log to write to; say what can be known from here.
    JobFile job = readJob(jobPath);
    std::string why = !job.read        ? fmt::format("job file {} is missing or not well-formed XML", jobPath)
                      : job.logPath.empty() ? std::string("the job file names no log file")
                                            : fmt::format("log file {} cannot be written", job.logPath);
    if (format == OutcomeFormat::json)
      outcome.text = jsonOutcomeLine(jobPath, outcome.result, job.logPath, "no log written: " + why);
    else
      outcome.text = fmt::format("{}: no log written (result 2): {}\n", jobPath, why);
    return outcome;
  }
  JobFile job = readJob(jobPath);
  EventLogFile log = readEventLogFile(job.logPath);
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

int runJobs(const std::vector<std::string>& jobPaths, int parallel,
            const std::function<void(const JobOutcome&)>& done, OutcomeFormat format) {
  std::vector<std::optional<JobOutcome>> outcomes(jobPaths.size());
  std::vector<Child> running;
  size_t next = 0;     // next job to start
  size_t printed = 0;  // jobs handed to done so far
  int worst = QORBB_OK;
  auto record = [&](size_t job, JobOutcome outcome) {
    worst = std::max(worst, outcome.result);
    outcomes[job] = std::move(outcome);
    while (printed < outcomes.size() && outcomes[printed]) done(*outcomes[printed++]);
  };

  while (printed < jobPaths.size()) {
    while (next < jobPaths.size() && running.size() < static_cast<size_t>(std::max(parallel, 1))) {
      std::optional<Child> child = startChild(next, jobPaths[next], running, format);
      if (child) {
        running.push_back(std::move(*child));
      } else {
        record(next, problemOutcome(jobPaths[next], QORBB_NO_LOG,
                                    fmt::format("cannot start a process for the run: {}", std::strerror(errno)),
                                    format));
      }
      ++next;
    }
    if (running.empty()) continue;

    std::vector<pollfd> fds;
    for (const Child& child : running) fds.push_back({child.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      fds.assign(fds.size(), pollfd{-1, 0, POLLHUP});  // read each pipe to its end below
    }
    for (size_t i = fds.size(); i-- > 0;) {
      if (fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = ::read(running[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        running[i].output.append(buffer, static_cast<size_t>(n));
        continue;
      }
      size_t job = running[i].job;
      JobOutcome outcome = finishChild(running[i], jobPaths[job], format);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      record(job, std::move(outcome));
    }
  }
  return worst;
}

}  // namespace qorbb::cli
