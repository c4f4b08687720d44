/*
 * Gives tests controlled surroundings and ways to look at results: scoped objects change the
 * working folder, environment or standard input and put them back on destruction, program runs are
 * captured through a scratch folder, and file and log helpers read back what was written. The
 * scoped objects change state of the whole process, so overlapping ones of the same kind must be
 * destroyed in reverse order of creation. The program and memory helpers have a Windows and a
 * POSIX version, while the child process with a file-size limit exists on POSIX only.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <psapi.h>
#include <fcntl.h>
#include <unistd.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves this declaration to the program. runProgram passes it on, so the child also sees
// what a ScopedEnvironment has set.
extern char** environ;
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "xml/log_reader.h"

namespace qorbb::test {

TempDir::TempDir() {
  // A random name, and a counter for two folders of one process; creating
  // the folder is what claims the name.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = base / ("qorbb-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    // Returns false when the folder already exists, which leads to another attempt under a new
    // name; other errors, such as a missing base folder, throw at once.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a scratch folder in " + base.string());
}

TempDir::~TempDir() {
  // The overloads taking an error_code are used throughout, because an exception leaving a
  // destructor would end the test program.
  std::error_code ec;
  // Tests may leave read-only folders behind; make them writable first.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Done before the iterator advances, because advancing is what opens this folder; without the
    // added rights the walk could not go into it.
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

ScopedCwd::ScopedCwd(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }

// Keeps a duplicate of descriptor 0 for the destructor, then puts the file in its place, so that
// both stdio and direct reads of the descriptor get the file.
ScopedStdin::ScopedStdin(const fs::path& file) : saved_(::dup(0)) {
  int fd = ::open(file.string().c_str(), O_RDONLY);
  ::dup2(fd, 0);
  ::close(fd);
}

ScopedStdin::~ScopedStdin() {
  ::dup2(saved_, 0);
  ::close(saved_);
  // Reaching the end of the file sets a flag that stays on stdin and would affect reads after the
  // old input is back.
  std::clearerr(stdin);
}

// A seek by zero only reports the position. It is the descriptor's, so it includes what stdio has
// read ahead into its buffer.
long ScopedStdin::offset() const { return static_cast<long>(::lseek(0, 0, SEEK_CUR)); }

namespace {

// No value means that the variable is removed, not left empty. On Windows _putenv_s removes a
// variable when given an empty text, so there an empty value has the same effect as none.
void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  ::_putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value) ::setenv(name.c_str(), value->c_str(), 1);
  else ::unsetenv(name.c_str());
#endif
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
  // Copied before the change, since setting a variable may invalidate the pointer getenv returned.
  // A variable that was not set leaves previous_ empty, and the destructor then removes it.
  if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
  setEnvironment(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { setEnvironment(name_, previous_); }

ScopedCwd::~ScopedCwd() {
  std::error_code ec;
  fs::current_path(previous_, ec);
}

std::string utf8(const fs::path& path) {
  // In C++20 this text consists of char8_t and does not convert to std::string, so it is copied
  // unit by unit.
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

#ifdef _WIN32
namespace {

std::wstring wide(const std::string& text) {
  // A path built from char8_t is read as UTF-8; built from plain char on Windows it would be read
  // in the system's code page.
  std::u8string u8(text.begin(), text.end());
  return fs::path(u8).wstring();
}

// One argument as CommandLineToArgvW and the C runtime read it back.
void appendArgument(std::wstring& line, const std::wstring& argument) {
  line += L" \"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only in front of a quote. A run of n stays n before another
    // character but becomes 2n+1 before a quote, so one backslash and a quote are written as three
    // backslashes and a quote.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  // The closing quote comes next, so trailing backslashes are doubled; otherwise the last of them
  // would escape it. An argument ending in one backslash is written with two.
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

HANDLE inheritableFile(const fs::path& path) {
  // The TRUE marks the handle as inheritable; the TRUE given to CreateProcessW passes on only
  // handles marked this way.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Ran runProgram(const std::string& program, const std::vector<std::string>& args) {
  TempDir capture;
  Ran ran;
  std::wstring line = L"\"" + wide(program) + L"\"";
  for (const std::string& a : args) appendArgument(line, wide(a));
  HANDLE out = inheritableFile(capture / "out");
  HANDLE err = inheritableFile(capture / "err");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION info{};
  bool started = ::CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &info);
  ::CloseHandle(out);
  ::CloseHandle(err);
  if (!started) {
    ADD_FAILURE() << "cannot start " << program;
    return ran;
  }
  ::WaitForSingleObject(info.hProcess, INFINITE);
  DWORD code = 0;
  // Windows reports a crash as a large exception code, such as 0xC0000005 for an access violation,
  // so codes from 256 up leave status at -1.
  if (::GetExitCodeProcess(info.hProcess, &code) && code < 256) ran.status = static_cast<int>(code);
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);
  ran.out = readFile(capture / "out");
  ran.err = readFile(capture / "err");
  return ran;
}

long residentKb() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<long>(counters.WorkingSetSize / 1024);
}

long peakResidentKb() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}

void resetPeakResident() {}
#else
Ran runProgram(const std::string& program, const std::vector<std::string>& args) {
  TempDir capture;
  std::string outPath = (capture / "out").string(), errPath = (capture / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files instead of pipes let the child write any amount without blocking while the parent only
  // waits for it.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  // The pointers lead into the strings of argv, so they are taken once argv is complete; adding to
  // it later could move the strings.
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  Ran ran;
  pid_t pid = 0;
  // Does not search PATH, so a name without a slash is looked up in the current folder. The result
  // is an error number, not -1 with errno.
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return ran;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.out = readFile(outPath);
  ran.err = readFile(errPath);
  return ran;
}

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  // The file counts pages: with pages of 4096 bytes, 250 resident pages give 250 * 4 = 1000 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // stol skips the blanks after the label and stops at the unit, so a line with 5120 kB gives
    // 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Writing 5 to this file makes the Linux kernel set the recorded peak back to the current resident
// size.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

Ran underFileSizeLimit(unsigned long long limit, const std::function<int(std::string& text)>& body) {
  Ran ran;
  int fds[2];
  if (::pipe(fds) != 0) return ran;
  // Text still buffered at the fork would be copied into the child and could be written twice.
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    struct rlimit fileSize = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) ::_exit(noFileSizeLimit);
    std::string text;
    int status = body(text);
    // A write may take only part of the text, so sending goes on from sent. An interrupted write
    // is repeated; another error ends the sending but keeps body's status.
    for (std::size_t sent = 0; sent < text.size();) {
      ssize_t n = ::write(fds[1], text.data() + sent, text.size() - sent);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(status);
  }
  ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    return ran;
  }
  char buffer[4096];
  // The end of the text shows only once every write end is closed, which is why the parent has
  // closed its own. Reading comes before waitpid because a child with more text than the pipe
  // holds blocks until it is drained.
  for (;;) {
    ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ran.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}
#endif

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void copyFolder(const fs::path& source, const fs::path& target) {
  fs::create_directories(target);
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), target / entry.path().filename(),
                                               fs::copy_options::overwrite_existing);
  }
}

std::map<std::string, std::string> snapshotFolder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = readFile(entry.path());
  }
  return files;
}

fs::path fixturePath(const std::string& name) { return fs::path(QORBB_FIXTURES_DIR) / name; }
fs::path examplePath(const std::string& name) { return fs::path(QORBB_EXAMPLES_DIR) / name; }
fs::path dataPath(const std::string& name) { return fs::path(QORBB_DATA_DIR) / name; }

// An unreadable log returns no events, while a missing version element still returns those read.
// Both record a failure without stopping the test, so the caller's next checks run.
std::vector<LogEvent> readLog(const fs::path& path) {
  std::u8string text = path.u8string();
  EventLogFile log = readEventLogFile(std::string(text.begin(), text.end()));
  if (!log.read) {
    ADD_FAILURE() << log.problem;
    return {};
  }
  EXPECT_TRUE(log.hasVersion) << "log file " << path << " has no qorbb element";
  return log.events;
}

std::vector<int> logCodes(const fs::path& path) {
  std::vector<int> codes;
  for (const LogEvent& e : readLog(path)) codes.push_back(e.code);
  return codes;
}

}  // namespace qorbb::test

namespace qorbb {

std::ostream& operator<<(std::ostream& out, const LogEvent& event) {
  out << event.code;
  for (const std::string& arg : event.args) out << " \"" << arg << '"';
  return out;
}

std::ostream& operator<<(std::ostream& out, Status status) {
  return out << (status == Status::ok ? "ok" : "failed");
}

}  // namespace qorbb
