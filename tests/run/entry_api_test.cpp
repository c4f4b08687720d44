// The exported entry as a host sees it.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include "support/test_support.h"

#include <clocale>

namespace qorbb::test {
namespace {

TEST(Entry, MissingJobFileGivesNoLogInEveryRun) {
  TempDir dir;
  std::string job = (dir / "absent.xml").string();
  EXPECT_EQ(QORBB_run(job.c_str()), QORBB_NO_LOG);
  EXPECT_EQ(QORBB_run(job.c_str()), QORBB_NO_LOG);
  EXPECT_EQ(QORBB_run(nullptr), QORBB_NO_LOG);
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
