// Faults while the baseline model is written: every other variant and
// document is still tried, the run fails, and no material file is presented
// after a geometry or zone file could not be written.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "support/test_support.h"

namespace qorbb::test {
namespace {

// Works on a by-value copy and touches the first occurrence alone. A missing text throws, so a
// changed example file stops the test instead of letting it run on unedited input.
std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
  std::string::size_type at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("example lacks " + from);
  return text.replace(at, from.size(), to);
}

// Gives a test its own copy of the office example. The test damages one input or blocks one
// target, calls run(), then looks at the log and at the files left in the folder. File names
// passed to the helpers are relative to that folder.
class OutputFault : public ::testing::Test {
 protected:
  void SetUp() override { copyFolder(examplePath("office"), dir.path()); }
  void edit(const std::string& file, const std::string& from, const std::string& to) {
    writeFile(dir / file, replaceOnce(readFile(dir / file), from, to));
  }
  int run() {
    // The job file is named relative to the working directory, so the run has to start inside the
    // copied folder.
    ScopedCwd cwd(dir.path());
    return QORBB_run("job.xml");
  }
  // Keeps the log order and drops other codes, so the tests can compare the whole vector: a
  // repeated or missing event shows up as well as a wrong one.
  std::vector<LogEvent> events(int code) {
    std::vector<LogEvent> found;
    for (const LogEvent& e : readLog(dir / "baseline_log.xml")) {
      if (e.code == code) found.push_back(e);
    }
    return found;
  }
  // Asks for a regular file, since some tests put a folder at the target path, which must not
  // count as written.
  bool written(const std::string& name) { return fs::is_regular_file(dir / name); }
  // Matches the part anywhere in the name and does not descend into subfolders. Input files are
  // counted too, so the expected numbers have to include them.
  std::set<std::string> writtenLike(const std::string& part) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      std::string n = entry.path().filename().string();
      if (n.find(part) != std::string::npos) names.insert(n);
    }
    return names;
  }
  TempDir dir;
};

const char* const kVariants[] = {"_baseline_000", "_baseline_090", "_baseline_180", "_baseline_270"};

TEST_F(OutputFault, GeometryIoWithoutLogFailsEveryVariantOfThatDocumentOnly) {
  // The leading space is removed with the attribute; the rest of the element stays as it was.
  edit("office_upper.xml", R"( log="office_upper_sim.log")", "");
  EXPECT_EQ(run(), QORBB_FAILED);
  // The gap is found again for each of the four variants, hence four equal events.
  EXPECT_EQ(events(1067), std::vector<LogEvent>(4, LogEvent{1067, {"office_upper.xml", "log"}}));
  EXPECT_TRUE(writtenLike("office_upper_baseline").empty());
  for (const char* v : kVariants) {
    EXPECT_TRUE(written(std::string("office_ground") + v + ".xml")) << v;
    EXPECT_TRUE(written(std::string("storage") + v + ".xml")) << v;
  }
  EXPECT_TRUE(writtenLike("zones_baseline").empty());
  // A baseline material file would also contain "materials_" and raise the count above two.
  EXPECT_TRUE(writtenLike("materials_").size() == 2u);  // the proposed ones
}

TEST_F(OutputFault, ZoneIoWithoutLogFailsEveryZoneVariant) {
  edit("zones.xml", R"( log="building_sim.log")", "");
  EXPECT_EQ(run(), QORBB_FAILED);
  EXPECT_EQ(events(1064), std::vector<LogEvent>(4, LogEvent{1064, {"io", "log"}}));
  EXPECT_TRUE(writtenLike("zones_baseline").empty());
  // Three geometry documents times four variants give 12. The log's name has no underscore before
  // "baseline", so it does not match.
  EXPECT_EQ(writtenLike("_baseline_").size(), 12u);  // the geometry was written first
  EXPECT_FALSE(written("materials_office_baseline.xml"));
  EXPECT_FALSE(written("materials_storage_baseline.xml"));
}

TEST_F(OutputFault, WindowWithoutAreaStopsOnlyItsOwnDocument) {
  // The windows are scaled in this building, so a missing area is a fault.
  edit("storage.xml", R"(<building_part name="window_wc" area="0.6" )", R"(<building_part name="window_wc" )");
  EXPECT_EQ(run(), QORBB_FAILED);
  // One event for the document, not one per variant, and it carries the part's baseline name
  // instead of the "window_wc" of the input.
  EXPECT_EQ(events(1068), (std::vector<LogEvent>{{1068, {"storage.xml", "window_wc_fnm_sh"}}}));
  EXPECT_TRUE(writtenLike("storage_baseline").empty());
  // The two inputs office_ground.xml and office_upper.xml plus two times four variants. A written
  // materials_office_baseline.xml would match as well and make it 11.
  EXPECT_EQ(writtenLike("office_").size(), 2u + 8u);
  EXPECT_TRUE(writtenLike("zones_baseline").empty());
  EXPECT_FALSE(written("materials_office_baseline.xml"));
}

TEST_F(OutputFault, VariantIntoMissingFolderIsReportedAndTheOthersWritten) {
  // The suffix carries a folder separator; that folder does not exist.
  edit("job.xml", R"(ext090="_baseline_090")", R"(ext090="/missing/090")");
  EXPECT_EQ(run(), QORBB_FAILED);
  // The suffix is put between stem and extension, so "office_ground" becomes
  // "office_ground/missing/090.xml". One variant fails in each of the three documents.
  EXPECT_EQ(events(1016), (std::vector<LogEvent>{{1016, {"office_ground/missing/090.xml"}},
                                                    {1016, {"office_upper/missing/090.xml"}},
                                                    {1016, {"storage/missing/090.xml"}}}));
  for (const char* v : {"_baseline_000", "_baseline_180", "_baseline_270"}) {
    EXPECT_TRUE(written(std::string("office_ground") + v + ".xml")) << v;
    EXPECT_TRUE(written(std::string("storage") + v + ".xml")) << v;
  }
  EXPECT_TRUE(writtenLike("zones_baseline").empty());
  EXPECT_FALSE(written("materials_office_baseline.xml"));
}

TEST_F(OutputFault, VariantWhoseTargetIsAFolderIsReportedAndTheOthersWritten) {
  // A folder of the target's name makes the save fail without changing permissions, so this also
  // works as root.
  fs::create_directory(dir / "zones_baseline_180.xml");
  EXPECT_EQ(run(), QORBB_FAILED);
  EXPECT_EQ(events(1016), (std::vector<LogEvent>{{1016, {"zones_baseline_180.xml"}}}));
  // The 270 variant comes after the failing 180 one and shows that the loop goes on.
  for (const char* v : {"_baseline_000", "_baseline_090", "_baseline_270"}) {
    EXPECT_TRUE(written(std::string("zones") + v + ".xml")) << v;
  }
  EXPECT_FALSE(written("materials_office_baseline.xml"));
  EXPECT_FALSE(written("materials_storage_baseline.xml"));
}

TEST_F(OutputFault, MaterialFileThatCannotBeSavedLeavesTheOtherOneWritten) {
  // Geometry and zone files can be saved here, so the run does reach the material files.
  fs::create_directory(dir / "materials_office_baseline.xml");
  EXPECT_EQ(run(), QORBB_FAILED);
  EXPECT_EQ(events(1016), (std::vector<LogEvent>{{1016, {"materials_office_baseline.xml"}}}));
  EXPECT_TRUE(written("materials_storage_baseline.xml"));
}

TEST_F(OutputFault, ReadOnlyOutputFolderFailsTheRun) {
#ifdef _WIN32
  GTEST_SKIP() << "a read-only folder does not keep Windows from creating files in it";
#endif
  // The log goes elsewhere, so the run can still tell what happened.
  TempDir logDir;
  const fs::path log = logDir / "log.xml";
  edit("job.xml", R"(log="baseline_log.xml")", "log=\"" + log.string() + "\"");
  // Read and execute permission still let the run enter the folder and open its inputs; only
  // creating files is refused.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool stillWritable = access(dir.path().string().c_str(), W_OK) == 0;
  if (stillWritable) {
    // Deleting the copied files needs write permission on the folder, so it is given back before
    // leaving.
    fs::permissions(dir.path(), fs::perms::owner_all);
    GTEST_SKIP() << "the folder stays writable after chmod (running as root)";
  }
  int result = run();
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(result, QORBB_FAILED);
  std::vector<int> codes = logCodes(log);
  // Three documents times four variants. Zone files, had they been tried, would have added four
  // more.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 1016), 12);  // every geometry variant
  EXPECT_TRUE(writtenLike("_baseline").empty());
}

}  // namespace
}  // namespace qorbb::test
