// The exported entry as a host sees it.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include "support/test_support.h"

#include <clocale>
#include <cstdio>
#include <functional>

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
