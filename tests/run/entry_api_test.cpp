// The exported entry as a host sees it.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include "support/test_support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

namespace qorbb::test {
namespace {

TEST(Entry, MissingJobFileGivesNoLogInEveryRun) {
  TempDir dir;
  std::string job = (dir / "absent.xml").string();
  EXPECT_EQ(QORBB_run(job.c_str()), QORBB_NO_LOG);
  EXPECT_EQ(QORBB_run(job.c_str()), QORBB_NO_LOG);
  EXPECT_EQ(QORBB_run(nullptr), QORBB_NO_LOG);
  EXPECT_EQ(QORBB_run(""), QORBB_NO_LOG);
  // A folder is no job file.
  EXPECT_EQ(QORBB_run(utf8(dir.path()).c_str()), QORBB_NO_LOG);
}

TEST(Entry, ExampleOfficeRunsCleanTwiceWithTheSameLog) {
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  ScopedCwd cwd(dir.path());
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  std::string first = readFile("baseline_log.xml");
  std::string ground = readFile("office_ground_baseline_090.xml");
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  EXPECT_EQ(readFile("baseline_log.xml"), first);
  EXPECT_EQ(readFile("office_ground_baseline_090.xml"), ground);
}

std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no '" + from + "' in the example file");
  return text.replace(at, from.size(), to);
}

// "-" is a file name like any other, the file of that name in the working
// folder: the library never reads the host's standard input.
TEST(Entry, DashNamesAFileNeverStandardInput) {
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  ScopedCwd cwd(dir.path());
  const std::string job = readFile("job.xml");
  // A job that would write a log of its own, should it be read.
  writeFile("stdin.xml", replaceFirst(job, "log=\"baseline_log.xml\"", "log=\"stdin_log.xml\""));
  writeFile("job_dash_zones.xml", replaceFirst(job, "zutfile=\"zones.xml\"", "zutfile=\"-\""));
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* job;
    int status;
  };
  const Case cases[] = {
      {"no file named -", [] {}, "-", QORBB_NO_LOG},
      {"the job file named -", [&] { writeFile("-", job); }, "-", QORBB_OK},
      {"the zone file named -", [] { writeFile("-", readFile("zones.xml")); },
       "job_dash_zones.xml", QORBB_OK},
      {"a missing zone file named -", [] { fs::remove("-"); }, "job_dash_zones.xml", QORBB_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    fs::remove("baseline_log.xml");
    fs::remove("stdin_log.xml");
    ScopedStdin in("stdin.xml");
    EXPECT_EQ(QORBB_run(c.job), c.status);
    EXPECT_EQ(in.offset(), 0);
    EXPECT_FALSE(fs::exists("stdin_log.xml"));
    EXPECT_EQ(fs::exists("baseline_log.xml"), c.status != QORBB_NO_LOG);
  }
  EXPECT_TRUE(fs::exists("-_baseline_270"));
}

#ifndef _WIN32
// Writes the text into a FIFO as soon as a reader opens it, until the
// object goes: a run that opened the FIFO reads the text and ends instead of
// waiting for ever.
class FifoFeeder {
 public:
  FifoFeeder(const fs::path& fifo, std::string text) : fifo_(fifo), text_(std::move(text)) {
    if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("no FIFO " + fifo.string());
    thread_ = std::thread([this] {
      while (!stop_) {
        int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          ::fcntl(fd, F_SETFL, 0);
          (void)!::write(fd, text_.data(), text_.size());
          ::close(fd);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~FifoFeeder() {
    stop_ = true;
    thread_.join();
  }

 private:
  fs::path fifo_;
  std::string text_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Standard input is a pipe holding the text for the life of the object.
class PipedStdin {
 public:
  explicit PipedStdin(const std::string& text) : saved_(::dup(0)) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
    (void)!::write(ends[1], text.data(), text.size());
    ::close(ends[1]);
    ::dup2(ends[0], 0);
    ::close(ends[0]);
  }
  ~PipedStdin() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }
  // The bytes still waiting in the pipe.
  int waiting() const {
    int count = -1;
    ::ioctl(0, FIONREAD, &count);
    return count;
  }

 private:
  int saved_;
};

// An input that is no regular file (a FIFO, the host's standard input, a
// device) is refused like a missing one, before a byte of it is read.
TEST(Entry, InputsThatAreNoRegularFilesAreRefusedUnread) {
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  ScopedCwd cwd(dir.path());
  const std::string job = readFile("job.xml");
  const std::string zones = readFile("zones.xml");
  struct Case {
    const char* name;
    const char* zoneFile;
    bool fifo;
  };
  const Case cases[] = {
      {"a FIFO", "zones.fifo", true},
      {"standard input on a pipe", "/dev/stdin", false},
      {"a device", "/dev/zero", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("baseline_log.xml");
    writeFile("job_other_zones.xml", replaceFirst(job, "zutfile=\"zones.xml\"", std::string("zutfile=\"") + c.zoneFile + "\""));
    std::optional<FifoFeeder> feeder;
    if (c.fifo) feeder.emplace(c.zoneFile, zones);
    PipedStdin in(zones);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(QORBB_run("job_other_zones.xml"), QORBB_FAILED);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(logCodes("baseline_log.xml"), std::vector<int>{1007});
    EXPECT_EQ(in.waiting(), static_cast<int>(zones.size())) << "standard input was read";
    feeder.reset();
    fs::remove("zones.fifo");
  }
}
#endif

TEST(Entry, HostLocaleWithDecimalCommaChangesNoFile) {
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  ScopedCwd cwd(dir.path());
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  std::string material = readFile("materials_office_baseline.xml");
  std::string geometry = readFile("office_upper_baseline_180.xml");
  // The second name is the Windows name of the German locale.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "German_Germany.1252"))
    GTEST_SKIP() << "no German locale installed";
  int result = QORBB_run("job.xml");
  std::setlocale(LC_ALL, "C");
  ASSERT_EQ(result, QORBB_OK);
  EXPECT_EQ(readFile("materials_office_baseline.xml"), material);
  EXPECT_EQ(readFile("office_upper_baseline_180.xml"), geometry);
}

}  // namespace
}  // namespace qorbb::test
