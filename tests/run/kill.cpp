// A run killed with SIGKILL at any point leaves every XML file of its
// folder whole: each output is its earlier file or its new one, and at most
// a temporary file that no run or reader takes for a model file remains.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "generator.h"
#include "support/test_support.h"
#include "support/xml_reader.h"

namespace qorbb::test {
namespace {

using Clock = std::chrono::steady_clock;

pid_t startRun(const fs::path& dir, const char* job) {
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(99);
    ::_exit(QORBB_run(job));
  }
  return child;
}

struct FolderCheck {
  int xmlFiles = 0;
  int temporaryFiles = 0;
  std::vector<std::string> broken;  // XML files that do not parse, other files
};

// Parses every XML file of the folder and removes the temporary files.

FolderCheck checkFolder(const fs::path& dir) {
  FolderCheck check;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".xml") {
      ++check.xmlFiles;
      if (!isWellFormedXml(entry.path(), XmlLimits::huge)) check.broken.push_back(entry.path().string());
    } else if (name.front() == '.' && name.ends_with(".part")) {
      ++check.temporaryFiles;
      fs::remove(entry.path());
    } else {
      check.broken.push_back(entry.path().string() + " (not a model file)");
    }
  }
  return check;
}

TEST(KilledRun, EveryXmlFileParsesAfterSigkill) {
  TempDir dir;
  bench::ModelShape shape;
  shape.blocks = 100;
  shape.partsPerBlock = 1000;
  bench::GeneratedModel model = bench::generateModel(dir.path(), shape, bench::defaultSettingsFile());
  ASSERT_EQ(model.parts, 100'000);

  // A whole run first: how long one takes, and earlier outputs in place.
  Clock::time_point start = Clock::now();
  pid_t child = startRun(dir.path(), "job_rotate.xml");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == QORBB_OK) << status;
  const auto whole = Clock::now() - start;

  // Kill points spread over the run, most of them in its writing half.
  const double points[] = {0.2, 0.45, 0.65, 0.8, 0.95};
  int killed = 0;
  for (double point : points) {
    // A run that ended before its kill (the machine got less busy than it
    // was for the whole run) is run again with the kill earlier.
    auto delay = std::chrono::duration_cast<Clock::duration>(whole * point);
    for (int attempt = 0; attempt < 4; ++attempt, delay = delay * 3 / 5) {
      SCOPED_TRACE("killed at " + std::to_string(point) + " of a run, attempt " + std::to_string(attempt));
      child = startRun(dir.path(), "job_rotate.xml");
      std::this_thread::sleep_for(delay);
      ::kill(child, SIGKILL);
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      FolderCheck check = checkFolder(dir.path());
      EXPECT_EQ(check.broken, std::vector<std::string>{});
      EXPECT_GT(check.xmlFiles, 400);
      // The file being written when the run was killed.
      EXPECT_LE(check.temporaryFiles, 1);
      if (WIFSIGNALED(status)) {
        ++killed;
        break;
      }
    }
  }
  // Most kills land inside a run.
  EXPECT_GE(killed, static_cast<int>(std::size(points)) / 2);
  std::printf("kill points: %zu, %d inside a run of %.2f s\n", std::size(points), killed,
              std::chrono::duration<double>(whole).count());
}

}  // namespace
}  // namespace qorbb::test
