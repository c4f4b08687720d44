// Writing the baseline geometry: one turned copy per variant with its paths
// pointing at the variant's companion files.
#include <gtest/gtest.h>

#include "geometry/geometry.h"
#include "materials/materials.h"
#include "run/events.h"
#include "support/test_run.h"
#include "settings/settings_file.h"
#include "support/test_support.h"
#include "xml/number.h"

namespace qorbb::test {
namespace {

// Tests fill the run through block(), call writeBaselineGeometry and then read the written files
// back from the temporary folder.
class GeometryOutput : public ::testing::Test {
 protected:
  TestRun run;

  void SetUp() override {
    // Needed because one test calls SetUp again for each of its cases; without it geometries of
    // earlier cases would stay in the run.
    run.reset();
    run.job.settingsPath = fixturePath("settings/ashrae-90.1-2007-si.xml").string();
    ASSERT_EQ(run.readSettings(), Status::ok);
    run.job.climateZone = "zone5";
    run.job.singleSuffix = "_b";
    // Four suffixes stand for four quarter turns in this order. A test that wants the unrotated
    // case replaces the list.
    run.outputs.variants.suffixes = {"_0", "_90", "_180", "_270"};
    writeFile(dir / "m.xml", R"(<mutdata><version value="5"/><materials/><building_parts>
      <wall name="w"/><window name="g"/></building_parts></mutdata>)");
  }
  // Writes a geometry file and reads it into the run. The building text goes into the building
  // element's attributes. The io text replaces the log attribute, so a test can pass an empty log
  // path; when left out, the log is the name with ".log". The part "old" has no construction in
  // m.xml, which reading accepts because it is marked existing.
  void block(const std::string& name, const std::string& building, const std::string& io = "") {
    const std::string file = (dir / (name + ".xml")).string();
    writeFile(file, "<vutdata><io parts=\"" + (dir / "m.xml").string() + "\" output=\"" + name + ".out\"" +
                        (io.empty() ? " log=\"" + name + ".log\"" : io) +
                        "/><building ashraeoccupation=\"nonresidential\" " + building +
                        "><building_parts><building_part name=\"w\" area=\"10\" orientation=\"south\"/>"
                        "<building_part name=\"old\" ashraeexisting=\"true\"/></building_parts></building></vutdata>");
    int index = -1;
    ASSERT_EQ(run.readGeometryFile(file, index), Status::ok);
  }
  // Returns the attribute as text, so tests also check how the number is written: "30", not
  // "30.0".
  std::string rotateOf(const std::string& file) {
    CXmlDoc doc;
    doc.load((dir / file).string());
    return getAttribute(findChild(doc.rootElement("vutdata"), "building"), "rotate");
  }
  // The caller supplies the document, so it outlives the element returned from it.
  Element io(const std::string& file, CXmlDoc& doc) {
    doc.load((dir / file).string());
    return findChild(doc.rootElement("vutdata"), "io");
  }
  TempDir dir;
};

TEST_F(GeometryOutput, VariantsTurnTheBuildingByQuarterTurnsOnItsOwnRotation) {
  struct Case {
    const char* building;
    std::vector<std::string> rotations;
  };
  // Sums of 360 or more are reduced: 300 + 90 gives 30. A negative start is written as it stands,
  // so -30 stays "-30" in the first variant and the next is 60. No rotation counts as 0.
  const Case cases[] = {
      {R"(rotate="30")", {"30", "120", "210", "300"}},
      {R"(rotate="300")", {"300", "30", "120", "210"}},
      {R"(rotate="-30")", {"-30", "60", "150", "240"}},
      {"", {"0", "90", "180", "270"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.building);
    // Gives each case a fresh run; the folder stays the same and its files are overwritten.
    SetUp();
    block("a", c.building);
    ASSERT_EQ(run.writeBaselineGeometry(), Status::ok);
    std::vector<std::string> rotations;
    for (const std::string& s : run.outputs.variants.suffixes) rotations.push_back(rotateOf("a" + s + ".xml"));
    EXPECT_EQ(rotations, c.rotations);
    // One building: its four result files, in variant order.
    EXPECT_EQ(run.outputs.resultFiles, (std::vector<std::string>{"a_0.out", "a_90.out", "a_180.out", "a_270.out"}));
  }
}

TEST_F(GeometryOutput, UnrotatedVariantCarriesTheSingleSuffixEverywhere) {
  run.outputs.variants.suffixes = {"_b"};
  block("a", R"(rotate="400")");
  ASSERT_EQ(run.writeBaselineGeometry(), Status::ok);
  // The building's own rotation is reduced even with no turn added: 400 - 360 = 40.
  EXPECT_EQ(rotateOf("a_b.xml"), "40");
  CXmlDoc doc;
  Element paths = io("a_b.xml", doc);
  // The material path takes the suffix before its extension and keeps its folder.
  EXPECT_EQ(getAttribute(paths, "parts"), (dir / "m_b.xml").string());
  EXPECT_EQ(getAttribute(paths, "output"), "a_b.out");
  EXPECT_EQ(getAttribute(paths, "log"), "a_b.log");
}

TEST_F(GeometryOutput, MissingIoPathFailsEveryVariantOfItsDocumentOnly) {
  block("a", "");
  // The log attribute is present but empty, which counts as missing.
  block("b", "", " log=\"\"");
  block("c", "");
  EXPECT_EQ(run.writeBaselineGeometry(), Status::failed);
  const std::string bName = (dir / "b.xml").string();
  // Four equal events, one for each variant of b; the failure is not reported just once per
  // document.
  EXPECT_EQ(run.log(), std::vector<LogEvent>(4, LogEvent{1067, {bName, "log"}}));
  for (const std::string& s : run.outputs.variants.suffixes) {
    // The document before the failing one and the one after it are both written in full.
    EXPECT_TRUE(fs::exists(dir / ("a" + s + ".xml")));
    EXPECT_FALSE(fs::exists(dir / ("b" + s + ".xml")));
    EXPECT_TRUE(fs::exists(dir / ("c" + s + ".xml")));
  }
  // The proposed document still holds the paths as read.
  EXPECT_EQ(getAttribute(findChild(run.model.geometries[1].rootElement("vutdata"), "io"), "output"), "b.out");
  // Several buildings: no result file comes from the geometry.
  EXPECT_TRUE(run.outputs.resultFiles.empty());
}

TEST_F(GeometryOutput, EveryWrittenPartNameCountsAsUsedExistingPartsIncluded) {
  block("a", "");
  ASSERT_EQ(run.writeBaselineGeometry(), Status::ok);
  // The part read as "w" is counted under the name it is written with, so "w" itself is absent
  // from the set. The existing part keeps its name.
  const auto& used = run.model.materialFiles[0].usedPartNames;
  EXPECT_EQ(used, (std::unordered_set<std::string>{"walls_steel_framed_nr", "old"}));
}

TEST_F(GeometryOutput, VariantThatCannotBeSavedIsReportedAndTheOthersWritten) {
  block("a", "");
  // A folder that already has the target's name makes saving that one variant fail.
  fs::create_directory(dir / "a_90.xml");
  EXPECT_EQ(run.writeBaselineGeometry(), Status::failed);
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1016, {(dir / "a_90.xml").string()}}}));
  // Asks for a regular file, since a bare existence check would also accept a folder.
  EXPECT_TRUE(fs::is_regular_file(dir / "a_0.xml"));
  EXPECT_TRUE(fs::is_regular_file(dir / "a_180.xml"));
  EXPECT_TRUE(fs::is_regular_file(dir / "a_270.xml"));
}

}  // namespace
}  // namespace qorbb::test
