// The baseline limits on fenestration area: windows at most 40 % of the
// gross wall area, skylights at most 5 % of the gross roof area, walls and
// roofs taking up what the fenestration loses.
#include <gtest/gtest.h>

#include <map>

#include "geometry/geometry.h"
#include "materials/materials.h"
#include "run/events.h"
#include "support/test_run.h"
#include "settings/settings_file.h"
#include "support/test_support.h"
#include "xml/number.h"

namespace qorbb::test {
namespace {

// Geometry documents read as a run reads them, adjusted as the geometry
// output adjusts them.
class AreaAdjustment : public ::testing::Test {
 protected:
  TestRun run;

  void SetUp() override {
    run.job.settingsPath = fixturePath("settings/ashrae-90.1-2007-si.xml").string();
    ASSERT_EQ(run.readSettings(), Status::ok);
    run.job.climateZone = "zone5";
    run.job.singleSuffix = "_b";
    run.outputs.variants.suffixes = {"_b"};
    writeFile(dir / "m.xml", R"(<mutdata><version value="5"/><materials/><building_parts>
      <wall name="w"/><window name="g"/><window name="sky"/><window name="door"/></building_parts></mutdata>)");
  }
  void block(const std::string& name, const std::string& parts, const std::string& occupancy = "nonresidential") {
    const std::string file = (dir / (name + ".xml")).string();
    writeFile(file, "<vutdata><io parts=\"" + (dir / "m.xml").string() + "\" output=\"" + name + ".out\" log=\"" +
                        name + ".log\"/><building ashraeoccupation=\"" + occupancy + "\"><building_parts>" + parts +
                        "</building_parts></building></vutdata>");
    int index = -1;
    ASSERT_EQ(run.readGeometryFile(file, index), Status::ok);
  }
  Status adjust() {
    AreaSummary& areas = run.model.areas;
    if (areas.roofArea > 0.000001) areas.skylightRoofRatio = areas.skylightArea / areas.roofArea;
    return run.writeBaselineGeometry();
  }
  // The parts of the adjusted document, each with its attributes.
  std::vector<std::map<std::string, std::string>> parts(std::size_t record) const {
    std::vector<std::map<std::string, std::string>> all;
    const VUTData& doc = run.model.geometries.at(record);
    Element list = findChild(findChild(doc.rootElement("vutdata"), "building"), "building_parts");
    for (Element p = findChild(list, "building_part"); p; p = findNextSibling(p, "building_part")) {
      collectAttributes(p, all.emplace_back());
    }
    return all;
  }
  std::string written(const std::string& name) const { return readFile(dir / (name + "_b.xml")); }

  TempDir dir;
};

double areaOf(const std::map<std::string, std::string>& part) { return parseNumber(part.at("area")); }

TEST_F(AreaAdjustment, HalfGlazedFacadeGoesToFortyPercent) {
  block("a", R"(<building_part name="w" area="50" orientation="south"/>
                <building_part name="g" area="50" orientation="south" ashraetype="mfother"/>
                <building_part name="door" area="2.50" orientation="south" ashraetype="opaquedoorswing"/>
                <building_part name="w" area="30.0" orientation="sog_0_to_1m"/>)");
  ASSERT_EQ(adjust(), Status::ok);
  auto p = parts(0);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].at("name"), "walls_steel_framed_nr");
  EXPECT_NEAR(areaOf(p[0]), 60, 1e-9);
  EXPECT_EQ(p[1].at("name"), "g_fmo_nr");
  EXPECT_NEAR(areaOf(p[1]), 40, 1e-9);
  // Doors and slabs get their baseline names and keep their area text.
  EXPECT_EQ(p[2].at("name"), "door_ods_nr");
  EXPECT_EQ(p[2].at("area"), "2.50");
  EXPECT_EQ(p[3].at("name"), "slab_on_grade_unheated_nr");
  EXPECT_EQ(p[3].at("area"), "30.0");
}

TEST_F(AreaAdjustment, FortyPercentExactlyRewritesNoArea) {
  block("a", R"(<building_part name="w" area="60.0" orientation="north"/>
                <building_part name="g" area="40.00" orientation="north"/>)");
  ASSERT_EQ(adjust(), Status::ok);
  auto p = parts(0);
  EXPECT_EQ(p[0].at("area"), "60.0");
  EXPECT_EQ(p[1].at("area"), "40.00");
  EXPECT_EQ(p[1].at("name"), "g_fnm_nr");
  EXPECT_EQ(p.size(), 2u);
}

TEST_F(AreaAdjustment, WallsBetweenScaledAndUnscaledSectorsTakeTheirShare) {
  // North: walls 35 + 15 (half of the turned wall), glass 70; north-east:
  // the other half of the turned wall, no glass; east: walls only.
  // Gross 150: the glass goes to 60 and north's factor is 1.2.
  block("a", R"(<building_part name="w" area="35" orientation="north"/>
                <building_part name="w" area="30" orientation="north" rotate="22.5"/>
                <building_part name="w" area="15.00" orientation="east"/>
                <building_part name="g" area="70" orientation="north" ashraetype="mfother"/>)");
  ASSERT_EQ(adjust(), Status::ok);
  auto p = parts(0);
  EXPECT_NEAR(areaOf(p[0]), 42, 1e-9);
  EXPECT_NEAR(areaOf(p[1]), 33, 1e-9);  // 1.1 times: half at 1.2, half unscaled
  EXPECT_EQ(p[2].at("area"), "15.00");
  EXPECT_NEAR(areaOf(p[3]), 60, 1e-9);
  EXPECT_EQ(p.size(), 4u);
}

TEST_F(AreaAdjustment, GlassOnlyFacadesGetNewWallsPerDocumentAndSector) {
  block("a", R"(<building_part name="g" area="10" orientation="north" lowest_level="1" highest_level="2"/>
                <building_part name="g" area="4" orientation="north" lowest_level="0.5" highest_level="1.5"/>
                <building_part name="g" area="5" orientation="east"/>)");
  block("b", R"(<building_part name="g" area="15" orientation="north"/>)", "semiheated");
  ASSERT_EQ(adjust(), Status::ok);
  EXPECT_NEAR(areaOf(parts(0)[0]), 4, 1e-9);
  EXPECT_NEAR(areaOf(parts(1)[0]), 6, 1e-9);
  // Each new wall carries 60 % of its own document's glass of the sector,
  // between the levels of that glass; without levels the texts of no level.
  const std::string a = written("a"), b = written("b");
  EXPECT_NE(a.find(R"(<building_part name="walls_steel_framed_nr" orientation="north" area="8.4" )"
                   R"(lowest_level="0.5" highest_level="2"/>)"),
            std::string::npos)
      << a;
  EXPECT_NE(a.find(R"(<building_part name="walls_steel_framed_nr" orientation="east" area="3" )"
                   R"(lowest_level="1e+10" highest_level="-1e+10"/>)"),
            std::string::npos)
      << a;
  EXPECT_NE(b.find(R"(<building_part name="walls_steel_framed_sh" orientation="north" area="9" )"
                   R"(lowest_level="1e+10" highest_level="-1e+10"/>)"),
            std::string::npos)
      << b;
  EXPECT_EQ(parts(0).size(), 5u);
  EXPECT_EQ(parts(1).size(), 2u);
}

TEST_F(AreaAdjustment, SkylightsOverTheLimitGrowTheRoofs) {
  block("a", R"(<building_part name="w" area="90" orientation="roof"/>
                <building_part name="sky" area="10" orientation="roof"/>)");
  ASSERT_EQ(adjust(), Status::ok);
  auto p = parts(0);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(areaOf(p[0]), 95, 1e-9);
  EXPECT_NEAR(areaOf(p[1]), 5, 1e-9);
  EXPECT_EQ(p[1].at("name"), "sky_swc25_nr");  // 10 % of the roof: the 2 to 5 % rows
}

TEST_F(AreaAdjustment, SkylightsWithoutRoofGiveEachDocumentTheRoofItsOwnSkylightsLose) {
  block("a", R"(<building_part name="sky" area="6" orientation="roof"/>)");
  block("b", R"(<building_part name="sky" area="4" orientation="roof"/>)", "semiheated");
  block("c", R"(<building_part name="w" area="20" orientation="south"/>)");
  ASSERT_EQ(adjust(), Status::ok);
  EXPECT_NEAR(areaOf(parts(0)[0]), 0.3, 1e-12);
  EXPECT_NEAR(areaOf(parts(1)[0]), 0.2, 1e-12);
  // No part built from a wall construction has a level: the roof takes the
  // text of no level.
  EXPECT_NE(written("a").find(R"(<building_part name="roofs_ins_above_deck_nr" orientation="roof" area="5.7" )"
                              R"(lowest_level="-1e+10" highest_level="-1e+10"/>)"),
            std::string::npos)
      << written("a");
  EXPECT_NE(written("b").find(R"(<building_part name="roofs_ins_above_deck_sh" orientation="roof" area="3.8" )"
                              R"(lowest_level="-1e+10" highest_level="-1e+10"/>)"),
            std::string::npos)
      << written("b");
  EXPECT_EQ(parts(2).size(), 1u);

  // The building as a whole gains 95 % of its skylight area as roof.
  double roof = 0;
  for (std::size_t record = 0; record < 3; ++record) {
    for (const auto& part : parts(record)) {
      if (part.at("name").starts_with("roofs_ins_above_deck")) roof += areaOf(part);
    }
  }
  EXPECT_NEAR(roof, 9.5, 1e-9);
}

TEST_F(AreaAdjustment, AddedRoofStandsAtTheTopOfTheBuilding) {
  block("a", R"(<building_part name="sky" area="10" orientation="roof" highest_level="40"/>
                <building_part name="w" area="20" orientation="south" highest_level="12"/>)");
  ASSERT_EQ(adjust(), Status::ok);
  EXPECT_NE(written("a").find(R"(<building_part name="roofs_ins_above_deck_nr" orientation="roof" area="9.5" )"
                              R"(lowest_level="12" highest_level="12"/>)"),
            std::string::npos)
      << written("a");
}

TEST_F(AreaAdjustment, LevelsThatAreNoFiniteNumberCountAsNone) {
  block("a", R"(<building_part name="g" area="10" orientation="north" lowest_level="nan" highest_level="inf3.5"/>
                <building_part name="g" area="4" orientation="north" lowest_level="1" highest_level="2"/>
                <building_part name="sky" area="10" orientation="roof"/>
                <building_part name="w" area="2" orientation="south" highest_level="-inf"/>
                <building_part name="w" area="2" orientation="south" highest_level="12"/>)");
  // The glass-only north facade gains a wall between the finite levels of its
  // windows; the roof added for the skylights stands at the top finite level.
  ASSERT_EQ(adjust(), Status::ok);
  const std::string a = written("a");
  EXPECT_NE(a.find(R"(<building_part name="walls_steel_framed_nr" orientation="north" area="6.8" )"
                   R"(lowest_level="1" highest_level="2"/>)"),
            std::string::npos)
      << a;
  EXPECT_NE(a.find(R"(<building_part name="roofs_ins_above_deck_nr" orientation="roof" area="9.5" )"
                   R"(lowest_level="12" highest_level="12"/>)"),
            std::string::npos)
      << a;
}

}  // namespace
}  // namespace qorbb::test
