// Writing one baseline zone file per variant.
#include <gtest/gtest.h>

#include "geometry/geometry.h"
#include "run/events.h"
#include "support/test_run.h"
#include "support/test_support.h"
#include "zones/zones.h"

namespace qorbb::test {
namespace {

// Calls the writing step directly on a model set up in memory. The four suffixes are why the tests
// expect four events, files or result paths.
class ZoneOutput : public ::testing::Test {
 protected:
  TestRun run;

  // Also called by hand between the cases of one test, so the suffixes must be set again after
  // each reset.
  void SetUp() override {
    run.reset();
    run.outputs.variants.suffixes = {"_0", "_90", "_180", "_270"};
  }
  // A zone model of two blocks as read, without touching their geometry.
  void zones(const std::string& body) {
    writeFile(dir / "z.xml", "<zutdata><version value=\"5\"/>" + body + "</zutdata>");
    run.model.zones.load((dir / "z.xml").string());
    // The count is two whatever the body holds, even with one or three thermal_block elements. No
    // geometry is loaded.
    run.model.geometries.resize(2);
  }
  // The suffix goes before the extension: "_90" gives z_90.xml.
  std::string target(const std::string& suffix) const { return (dir / ("z" + suffix + ".xml")).string(); }
  TempDir dir;
};

// A path missing from io or from a block in the middle of the list stops each variant before its
// file is saved. The same event is logged once per variant, hence four equal entries.
TEST_F(ZoneOutput, GapInThePathsFailsEveryVariant) {
  struct Case {
    const char* body;
    LogEvent event;
  };
  const Case cases[] = {
      {R"(<io output="r.xml"/><thermal_blocks><thermal_block input="a.xml"/></thermal_blocks>)", {1064, {"io", "log"}}},
      {R"(<io log="l.log"/><thermal_blocks><thermal_block input="a.xml"/></thermal_blocks>)", {1064, {"io", "output"}}},
      {R"(<io output="r.xml" log="l.log"/><thermal_blocks><thermal_block input="a.xml"/><thermal_block/>)"
       R"(<thermal_block input="c.xml"/></thermal_blocks>)",
       {1064, {"thermal_block", "input"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // Starts each case with a fresh run, since the log and the output lists are compared whole.
    SetUp();
    zones(c.body);
    EXPECT_EQ(run.writeZoneFiles(), Status::failed);
    EXPECT_EQ(run.log(), std::vector<LogEvent>(4, c.event));
    EXPECT_TRUE(run.outputs.dataFiles.empty());
    EXPECT_TRUE(run.outputs.resultFiles.empty());
    for (const std::string& s : run.outputs.variants.suffixes) EXPECT_FALSE(fs::exists(target(s))) << s;
  }
}

TEST_F(ZoneOutput, ZoneFileWithoutIoIsWrittenForEveryVariant) {
  // The second input has a dot in its folder and none in its file name. It must become
  // dir.v2/b_90, with the suffix at the end and not at the folder's dot.
  zones(R"(<thermal_blocks><thermal_block input="a.xml"/><thermal_block input="dir.v2/b"/></thermal_blocks>)");
  EXPECT_EQ(run.writeZoneFiles(), Status::ok);
  EXPECT_TRUE(run.log().empty());
  const auto& suffixes = run.outputs.variants.suffixes;
  std::vector<std::string> targets;
  for (const std::string& s : suffixes) targets.push_back(target(s));
  EXPECT_EQ(run.outputs.dataFiles, targets);
  // Several blocks: the zone file's result path per variant, here empty.
  EXPECT_EQ(run.outputs.resultFiles, std::vector<std::string>(4, ""));
  EXPECT_EQ(readFile(target("_90")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zutdata>\n  <version value=\"5\"/>\n  <thermal_blocks>\n"
            "    <thermal_block input=\"a_90.xml\"/>\n    <thermal_block input=\"dir.v2/b_90\"/>\n"
            "  </thermal_blocks>\n</zutdata>\n");
}

TEST_F(ZoneOutput, ZoneVariantThatCannotBeSavedIsReportedAndTheOthersWritten) {
  zones(R"(<io output="r.xml" log="l.log"/><thermal_blocks><thermal_block input="a.xml"/></thermal_blocks>)");
  // A directory of that name keeps the file from being created, so one variant of the four fails.
  fs::create_directory(target("_180"));
  EXPECT_EQ(run.writeZoneFiles(), Status::failed);
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1016, {target("_180")}}}));
  // Lists the saved files alone, in the order of the suffixes; the variant after the failed one is
  // still written.
  EXPECT_EQ(run.outputs.dataFiles, (std::vector<std::string>{target("_0"), target("_90"), target("_270")}));
  // The result paths of all four variants, the unsaved one included.
  EXPECT_EQ(run.outputs.resultFiles, (std::vector<std::string>{"r_0.xml", "r_90.xml", "r_180.xml", "r_270.xml"}));
}

}  // namespace
}  // namespace qorbb::test
