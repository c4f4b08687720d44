// The operating-system calls of the command line on Windows: its arguments
// as UTF-8 text, and jobs run in processes of their own (CreateProcessW),
// each a `qorbb run` of one job whose output comes back through a pipe and
// whose exit code is the run's result.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "job_runner.h"
#include "platform.h"
#include "qorbb/qorbb.h"

namespace qorbb::cli {
namespace {

std::string utf8(const wchar_t* text) {
  int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string result(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
  result.pop_back();  // the terminating zero
  return result;
}

std::wstring wide(const std::string& text) {
  if (text.empty() || text.size() > static_cast<size_t>(INT_MAX)) return {};
  int size = static_cast<int>(text.size());
  int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<size_t>(std::max(length, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
  return result;
}

// One argument of a command line as CommandLineToArgvW and the C runtime
// read it back: quoted, with quotes and the backslashes before them escaped.
void appendArgument(std::wstring& line, const std::wstring& argument) {
  line += L" \"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

std::wstring thisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::string lastError() {
  DWORD code = ::GetLastError();
  wchar_t* text = nullptr;
  DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 ? utf8(text) : fmt::format("error {}", code);
  if (text) ::LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { close(); }
  HANDLE get() const { return handle_; }
  void close() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_;
};

// A started child: its process and the reading end of its output pipe.
struct Child {
  Handle process;
  Handle output;
};

// Starts `qorbb run [-C .] JOB` with its output going into a pipe (with
// "-C ." it runs where this program does, else in the job's folder). Processes are
// started from one thread only, so no child inherits another's pipe.
std::optional<Child> startChild(const std::wstring& program, const std::string& jobPath, OutcomeFormat format,
                                JobFolder folder, std::string& error) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
    error = lastError();
    return std::nullopt;
  }
  Handle reader(readEnd), writer(writeEnd);
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  // The child's errors go where this program's go.
  HANDLE errors = nullptr;
  HANDLE ownErrors = ::GetStdHandle(STD_ERROR_HANDLE);
  if (ownErrors && ownErrors != INVALID_HANDLE_VALUE)
    ::DuplicateHandle(::GetCurrentProcess(), ownErrors, ::GetCurrentProcess(), &errors, 0, TRUE,
                      DUPLICATE_SAME_ACCESS);
  Handle childErrors(errors);

  std::wstring line = L"\"" + program + (format == OutcomeFormat::json ? L"\" run --job-process --json" : L"\" run --job-process") +
                      (folder == JobFolder::working ? L" -C . --" : L" --");
  appendArgument(line, wide(jobPath));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = writeEnd;
  startup.hStdError = errors;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &info)) {
    error = lastError();
    return std::nullopt;
  }
  ::CloseHandle(info.hThread);
  return Child{Handle(info.hProcess), std::move(reader)};
}

// Reads the child's output to its end and waits for it; its exit code is
// the run's result.
JobOutcome finishChild(Child& child, const std::string& jobPath, OutcomeFormat format) {
  JobOutcome outcome;
  char buffer[4096];
  DWORD n = 0;
  while (::ReadFile(child.output.get(), buffer, sizeof buffer, &n, nullptr) && n > 0)
    outcome.text.append(buffer, n);
  child.output.close();
  ::WaitForSingleObject(child.process.get(), INFINITE);
  DWORD code = STILL_ACTIVE;
  const bool ended = ::GetExitCodeProcess(child.process.get(), &code) != 0;
  if (takeOutcomeEnd(outcome.text) && ended && code <= QORBB_NO_LOG) {
    outcome.result = static_cast<int>(code);
    return outcome;
  }
  // Nothing is known of a run whose process ended before its outcome.
  return endedAbnormally(jobPath, std::move(outcome.text),
                         fmt::format("its process ended with exit code {:#x} before the run's outcome", code), format);
}

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  int count = 0;
  wchar_t** wideArgs = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wideArgs) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(utf8(wideArgs[i]));
  ::LocalFree(wideArgs);
  return arguments;
}

void setEnvironment(const char* name, const char* value) { ::_putenv_s(name, value); }

std::filesystem::path programFile() {
  std::wstring file = thisProgram();
  return file.empty() ? std::filesystem::path() : std::filesystem::path(file);
}

int runJobs(const std::vector<std::string>& jobPaths, int parallel,
            const std::function<void(const JobOutcome&)>& done, OutcomeFormat format, JobFolder folder) {
  std::wstring program = thisProgram();
  OutcomesInJobOrder outcomes(jobPaths.size(), done);

  // One thread per running child reads its pipe and waits for it; this
  // thread starts the children and hands the outcomes on in job order.
  std::mutex mutex;
  std::condition_variable ended;
  std::deque<std::pair<size_t, JobOutcome>> finished;
  std::vector<std::thread> readers;
  size_t running = 0;
  size_t next = 0;
  const size_t most = static_cast<size_t>(std::max(parallel, 1));
  std::fflush(stdout);
  std::fflush(stderr);
  while (!outcomes.allHanded()) {
    while (next < jobPaths.size() && running < most) {
      size_t job = next++;
      std::string error;
      std::optional<Child> child = startChild(program, jobPaths[job], format, folder, error);
      if (!child) {
        std::string problem = "cannot start a process for the run: " + error;
        outcomes.record(job, problemOutcome(jobPaths[job], QORBB_NO_LOG, problem, format));
        continue;
      }
      ++running;
      readers.emplace_back([&, job, child = std::move(*child)]() mutable {
        JobOutcome outcome = finishChild(child, jobPaths[job], format);
        std::lock_guard lock(mutex);
        finished.emplace_back(job, std::move(outcome));
        ended.notify_one();
      });
    }
    if (running == 0) continue;
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return !finished.empty(); });
    while (!finished.empty()) {
      auto [job, outcome] = std::move(finished.front());
      finished.pop_front();
      --running;
      lock.unlock();
      outcomes.record(job, std::move(outcome));
      lock.lock();
    }
  }
  for (std::thread& reader : readers) reader.join();
  return outcomes.worst();
}

}  // namespace qorbb::cli
