// The operating-system calls of the command line on Linux and other POSIX
// systems: its arguments, and jobs run in processes of their own.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "job_runner.h"
#include "platform.h"
#include "qorbb/qorbb.h"

namespace qorbb::cli {

// Runs jobs in forked processes and collects what each sends through its pipe, beside small
// wrappers for arguments, environment and the program's path. runJobs keeps up to parallel
// children going, waits on their pipes with poll and gathers their output. At the end of a pipe
// finishChild reaps the process and judges whether its outcome is complete, and OutcomesInJobOrder
// passes the outcomes on in job order.
std::vector<std::string> commandLineArguments(int argc, char** argv) { return {argv, argv + argc}; }

void setEnvironment(const char* name, const char* value) { ::setenv(name, value, 1); }

std::filesystem::path programFile() {
  std::error_code ec;
  std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : file;
}

namespace {

// A pipe may take only part of the data, so the loop drops what was taken and goes on: of 10000
// bytes with 4096 written, 5904 remain.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The parent's side of one running job. It has no destructor: finishChild must be called once to
// close fd and reap pid.
struct Child {
  size_t job = 0;
  pid_t pid = -1;
  int fd = -1;
  std::string output;
};

// Forks a process that runs the job and sends its words through a pipe; the
// exit status carries the result.
std::optional<Child> startChild(size_t job, const std::string& jobPath,
                                const std::vector<Child>& running, OutcomeFormat format, JobFolder folder) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  // Text still buffered here would be copied into the child and could be written twice.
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
    // The fork copied these read ends. While a copy stays open, a sibling writing to its pipe
    // would not notice that the parent is gone.
    for (const Child& other : running) ::close(other.fd);
    int result = QORBB_NO_LOG;
    // An exception let out of this block would carry the child into its copy of the parent's loop
    // in runJobs.
    try {
      JobOutcome outcome = runJob(jobPath, format, folder);
      result = outcome.result;
      writeAll(fds[1], outcome.text);
    } catch (...) {
      writeAll(fds[1], problemOutcome(jobPath, result, "the run could not be completed", format).text);
    }
    // The outcome is whole: a process that ends before this ended abnormally.
    writeAll(fds[1], std::string_view(&kOutcomeEnd, 1));
    ::close(fds[1]);
    ::_exit(result);
  }
  ::close(fds[1]);
  // The parent's write end is closed by now; left open, it would keep read from ever reporting the
  // end of the output.
  return Child{job, pid, fds[0], {}};
}

JobOutcome finishChild(Child& child, const std::string& jobPath, OutcomeFormat format) {
  ::close(child.fd);
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The end mark and a status of 0 to 2 are both needed: a process that exits with 0 but sent no
  // mark is reported with result 2.
  const bool whole = takeOutcomeEnd(child.output);
  if (whole && WIFEXITED(status) && WEXITSTATUS(status) <= QORBB_NO_LOG) {
    return {WEXITSTATUS(status), std::move(child.output)};
  }
  // Nothing is known of a run whose process ended before its outcome.
  std::string how = WIFSIGNALED(status) ? fmt::format("its process was killed by signal {}", WTERMSIG(status))
                    : WIFEXITED(status)
                        ? fmt::format("its process exited with status {} before the run's outcome", WEXITSTATUS(status))
                        : std::string("its process ended before the run's outcome");
  return endedAbnormally(jobPath, std::move(child.output), how, format);
}

}  // namespace

int runJobs(const std::vector<std::string>& jobPaths, int parallel,
            const std::function<void(const JobOutcome&)>& done, OutcomeFormat format, JobFolder folder) {
  OutcomesInJobOrder outcomes(jobPaths.size(), done);
  std::vector<Child> running;
  size_t next = 0;  // next job to start

  while (!outcomes.allHanded()) {
    while (next < jobPaths.size() && running.size() < static_cast<size_t>(std::max(parallel, 1))) {
      std::optional<Child> child = startChild(next, jobPaths[next], running, format, folder);
      if (child) {
        running.push_back(std::move(*child));
      } else {
        std::string problem = fmt::format("cannot start a process for the run: {}", std::strerror(errno));
        outcomes.record(next, problemOutcome(jobPaths[next], QORBB_NO_LOG, problem, format));
      }
      ++next;
    }
    // With no child left after the loop above, next has reached the end and every job is recorded,
    // so the outer loop ends.
    if (running.empty()) continue;

    std::vector<pollfd> fds;
    for (const Child& child : running) fds.push_back({child.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      fds.assign(fds.size(), pollfd{-1, 0, POLLHUP});  // read each pipe to its end below
    }
    // Going backwards, erasing child i moves only entries already handled, and fds[i] still
    // belongs to running[i] for the rest.
    for (size_t i = fds.size(); i-- > 0;) {
      if (fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = ::read(running[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        running[i].output.append(buffer, static_cast<size_t>(n));
        continue;
      }
      // Here read gave 0, the end of the pipe, or an error other than an interruption; both end
      // the job.
      size_t job = running[i].job;
      JobOutcome outcome = finishChild(running[i], jobPaths[job], format);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      outcomes.record(job, std::move(outcome));
    }
  }
  return outcomes.worst();
}

}  // namespace qorbb::cli
