// Helpers for tests: scratch folders, whole-file reads and writes, and the
// events of a log file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "events/status.h"
#include "run/events.h"

namespace qorbb {
// How a test failure shows an event: its code, then each argument quoted.
std::ostream& operator<<(std::ostream& out, const LogEvent& event);
// How a test failure shows a status: "ok" or "failed".
std::ostream& operator<<(std::ostream& out, Status status);
}  // namespace qorbb

namespace qorbb::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with all its
// contents when the object goes.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Changes the working folder for the life of the object.
class ScopedCwd {
 public:
  explicit ScopedCwd(const fs::path& dir);
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;
  ~ScopedCwd();

 private:
  fs::path previous_;
};

// An environment variable of the process set for the life of the object,
// then put back as it was.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value);
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment();

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// The process's standard input reads from a file for the life of the object.
class ScopedStdin {
 public:
  explicit ScopedStdin(const fs::path& file);
  ScopedStdin(const ScopedStdin&) = delete;
  ScopedStdin& operator=(const ScopedStdin&) = delete;
  ~ScopedStdin();
  // How far standard input has been read.
  long offset() const;

 private:
  int saved_;
};

// The path as UTF-8 text, the way the library takes paths on every platform.
std::string utf8(const fs::path& path);

std::string readFile(const fs::path& path);
void writeFile(const fs::path& path, const std::string& text);
// Copies every file of the folder (not recursive) into target.
void copyFolder(const fs::path& source, const fs::path& target);
// Every regular file of the folder (not recursive): file name and contents.
std::map<std::string, std::string> snapshotFolder(const fs::path& dir);

fs::path fixturePath(const std::string& name);
fs::path examplePath(const std::string& name);
// A file of the project's data folder (the shipped settings files and their tables).
fs::path dataPath(const std::string& name);

// The events of a log file, in order, read with the library's log reader;
// fails the current test when the file cannot be read or lacks the "qorbb"
// version element.
std::vector<LogEvent> readLog(const fs::path& path);
// Only the codes of readLog.
std::vector<int> logCodes(const fs::path& path);

// What a program started by runProgram did: its exit status (-1 when it did
// not end by itself) and what it wrote to standard output and error.
struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with the arguments in the current folder, its standard
// output and error captured, and waits for it to end.
Ran runProgram(const std::string& program, const std::vector<std::string>& args);

#ifndef _WIN32
// The exit status of a child process that could not set up its conditions.
inline constexpr int noFileSizeLimit = 77;

// Runs body in a child process under a file-size limit of limit bytes, with
// SIGXFSZ ignored so that a write past the limit fails instead of ending the
// process. The result holds the child's exit status (body's result; -1 when
// it did not exit by itself, noFileSizeLimit when the limit could not be set)
// and, as out, the text body put in its argument, sent back through a pipe,
// which the limit does not reach.
Ran underFileSizeLimit(unsigned long long limit, const std::function<int(std::string& text)>& body);
#endif

// Resident memory of this process in KiB, and its peak since the last
// resetPeakResident(); on Windows, which cannot reset the peak, since the
// process started.
long residentKb();
long peakResidentKb();
void resetPeakResident();

}  // namespace qorbb::test
