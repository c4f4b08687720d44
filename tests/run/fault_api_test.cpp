// Runs under bad conditions: a file-size limit, a full disk, a read-only
// folder. Each run happens in a child process. After every run each output
// is either its earlier complete file or the new complete file, no
// temporary file is left, the inputs are unchanged, the result is 2 exactly
// when this run's log could not be written, a result-1 log names the failed
// saves, and nothing reaches standard error.
#include <gtest/gtest.h>

#ifdef _WIN32
// The faults are made with Linux's own means: a child process by fork, a
// file-size limit, tmpfs and read-only bind mounts in a mount namespace.
namespace qorbb::test {
namespace {

constexpr const char* kLinuxOnly = "made with fork, setrlimit and mount namespaces, which Windows lacks";
TEST(FileSizeLimit, EveryOutputWholeOrAsBeforeAtEveryLimit) { GTEST_SKIP() << kLinuxOnly; }
TEST(FullDisk, EveryOutputWholeOrAbsentWhereverTheDiskFills) { GTEST_SKIP() << kLinuxOnly; }
TEST(ReadOnlyFolder, ResultTwoAndNothingChanged) { GTEST_SKIP() << kLinuxOnly; }
TEST(LinkedOutputs, StayLinksAndTheirFilesAreReplacedWholeOrNotAtAll) { GTEST_SKIP() << kLinuxOnly; }

}  // namespace
}  // namespace qorbb::test
#else
#include <qorbb/qorbb.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "support/test_support.h"

namespace qorbb::test {
namespace {

using Files = std::map<std::string, std::string>;

const char* const logName = "baseline_log.xml";

void edit(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = readFile(file);
  std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no '" + from + "' in " + file.string());
  writeFile(file, text.replace(at, from.size(), to));
}

// The folder holds exactly these files.
void restore(const fs::path& dir, const Files& files) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!files.contains(entry.path().filename().string())) fs::remove_all(entry.path());
  }
  for (const auto& [name, text] : files) writeFile(dir / name, text);
}

// Runs body in a child process whose standard error goes to stderrFile and
// returns its exit code: -1 when the child did not exit normally.
int inChild(const fs::path& stderrFile, const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(err, 2) < 0) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The exit code of a child that could not set up its conditions.
constexpr int cannotPrepare = 77;

int runIn(const fs::path& dir, const char* job) {
  return ::chdir(dir.c_str()) == 0 ? QORBB_run(job) : cannotPrepare;
}

// The names data1 of every 1016 event of a log.
std::set<std::string> refusedSaves(const std::string& logText, const fs::path& scratch) {
  writeFile(scratch, logText);
  std::set<std::string> names;
  for (const LogEvent& event : readLog(scratch)) {
    if (event.code == 1016 && !event.args.empty()) names.insert(fs::path(event.args[0]).filename().string());
  }
  return names;
}

// What the example office run leaves behind: the proposed model, the
// complete outputs of a run, and outputs of an earlier run: each the new
// file with a comment added, so that the two are told apart.
struct Example {
  Files inputs;
  Files earlier;   // inputs and the earlier run's outputs
  Files outputs;   // the run's complete outputs, log included
};

Example prepareExample(const TempDir& dir) {
  Example example;
  fs::path model = dir / "model";
  copyFolder(examplePath("office"), model);
  fs::remove(model / "README.md");
  example.inputs = snapshotFolder(model);
  {
    ScopedCwd cwd(model);
    EXPECT_EQ(QORBB_run("job.xml"), QORBB_OK);
  }
  example.earlier = example.inputs;
  for (const auto& [name, text] : snapshotFolder(model)) {
    if (example.inputs.contains(name)) continue;
    example.outputs[name] = text;
    example.earlier[name] = text + "<!-- an earlier run -->\n";
  }
  return example;
}

// The properties every faulty run must keep. before: the folder before the
// run (the inputs, maybe earlier outputs).
void checkRun(const Example& example, const Files& before, const Files& after, int status,
              const std::string& stderrText, const fs::path& scratch) {
  EXPECT_TRUE(status == QORBB_OK || status == QORBB_FAILED || status == QORBB_NO_LOG) << status;
  EXPECT_EQ(stderrText, "");
  std::set<std::string> unchanged;  // outputs this run did not replace
  for (const auto& [name, text] : after) {
    if (example.inputs.contains(name)) {
      EXPECT_TRUE(text == example.inputs.at(name)) << "input " << name << " changed";
    } else if (!example.outputs.contains(name)) {
      ADD_FAILURE() << "a file that is no output: " << name;
    } else if (name != logName) {
      bool same = before.contains(name) && text == before.at(name);
      EXPECT_TRUE(same || text == example.outputs.at(name)) << name << " is neither its earlier nor its new file";
      if (same) unchanged.insert(name);
    }
  }
  for (const auto& [name, text] : example.outputs) {
    if (!after.contains(name) && name != logName) unchanged.insert(name);
  }
  for (const auto& [name, text] : example.inputs) EXPECT_TRUE(after.contains(name)) << "input " << name << " gone";

  bool logWritten = after.contains(logName) && !(before.contains(logName) && after.at(logName) == before.at(logName));
  EXPECT_EQ(status == QORBB_NO_LOG, !logWritten);
  if (!logWritten) {
    // The earlier log, whole, or none.
    if (before.contains(logName)) EXPECT_TRUE(after.at(logName) == before.at(logName)) << after.at(logName);
    else EXPECT_FALSE(after.contains(logName));
    return;
  }
  std::set<std::string> refused = refusedSaves(after.at(logName), scratch);
  if (status == QORBB_OK) {
    EXPECT_TRUE(after.at(logName) == example.outputs.at(logName)) << after.at(logName);
    EXPECT_TRUE(unchanged.empty());
  } else {
    ASSERT_EQ(status, QORBB_FAILED);
    EXPECT_FALSE(refused.empty()) << "a result-1 log without the failed save";
    // Every save the log names failed; a step after a failed one writes nothing.
    for (const std::string& name : refused) EXPECT_TRUE(unchanged.contains(name)) << name;
  }
}

TEST(FileSizeLimit, EveryOutputWholeOrAsBeforeAtEveryLimit) {
  TempDir dir;
  const Example example = prepareExample(dir);
  fs::path model = dir / "model";
  // Limits inside every output: at its first byte, its middle, its last and
  // just past it, each in a child process with SIGXFSZ ignored.
  std::set<rlim_t> limits;
  for (const auto& [name, text] : example.outputs) {
    rlim_t size = text.size();
    limits.insert({1, size / 2, size - 1, size});
  }
  std::map<int, int> results;
  for (rlim_t limit : limits) {
    SCOPED_TRACE("file-size limit " + std::to_string(limit));
    restore(model, example.earlier);
    int status = inChild(dir / "stderr.txt", [&] {
      struct rlimit fileSize = {limit, limit};
      if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return cannotPrepare;
      return runIn(model, "job.xml");
    });
    ++results[status];
    checkRun(example, example.earlier, snapshotFolder(model), status, readFile(dir / "stderr.txt"), dir / "log.xml");
  }
  // The sweep reaches every kind of outcome.
  EXPECT_TRUE(results.contains(QORBB_OK) && results.contains(QORBB_FAILED) && results.contains(QORBB_NO_LOG));
  std::printf("file-size limits tried: %zu (result 0: %d, 1: %d, 2: %d)\n", limits.size(), results[0], results[1],
              results[2]);
}

// Root only: a mount namespace of the child's own, so that whatever it
// mounts goes with it. False when mounting is not allowed here.
bool privateMounts() {
  return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool mountsAllowed(const fs::path& scratch) {
  return ::geteuid() == 0 && inChild(scratch, [] { return privateMounts() ? 0 : cannotPrepare; }) == 0;
}

#define SKIP_UNLESS_MOUNTS_ALLOWED(dir)                                                         \
  if (!mountsAllowed((dir) / "stderr.txt"))                                                    \
  GTEST_SKIP() << (::geteuid() != 0 ? "not running as root: " : "mounting is not allowed here: ") \
               << "needs a tmpfs and a read-only bind mount of its own"

TEST(FullDisk, EveryOutputWholeOrAbsentWhereverTheDiskFills) {
  TempDir dir;
  SKIP_UNLESS_MOUNTS_ALLOWED(dir);
  const Example example = prepareExample(dir);
  // A tmpfs that holds the inputs and this many 4 KiB pages more, from none
  // to more than the run needs: the disk fills in every output in turn.
  const int mostPages = 24;
  std::map<int, int> results;
  for (int pages = 0; pages <= mostPages; ++pages) {
    SCOPED_TRACE(std::to_string(pages) + " pages free");
    fs::path mnt = dir / "mnt";
    fs::path copy = dir / "copy";
    for (const fs::path& folder : {mnt, copy}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
    int status = inChild(dir / "stderr.txt", [&] {
      if (!privateMounts() || ::mount("qorbb", mnt.c_str(), "tmpfs", 0, "size=1m") != 0) return cannotPrepare;
      restore(mnt, example.inputs);
      struct statvfs info;
      if (::statvfs(mnt.c_str(), &info) != 0) return cannotPrepare;
      long long fill = static_cast<long long>(info.f_bavail) - pages;
      if (fill > 0) writeFile(mnt / "filler", std::string(static_cast<std::size_t>(fill) * info.f_bsize, 'x'));
      int result = runIn(mnt, "job.xml");
      // What the run left, copied out before the tmpfs goes.
      fs::remove(mnt / "filler");
      copyFolder(mnt, copy);
      return result;
    });
    ASSERT_NE(status, cannotPrepare);
    ++results[status];
    checkRun(example, example.inputs, snapshotFolder(copy), status, readFile(dir / "stderr.txt"), dir / "log.xml");
  }
  // Every file of the example takes one or two pages, so a disk that fills
  // in an output is full for the log as well: 2. Once all fits, 0.
  EXPECT_TRUE(results.contains(QORBB_OK) && results.contains(QORBB_NO_LOG));
  std::printf("free space tried: %d (result 0: %d, 1: %d, 2: %d)\n", mostPages + 1, results[0], results[1],
              results[2]);
}

TEST(ReadOnlyFolder, ResultTwoAndNothingChanged) {
  TempDir dir;
  SKIP_UNLESS_MOUNTS_ALLOWED(dir);
  const Example example = prepareExample(dir);
  fs::path model = dir / "model";
  restore(model, example.earlier);
  int status = inChild(dir / "stderr.txt", [&] {
    if (!privateMounts() || ::mount(model.c_str(), model.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, model.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return cannotPrepare;
    }
    return runIn(model, "job.xml");
  });
  EXPECT_EQ(status, QORBB_NO_LOG);
  EXPECT_TRUE(snapshotFolder(model) == example.earlier);
  EXPECT_EQ(readFile(dir / "stderr.txt"), "");
}

// A host that links every output of the model folder into a share folder:
// a failed run leaves the links and the linked files as they were, a good
// run replaces the linked files and keeps the links.
TEST(LinkedOutputs, StayLinksAndTheirFilesAreReplacedWholeOrNotAtAll) {
  TempDir dir;
  const Example example = prepareExample(dir);
  fs::path model = dir / "model";
  fs::path share = dir / "share";
  restore(model, example.inputs);
  fs::create_directories(share);
  for (const auto& [name, text] : example.outputs) {
    writeFile(share / name, example.earlier.at(name));
    fs::create_symlink("../share/" + name, model / name);
  }
  auto checkLinks = [&](const Files& linked) {
    for (const auto& [name, text] : example.outputs) {
      SCOPED_TRACE(name);
      if (!fs::is_symlink(fs::symlink_status(model / name))) {
        ADD_FAILURE() << "no link any more";
        continue;
      }
      EXPECT_EQ(fs::read_symlink(model / name).string(), "../share/" + name);
      EXPECT_TRUE(readFile(share / name) == linked.at(name)) << "neither the earlier nor the new file";
    }
    EXPECT_TRUE(snapshotFolder(share).size() == example.outputs.size()) << "a temporary file left in the share";
    for (const auto& entry : fs::directory_iterator(model)) {
      EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
  };

  // A file-size limit of one byte: no output and no log can be written.
  int status = inChild(dir / "stderr.txt", [&] {
    struct rlimit fileSize = {1, 1};
    if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return cannotPrepare;
    return runIn(model, "job.xml");
  });
  EXPECT_EQ(status, QORBB_NO_LOG);
  EXPECT_EQ(readFile(dir / "stderr.txt"), "");
  {
    SCOPED_TRACE("after the failed run");
    checkLinks(example.earlier);
  }

  status = inChild(dir / "stderr.txt", [&] { return runIn(model, "job.xml"); });
  EXPECT_EQ(status, QORBB_OK);
  {
    SCOPED_TRACE("after the good run");
    checkLinks(example.outputs);
  }
  for (const auto& [name, text] : example.inputs) EXPECT_TRUE(readFile(model / name) == text) << name;
}

}  // namespace
}  // namespace qorbb::test
#endif
