// Reading geometry files: the occupancy, the material file, and every part
// matched to its construction, classified and accounted.
#include <gtest/gtest.h>

#include "geometry/geometry.h"
#include "materials/materials.h"
#include "run/events.h"
#include "support/test_run.h"
#include "support/test_support.h"

namespace qorbb {
namespace {

using test::ScopedCwd;
using test::TempDir;
using test::TestRun;
using test::writeFile;


// One construction for each case the tests need: plain walls and a window, a window with a class
// of its own, and "odd", whose element is neither wall nor window. The one named "roof" is a wall
// element; it is the part's orientation that makes it a roof.
const char* const materials =
    "<mutdata><version value=\"5\"/><building_parts>"
    "<wall name=\"ext_wall\"/><wall name=\"roof\"/><window name=\"win\"/><window name=\"door\" ashraetype=\"mfother\"/>"
    "<other name=\"odd\"/></building_parts></mutdata>";

// Builds a geometry file around the given building attributes and parts. The default io element
// names m.xml, which the fixture writes.
std::string geometry(const std::string& occupancy, const std::string& parts,
                     const std::string& io = "<io parts=\"m.xml\"/>") {
  return "<vutdata>" + io + "<building " + occupancy + "><building_parts>" + parts +
         "</building_parts></building></vutdata>";
}

class GeometryReading : public ::testing::Test {
 protected:
  TestRun run;

  // Enters the temporary folder first, so the relative names used here and in the tests resolve
  // inside it.
  GeometryReading() : cwd_(dir_.path()) {
    writeFile("m.xml", materials);
  }
  // Declared before cwd_, because members are initialised in this order and cwd_ needs the
  // folder's path. On destruction the order is reversed, so cwd_ goes before the folder.
  TempDir dir_;
  ScopedCwd cwd_;
};

TEST_F(GeometryReading, FilesThatGiveNoRecord) {
  // The root element is never closed, so the file exists but cannot be parsed.
  writeFile("broken_m.xml", "<mutdata>");
  struct Case {
    const char* name;
    const char* text;  // null: no file
    // Expected events in the order they are logged. With another root two are expected: the
    // occupancy is reported first, then the missing material path.
    std::vector<LogEvent> events;
  } cases[] = {
      {"missing", nullptr, {{1051, {"g.xml"}}}},
      {"empty", "", {{1051, {"g.xml"}}}},
      {"not XML", "vutdata", {{1051, {"g.xml"}}}},
      {"another root", "<geometry><io parts=\"m.xml\"/><building ashraeoccupation=\"residential\"/></geometry>",
       {{2004, {"g.xml"}}, {1052, {"g.xml"}}}},
      {"no io", "<vutdata><building ashraeoccupation=\"residential\"/></vutdata>", {{1052, {"g.xml"}}}},
      {"empty parts", "<vutdata><io parts=\"\"/><building ashraeoccupation=\"residential\"/></vutdata>",
       {{1052, {"g.xml"}}}},
      {"material missing", "<vutdata><io parts=\"absent.xml\"/><building ashraeoccupation=\"residential\"/></vutdata>",
       {{1053, {"absent.xml"}}}},
      {"material broken",
       "<vutdata><io parts=\"broken_m.xml\"/><building ashraeoccupation=\"residential\"/></vutdata>",
       {{1053, {"broken_m.xml"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.events.clear();
    // The cases share one file name, so the file of the previous case must go before the one that
    // expects none.
    std::filesystem::remove("g.xml");
    if (c.text) writeFile("g.xml", c.text);
    // An arbitrary start value that shows whether a failed read writes to the index.
    int index = 5;
    EXPECT_EQ(run.readGeometryFile("g.xml", index), Status::failed);
    EXPECT_EQ(index, 5);  // given only once the material file is resolved
    EXPECT_EQ(run.log(), c.events);
    EXPECT_TRUE(run.model.geometries.empty());
  }
  // An unreadable material file is tried again by every geometry file.
  EXPECT_TRUE(run.model.materialFiles.empty());
}

TEST_F(GeometryReading, OccupancyOutsideTheThreeKindsReadsAsNonresidential) {
  struct Case {
    const char* attribute;
    const char* occupancy;
    // Tells whether event 2004 is expected. Reading still succeeds with it, so it is a notice and
    // not a failure.
    bool reported;
  } cases[] = {
      {"ashraeoccupation=\"residential\"", "residential", false},
      {"ashraeoccupation=\"nonresidential\"", "nonresidential", false},
      {"ashraeoccupation=\"semiheated\"", "semiheated", false},
      {"ashraeoccupation=\"Residential\"", "nonresidential", true},
      {"ashraeoccupation=\"semi heated\"", "nonresidential", true},
      {"ashraeoccupation=\"\"", "nonresidential", true},
      {"", "nonresidential", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    run.events.clear();
    // A new path per case, as the report is made once per path and a reused name would hide later
    // ones.
    std::string path = "g" + std::to_string(n) + ".xml";
    writeFile(path, geometry(c.attribute, "<building_part name=\"ext_wall\" orientation=\"north\" area=\"1\"/>"));
    int index = -1;
    EXPECT_EQ(run.readGeometryFile(path, index), Status::ok);
    // Indices count up from 0 in reading order; the increment leaves n at 7 after the loop.
    EXPECT_EQ(index, n++);
    EXPECT_EQ(run.model.geometries.back().occupancy, c.occupancy);
    std::vector<LogEvent> expected;
    if (c.reported) expected.push_back({2004, {path}});
    EXPECT_EQ(run.log(), expected);
    // All cases use the same m.xml, so the occupancies gather in one material record. The set
    // keeps what earlier cases added.
    EXPECT_EQ(run.model.materialFiles[0].parts.at("ext_wall").occupancies.count(c.occupancy), 1u);
  }
  // Reported once per geometry path, however often the path is read.
  run.events.clear();
  writeFile("upper.xml", geometry("ashraeoccupation=\"Office\"", ""));
  int index = -1;
  EXPECT_EQ(run.readGeometryFile("upper.xml", index), Status::ok);
  EXPECT_EQ(run.readGeometryFile("upper.xml", index), Status::ok);
  // The two reads take indices 7 and 8, so a repeated path gets a new record instead of the old
  // one.
  EXPECT_EQ(index, n + 1);
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{2004, {"upper.xml"}}}));
  // Two reads of one path are two records with their own documents.
  const auto& list = run.model.geometries;
  // The documents must differ, so that a change to one record's document does not reach the other.
  // The material record is shared instead.
  EXPECT_NE(list[n].document(), list[n + 1].document());
  EXPECT_EQ(list[n].materialIndex, list[n + 1].materialIndex);
  EXPECT_EQ(run.model.materialFiles.size(), 1u);
}

TEST_F(GeometryReading, EveryPartIsVisitedAndFailingPartsAreSkipped) {
  // Mixes parts that succeed, fail and are passed over. "W12" has no construction, "odd" has the
  // wrong kind, and "win" at "sog_0_to_1m" does not fit that position. "gone" is existing and
  // "other_part" is a different element, so neither leads to an event.
  writeFile("a.xml", geometry("ashraeoccupation=\"residential\"",
                              "<!-- walls first -->"
                              "<building_part name=\"gone\" ashraeexisting=\"true\" orientation=\"north\" area=\"7\"/>"
                              "<building_part name=\"W12\" orientation=\"north\" area=\"3\"/>"
                              "<building_part name=\"ext_wall\" orientation=\"north\" area=\"10\" highest_level=\"6\"/>"
                              "<building_part name=\"W12\" orientation=\"south\" area=\"3\"/>"
                              "<building_part name=\"win\" orientation=\"sog_0_to_1m\" area=\"2\"/>"
                              "<building_part name=\"odd\" orientation=\"north\" area=\"2\"/>"
                              "<building_part name=\"win\" orientation=\"sog_0_to_1m\" area=\"2\"/>"
                              "<other_part name=\"W13\"/>"
                              "<building_part name=\"win\" orientation=\"east\" area=\"4\" highest_level=\"9\"/>"
                              "<building_part name=\"door\" ashraetype=\"mfother\" orientation=\"west\"/>"
                              "<building_part name=\"roof\" orientation=\"roof\" area=\"50\" ashraeexisting=\"True\"/>"));
  // Repeats some of the faulty names in a second file, to show that reporting starts afresh for
  // each geometry file.
  writeFile("b.xml", geometry("ashraeoccupation=\"semiheated\"",
                              "<building_part name=\"W12\" orientation=\"north\" area=\"3\"/>"
                              "<building_part name=\"win\" orientation=\"bf_gt_6m\" area=\"1\"/>"
                              "<building_part name=\"ext_wall\" orientation=\"east\" rotate=\"-45\" area=\"5\"/>"));
  int index = -1;
  // Failing parts make the whole read fail, yet the record is kept and its index given, unlike the
  // files that give no record.
  EXPECT_EQ(run.readGeometryFile("a.xml", index), Status::failed);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(run.readGeometryFile("b.xml", index), Status::failed);
  EXPECT_EQ(index, 1);
  // A name that fails the same way twice in one file is reported once: a.xml has two "W12" parts
  // but one event, and the same goes for its two misplaced "win" parts.
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1065, {"a.xml", "W12"}},
                                             {1066, {"a.xml", "win"}},
                                             {1066, {"a.xml", "odd"}},
                                             {1065, {"b.xml", "W12"}},
                                             {1066, {"b.xml", "win"}}}));

  const auto& list = run.model.geometries;
  ASSERT_EQ(list.size(), 2u);
  std::vector<std::string> classified;
  // Turns each part into "name:type", so one comparison covers the choice, the order and the type.
  for (const ClassifiedPart& p : list[0].classifiedParts) {
    classified.push_back(getAttribute(p.element, "name") + ":" + std::to_string(p.ashraeType));
  }
  // The "ashraeexisting" text must be exactly "true": the capitalised roof
  // is read like any other part.
  EXPECT_EQ(classified, (std::vector<std::string>{"ext_wall:2", "win:8", "door:11", "roof:1"}));
  // Of the three parts in b.xml the wall alone is classified.
  EXPECT_EQ(list[1].classifiedParts.size(), 1u);
  EXPECT_EQ(list[0].materialIndex, 0);
  EXPECT_EQ(list[1].materialIndex, 0);

  const AreaSummary& areas = run.model.areas;
  // 10 from a.xml and 5 from b.xml: these totals run over all geometry files read so far.
  EXPECT_EQ(areas.wallArea, 15);
  EXPECT_EQ(areas.wallAreaBySector[0], 10);
  EXPECT_EQ(areas.wallAreaBySector[1], 5);  // east turned by -45 is north_east
  EXPECT_EQ(areas.windowArea, 4);           // the door has no area: it counts 0
  EXPECT_EQ(areas.windowAreaBySector[2], 4);
  EXPECT_EQ(areas.roofArea, 50);
  // Comes from the wall's highest_level; the window's 9 does not raise it.
  EXPECT_EQ(areas.topLevel, 6);
  // Kept per geometry file, in contrast to the totals above.
  EXPECT_EQ(list[0].ownSectorAreas.window[2], 4);
  EXPECT_EQ(list[0].windowHighestBySector[2], 9);
  // The east window stands in sector 3 too, although its whole area lies in sector 2: the height
  // is noted for both neighbouring sectors even when the second share is 0.
  EXPECT_EQ(list[0].windowHighestBySector[3], 9);
  // The one window of b.xml failed, so it must leave no area behind.
  EXPECT_EQ(list[1].ownSectorAreas.window, SectorArray{});

  const MUTData& mut = run.model.materialFiles[0];
  EXPECT_EQ(mut.parts.at("ext_wall").ashraeTypes, (std::set<AshraeType>{2}));
  EXPECT_EQ(mut.parts.at("ext_wall").occupancies, (std::set<std::string>{"residential", "semiheated"}));
  EXPECT_EQ(mut.parts.at("win").ashraeTypes, (std::set<AshraeType>{8}));
  // "semiheated" is absent because the "win" in b.xml failed: a skipped part does not mark its
  // construction as used by that occupancy.
  EXPECT_EQ(mut.parts.at("win").occupancies, (std::set<std::string>{"residential"}));
  // "odd" was found by name but never classified, so it gets no type.
  EXPECT_TRUE(mut.parts.at("odd").ashraeTypes.empty());
  // The material file itself gathers the occupancies of both geometry files.
  EXPECT_EQ(mut.occupancies, (std::set<std::string>{"residential", "semiheated"}));
}

TEST_F(GeometryReading, ExistingPartsNeedNoConstruction) {
  writeFile("g.xml", geometry("ashraeoccupation=\"residential\"",
                              "<building_part name=\"unknown\" ashraeexisting=\"true\" orientation=\"nowhere\"/>"
                              "<building_part name=\"win\" ashraeexisting=\"true\" orientation=\"sog_0_to_1m\"/>"));
  int index = -1;
  EXPECT_EQ(run.readGeometryFile("g.xml", index), Status::ok);
  EXPECT_TRUE(run.log().empty());
  EXPECT_TRUE(run.model.geometries[0].classifiedParts.empty());
  // "win" does exist in m.xml, but a use by an existing part must not be recorded on it.
  EXPECT_TRUE(run.model.materialFiles[0].parts.at("win").occupancies.empty());
}

}  // namespace
}  // namespace qorbb
