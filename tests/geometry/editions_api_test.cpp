// Whole runs of small models under the shipped settings of each edition,
// checked from the written files: the window-to-wall ratio of a building
// area type, the skylight limit, the banded window rows, the climate zones.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <map>
#include <set>

#include "support/test_support.h"
#include "support/xml_reader.h"

namespace qorbb::test {
namespace {

struct Part {
  std::string name;  // "wall", "glass", "roof", "sky" or "door" (the constructions of m.xml)
  std::string orientation;
  double area;
  bool existing = false;
};

struct Block {
  std::string file;
  std::string type;  // building area type; empty: none
  std::vector<Part> parts;
  std::string occupancy = "nonresidential";
};

// The attributes of every element named `element` of an XML file.
std::vector<std::map<std::string, std::string>> elements(const fs::path& path, const std::string& element) {
  std::vector<std::map<std::string, std::string>> found;
  std::optional<XmlElement> root = readXml(path);
  EXPECT_TRUE(root) << path;
  if (!root) return found;
  for (const XmlElement* e : root->descendants(element)) found.push_back(e->attributeMap());
  return found;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

class Editions : public ::testing::Test {
 protected:
  TempDir dir;
  // Texts replaced in the settings file of the edition before each run.
  std::vector<std::pair<std::string, std::string>> settingsEdits;

  // Writes the model and runs it with the shipped settings of the edition.
  int run(const std::string& edition, const std::string& zone, const std::vector<Block>& blocks) {
    copyFolder(dataPath("settings"), dir.path());
    const fs::path settings = dir / ("settings-90.1-" + edition + "-si.xml");
    for (const auto& [from, to] : settingsEdits) {
      std::string text = readFile(settings);
      EXPECT_NE(text.find(from), std::string::npos) << from;
      if (text.find(from) != std::string::npos) text.replace(text.find(from), from.size(), to);
      writeFile(settings, text);
    }
    writeFile(dir / "job.xml", "<butdata><version value=\"2\"/><rotate_building value=\"false\"/>"
                               "<call_qorcore value=\"false\"/><climatezone value=\"" + zone + "\"/>"
                               "<input zutfile=\"zones.xml\" settings=\"settings-90.1-" + edition + "-si.xml\"/>"
                               "<results log=\"log.xml\" ext=\"_b\"/></butdata>");
    writeFile(dir / "m.xml", R"(<mutdata><version value="5"/><materials/><building_parts>
      <wall name="wall"/><wall name="roof"/>
      <window name="glass" u_value="2.8" solar_transmission_total="60" solar_transmission_direct="45"/>
      <window name="sky" ashraetype="skylcurbglass" u_value="3.5" solar_transmission_total="60" solar_transmission_direct="60"/>
      <window name="door" ashraetype="opaquedoorswing" u_value="2" solar_transmission_total="0" solar_transmission_direct="0"/>
      </building_parts></mutdata>)");
    std::string zones = "<zutdata><version value=\"5\"/><io output=\"r.xml\" log=\"r.log\"/><thermal_blocks>";
    for (const Block& block : blocks) {
      zones += "<thermal_block name=\"" + block.file + "\" input=\"" + block.file + ".xml\"/>";
      std::string parts;
      for (const Part& p : block.parts) {
        parts += "<building_part name=\"" + p.name + "\" orientation=\"" + p.orientation + "\" area=\"" +
                 std::to_string(p.area) + "\"" + (p.name == "sky" ? " ashraetype=\"skylcurbglass\"" : "") +
                 (p.name == "door" ? " ashraetype=\"opaquedoorswing\"" : "") +
                 (p.existing ? " ashraeexisting=\"true\"" : "") + " lowest_level=\"0\" highest_level=\"3\"/>";
      }
      std::string type = block.type.empty() ? "" : " building_area_type=\"" + escaped(block.type) + "\"";
      writeFile(dir / (block.file + ".xml"),
                "<vutdata><io parts=\"m.xml\" output=\"" + block.file + "_r.xml\" log=\"" + block.file +
                    "_r.log\"/><building ashraeoccupation=\"" + block.occupancy + "\"" + type +
                    "><building_parts>" + parts + "</building_parts></building></vutdata>");
    }
    zones += "</thermal_blocks></zutdata>";
    writeFile(dir / "zones.xml", zones);
    ScopedCwd cwd(dir.path());
    return QORBB_run("job.xml");
  }

  // Baseline area of a block's parts whose name starts with prefix, in the
  // orientation (any when empty).
  double area(const std::string& file, const std::string& prefix, const std::string& orientation = "") {
    double sum = 0;
    for (auto& part : elements(dir / (file + "_b.xml"), "building_part")) {
      if (part["name"].rfind(prefix, 0) != 0) continue;
      if (!orientation.empty() && part["orientation"] != orientation) continue;
      sum += std::stod(part["area"]);
    }
    return sum;
  }
  std::set<std::string> names(const std::string& file) {
    std::set<std::string> found;
    for (auto& part : elements(dir / (file + "_b.xml"), "building_part")) found.insert(part["name"]);
    return found;
  }
  std::map<std::string, std::string> window(const std::string& name) {
    for (auto& w : elements(dir / "m_b.xml", "window")) {
      if (w["name"] == name) return w;
    }
    ADD_FAILURE() << "no window construction " << name;
    return {};
  }
  std::vector<LogEvent> events() { return readLog(dir / "log.xml"); }
};

// A block of 100 m2 gross wall, windows on two sectors and a wall-only side:
// the proposed share is (south + north windows) / 100.
Block facades(const std::string& file, const std::string& type, double south, double north) {
  return {file, type,
          {{"wall", "south", 50 - south}, {"glass", "south", south}, {"wall", "north", 30 - north},
           {"glass", "north", north}, {"wall", "east", 20}, {"roof", "roof", 100}}};
}

TEST_F(Editions, BuildingAreaTypesTakeTheirTableRatio) {
  struct Case {
    const char* type;
    double south, north;  // proposed windows, m2 of the 100 m2 gross wall
    double ratio;         // the table ratio, hand-checked
  } cases[] = {
      {"Office > 50,000 sq ft", 20, 10, 0.40},
      {"retail (STAND ALONE)", 20, 10, 0.11},  // names match ignoring case
      {"Office <= 5,000 sq ft", 6, 2, 0.19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_EQ(run("2019", "zone5", {facades("block", c.type, c.south, c.north)}), QORBB_OK);
    const double factor = c.ratio * 100 / (c.south + c.north);
    EXPECT_NEAR(area("block", "glass"), c.ratio * 100, 1e-6);
    // Windows scaled in proportion on both sectors, walls taking the rest.
    EXPECT_NEAR(area("block", "glass", "south"), c.south * factor, 1e-6);
    EXPECT_NEAR(area("block", "glass", "north"), c.north * factor, 1e-6);
    EXPECT_NEAR(area("block", "walls_steel_framed", "south"), 50 - c.south * factor, 1e-6);
    EXPECT_NEAR(area("block", "walls_steel_framed", "north"), 30 - c.north * factor, 1e-6);
    EXPECT_NEAR(area("block", "walls_steel_framed", "east"), 20, 1e-9);
    EXPECT_TRUE(events().empty());
  }
}

TEST_F(Editions, TwoBuildingAreaTypesInOneBuilding) {
  // Two retail blocks share the retail ratio over their summed walls; the
  // office block has its own. The untyped warehouse keeps its 20 %.
  ASSERT_EQ(run("2022", "zone5",
                {facades("retail_a", "Retail (stand alone)", 20, 10), facades("retail_b", "Retail (stand alone)", 10, 0),
                 facades("office", "Office <= 5,000 sq ft", 6, 2), facades("hall", "", 10, 10)}),
            QORBB_OK);
  // Retail: 40 m2 of windows on 200 m2 to 22 m2, x 0.55 everywhere.
  EXPECT_NEAR(area("retail_a", "glass"), 30 * 0.55, 1e-6);
  EXPECT_NEAR(area("retail_b", "glass"), 10 * 0.55, 1e-6);
  // The group's south walls (70 m2) take what its south windows give up:
  // 13.5 m2, shared by both blocks in proportion to their walls there.
  EXPECT_NEAR(area("retail_a", "walls_steel_framed", "south"), 30 * (70 + 13.5) / 70, 1e-6);
  EXPECT_NEAR(area("retail_b", "walls_steel_framed", "south"), 40 * (70 + 13.5) / 70, 1e-6);
  EXPECT_NEAR(area("office", "glass"), 19, 1e-6);
  EXPECT_NEAR(area("hall", "glass"), 20, 1e-9);
  // Each group's band: retail 11 % and office 19 % lie in 10-20, the hall's
  // 20 % too; all copies carry the 10-20 row of zone 5.
  EXPECT_TRUE(names("retail_a").count("glass_fv20_nr"));
  EXPECT_TRUE(names("hall").count("glass_fv20_nr"));
  EXPECT_EQ(window("glass_fv20_nr")["u_value"], "3.237");
  EXPECT_TRUE(events().empty());
}

TEST_F(Editions, AnOverflowingSectorIsGlazedWholeAndTheRestGoesElsewhere) {
  // 26 of 100 m2 to 40: the south (20 m2 gross) would need 27.7.
  ASSERT_EQ(run("2019", "zone5",
                {{"block", "Office > 50,000 sq ft",
                  {{"wall", "south", 2}, {"glass", "south", 18}, {"wall", "north", 72}, {"glass", "north", 8}}}}),
            QORBB_OK);
  EXPECT_NEAR(area("block", "glass", "south"), 20, 1e-6);
  EXPECT_NEAR(area("block", "walls_steel_framed", "south"), 0, 1e-9);
  EXPECT_NEAR(area("block", "glass", "north"), 20, 1e-6);
  EXPECT_NEAR(area("block", "walls_steel_framed", "north"), 60, 1e-6);
}

TEST_F(Editions, ATargetTheSectorsCannotHoldIsReachedAsFarAsItGoesAndReported) {
  ASSERT_EQ(run("2019", "zone5",
                {{"block", "Office > 50,000 sq ft",
                  {{"wall", "south", 5}, {"glass", "south", 5}, {"wall", "north", 90}}}}),
            QORBB_OK);
  EXPECT_NEAR(area("block", "glass"), 10, 1e-6);
  EXPECT_EQ(events(), (std::vector<LogEvent>{{2031, {"Office > 50,000 sq ft", "40 %", "10 %"}}}));
}

TEST_F(Editions, ATypeWithoutWindowsGetsItsRatioOnItsWalls) {
  // Warehouse, 6 % of the gross wall: the new windows take the same share of
  // every sector's walls, built from the window template and the row of the
  // category's band (zone 5 nonresidential 0-10 %: U 3.237, SHGC 0.49).
  struct Case {
    double southWall, door, northWall;
    double southWindow, northWindow;  // the new windows, m2
  } cases[] = {
      {80, 0, 20, 4.8, 1.2},
      {70, 10, 20, 70 * 6.0 / 90, 20 * 6.0 / 90},  // the door counts in the gross wall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    std::vector<Part> parts = {{"wall", "south", c.southWall}, {"wall", "north", c.northWall}};
    if (c.door > 0) parts.push_back({"door", "south", c.door});
    ASSERT_EQ(run("2019", "zone5", {{"block", "Warehouse (nonrefrigerated)", parts}}), QORBB_OK);
    EXPECT_NEAR(area("block", "baseline_window_fv10_nr", "south"), c.southWindow, 1e-6);
    EXPECT_NEAR(area("block", "baseline_window_fv10_nr", "north"), c.northWindow, 1e-6);
    EXPECT_NEAR(area("block", "walls_steel_framed", "south"), c.southWall - c.southWindow, 1e-6);
    EXPECT_NEAR(area("block", "walls_steel_framed", "north"), c.northWall - c.northWindow, 1e-6);
    auto copy = window("baseline_window_fv10_nr");
    EXPECT_EQ(copy["u_value"], "3.237");
    EXPECT_EQ(copy["solar_transmission_total"], "49");
    EXPECT_EQ(copy["solar_transmission_direct"], "49");
    for (auto& part : elements(dir / "block_b.xml", "building_part")) {
      if (part["name"] != "baseline_window_fv10_nr") continue;
      EXPECT_EQ(part["lowest_level"], "0");
      EXPECT_EQ(part["highest_level"], "3");
    }
    EXPECT_TRUE(events().empty());
  }
  // Settings without a window template: the group gets none, and says so.
  settingsEdits = {{R"(<window name="baseline_window" ashraetype="mfother"/>)", ""}};
  ASSERT_EQ(run("2019", "zone5", {{"block", "Warehouse (nonrefrigerated)", {{"wall", "south", 80}, {"wall", "north", 20}}}}),
            QORBB_OK);
  EXPECT_NEAR(area("block", "walls_steel_framed"), 100, 1e-9);
  EXPECT_EQ(area("block", "baseline_window"), 0);
  EXPECT_EQ(events(), (std::vector<LogEvent>{{2030, {"Warehouse (nonrefrigerated)"}}}));
}

TEST_F(Editions, OpaqueDoorsCountInTheGrossWallOfTheStableBaseline) {
  // 50 m2 of wall, 50 of glass and a 10 m2 door: 110 m2 of gross wall under
  // 2019, 100 under 2010.
  struct Case {
    const char* edition;
    const char* type;
    double glass;
  } cases[] = {
      {"2019", "", 44},
      {"2019", "Office > 50,000 sq ft", 44},
      {"2019", "Retail (stand alone)", 12.1},
      {"2010", "", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + c.type);
    ASSERT_EQ(run(c.edition, "zone5",
                  {{"block", c.type, {{"wall", "south", 50}, {"glass", "south", 50}, {"door", "south", 10}}}}),
              QORBB_OK);
    EXPECT_NEAR(area("block", "glass"), c.glass, 1e-6);
    EXPECT_NEAR(area("block", "walls_steel_framed"), 100 - c.glass, 1e-6);
    EXPECT_NEAR(area("block", "door"), 10, 1e-9);
    EXPECT_TRUE(events().empty());
  }
}

TEST_F(Editions, TheFortyPercentLimitAndTheWindowBandGoByConditioningCategory) {
  // Offices at 80 % and a semiheated hall at 10 %: 45 % of the building.
  const std::vector<Block> blocks = {{"office", "", {{"wall", "south", 20}, {"glass", "south", 80}}},
                                     {"hall", "", {{"wall", "south", 90}, {"glass", "south", 10}}, "semiheated"}};
  struct Case {
    const char* edition;
    double office, hall;  // baseline glass, m2
    const char *officeName, *hallName;
  } cases[] = {
      {"2019", 40, 10, "glass_fv40_nr", "glass_fv10_sh"},
      {"2010", 80 * 80.0 / 90, 10 * 80.0 / 90, "glass_fnm_nr", "glass_fnm_sh"},  // one cut for the building
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    ASSERT_EQ(run(c.edition, "zone5", blocks), QORBB_OK);
    EXPECT_NEAR(area("office", "glass"), c.office, 1e-6);
    EXPECT_NEAR(area("hall", "glass"), c.hall, 1e-6);
    EXPECT_TRUE(names("office").count(c.officeName));
    EXPECT_TRUE(names("hall").count(c.hallName));
  }
  // A typed block at 19 % and an untyped one cut to 40 %, both
  // nonresidential: the category's 29.5 % picks one band for both.
  ASSERT_EQ(run("2019", "zone5", {facades("typed", "Office <= 5,000 sq ft", 6, 2), facades("other", "", 30, 20)}),
            QORBB_OK);
  EXPECT_NEAR(area("typed", "glass"), 19, 1e-6);
  EXPECT_NEAR(area("other", "glass"), 40, 1e-6);
  EXPECT_TRUE(names("typed").count("glass_fv30_nr"));
  EXPECT_TRUE(names("other").count("glass_fv30_nr"));
}

TEST_F(Editions, SkylightsAreLimitedPerBuildingSegment) {
  // Three segments of 100 m2 gross roof: two types and the untyped blocks.
  // A segment at or under 3 % keeps its skylights; the others end at 3 %.
  const std::vector<Block> blocks = {
      {"retail", "Retail (stand alone)", {{"wall", "south", 100}, {"roof", "roof", 98}, {"sky", "roof", 2}}},
      {"office", "Office > 50,000 sq ft", {{"wall", "south", 100}, {"roof", "roof", 90}, {"sky", "roof", 10}}},
      {"other", "", {{"wall", "south", 100}, {"roof", "roof", 96}, {"sky", "roof", 4}}}};
  ASSERT_EQ(run("2019", "zone5", blocks), QORBB_OK);
  const std::pair<const char*, double> skylights[] = {{"retail", 2}, {"office", 3}, {"other", 3}};
  for (auto [block, skylight] : skylights) {
    SCOPED_TRACE(block);
    EXPECT_NEAR(area(block, "sky"), skylight, 1e-6);
    EXPECT_NEAR(area(block, "roofs_ins_above_deck"), 100 - skylight, 1e-6);
    // The building's baseline share, 8 of 300 m2, picks the row.
    EXPECT_TRUE(names(block).count("sky_sky100_nr"));
  }
  // Under 2010 one factor for the building: 16 of 300 m2 to 5 %.
  ASSERT_EQ(run("2010", "zone5", blocks), QORBB_OK);
  EXPECT_NEAR(area("retail", "sky"), 2 * 15.0 / 16, 1e-6);
  EXPECT_NEAR(area("office", "sky"), 10 * 15.0 / 16, 1e-6);
}

TEST_F(Editions, StableBaselineRoofsCarryTheirSolarReflectanceAndThermalEmittance) {
  struct Case {
    const char* edition;
    std::vector<std::pair<std::string, std::string>> edits;
    const char *reflectance, *emittance;  // empty: no attribute
    std::vector<LogEvent> events;
  } cases[] = {
      {"2019", {}, "0.30", "0.90", {}},
      {"2022", {}, "0.30", "0.90", {}},
      {"2010", {}, "", "", {}},
      {"2019", {{R"(solar_reflectance="0.30")", R"(solar_reflectance="1.5")"}}, "", "0.90",
       {{2033, {"solar_reflectance", "1.5"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    settingsEdits = c.edits;
    ASSERT_EQ(run(c.edition, "zone5", {facades("block", "", 20, 10)}), QORBB_OK);
    bool found = false;
    for (auto& wall : elements(dir / "m_b.xml", "wall")) {
      if (wall["name"].rfind("walls_steel_framed", 0) == 0) EXPECT_FALSE(wall.count("solar_reflectance"));
      if (wall["name"] != "roofs_ins_above_deck_nr") continue;
      found = true;
      EXPECT_EQ(wall.count("solar_reflectance") ? wall["solar_reflectance"] : "", c.reflectance);
      EXPECT_EQ(wall.count("thermal_emittance") ? wall["thermal_emittance"] : "", c.emittance);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(events(), c.events);
  }
}

TEST_F(Editions, ExistingPartsGetTheBaselineAssembliesOfTheStableBaseline) {
  const std::vector<Block> blocks = {{"block",
                                      "",
                                      {{"wall", "south", 60},
                                       {"glass", "south", 40},
                                       {"wall", "north", 30, true},
                                       {"glass", "north", 20, true},
                                       {"roof", "roof", 50, true}}}};
  // 2019: named as new parts of their class and row, areas as they are and
  // out of the sums (the new glass, 40 %, is not cut).
  ASSERT_EQ(run("2019", "zone5", blocks), QORBB_OK);
  EXPECT_NEAR(area("block", "walls_steel_framed", "north"), 30, 1e-9);
  EXPECT_NEAR(area("block", "glass_fv40_nr", "north"), 20, 1e-9);
  EXPECT_NEAR(area("block", "glass_fv40_nr", "south"), 40, 1e-9);
  EXPECT_NEAR(area("block", "roofs_ins_above_deck_nr"), 50, 1e-9);
  EXPECT_EQ(window("glass_fv40_nr")["u_value"], "3.237");
  EXPECT_TRUE(events().empty());
  // 2010: existing parts stay as they are.
  ASSERT_EQ(run("2010", "zone5", blocks), QORBB_OK);
  EXPECT_EQ(names("block"), (std::set<std::string>{"walls_steel_framed_nr", "glass_fnm_nr", "wall", "glass", "roof"}));
  EXPECT_NEAR(area("block", "wall", "north"), 30, 1e-9);
}

TEST_F(Editions, UnknownOrCatchAllTypesKeepTheFortyPercentCut) {
  ASSERT_EQ(run("2019", "zone5", {facades("a", "All others", 30, 20), facades("b", "Office", 30, 20)}), QORBB_OK);
  EXPECT_NEAR(area("a", "glass"), 40, 1e-6);
  EXPECT_NEAR(area("b", "glass"), 40, 1e-6);
  EXPECT_EQ(events(), (std::vector<LogEvent>{{2032, {"b.xml", "Office"}}}));
  // Under 90.1-2010 there are no types: no event, the 40 % cut.
  ASSERT_EQ(run("2010", "zone5", {facades("a", "Office <= 5,000 sq ft", 6, 2)}), QORBB_OK);
  EXPECT_NEAR(area("a", "glass"), 8, 1e-9);
  EXPECT_TRUE(events().empty());
}

TEST_F(Editions, SkylightsAreCutToThreePercentOfTheGrossRoof) {
  struct Case {
    const char* edition;
    double skylight;  // of a 100 m2 gross roof
    double baseline;
    const char* row;
  } cases[] = {
      {"2019", 4, 3, "sky_sky100_nr"},
      {"2019", 2.5, 2.5, "sky_sky100_nr"},
      {"2019", 1.5, 1.5, "sky_sky02_nr"},
      {"2010", 4, 4, "sky_scg25_nr"},  // 5 % in 90.1-2010
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + std::to_string(c.skylight));
    ASSERT_EQ(run(c.edition, "zone5",
                  {{"block", "", {{"wall", "south", 100}, {"roof", "roof", 100 - c.skylight}, {"sky", "roof", c.skylight}}}}),
              QORBB_OK);
    EXPECT_NEAR(area("block", "sky"), c.baseline, 1e-6);
    EXPECT_NEAR(area("block", "roofs_ins_above_deck"), 100 - c.baseline, 1e-6);
    EXPECT_TRUE(names("block").count(c.row));
    EXPECT_FALSE(window(c.row).empty());
  }
}

TEST_F(Editions, EachWindowToWallBandGivesItsRow) {
  // The band of the group's baseline ratio picks the row, for every framing
  // class alike; zone 5 and zone 3C of 90.1-2019, nonresidential.
  struct Case {
    const char* zone;
    const char* type;
    const char* row;
    const char* u;
    int total, direct;  // SHGC x 100, and three quarters of it
  } cases[] = {
      {"zone5", "Grocery store", "fv10", "3.237", 49, 37},
      {"zone5", "Retail (strip mall)", "fv20", "3.237", 39, 29},
      {"zone5", "Hotel/motel <= 75 rooms", "fv30", "3.237", 39, 29},
      {"zone5", "Office 5,000 to 50,000 sq ft", "fv40", "3.237", 39, 29},
      {"zone3c", "Grocery store", "fv10", "6.927", 61, 46},
      {"zone3c", "Retail (strip mall)", "fv20", "6.927", 39, 29},
      {"zone3c", "Hotel/motel <= 75 rooms", "fv30", "6.927", 39, 29},
      {"zone3c", "Office 5,000 to 50,000 sq ft", "fv40", "6.927", 34, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.type);
    ASSERT_EQ(run("2019", c.zone, {facades("block", c.type, 20, 10)}), QORBB_OK);
    const std::string name = std::string("glass_") + c.row + "_nr";
    EXPECT_TRUE(names("block").count(name));
    auto copy = window(name);
    EXPECT_EQ(copy["u_value"], c.u);
    EXPECT_EQ(copy["solar_transmission_total"], std::to_string(c.total));
    EXPECT_EQ(copy["solar_transmission_direct"], std::to_string(c.direct));
  }
  // Semiheated glazing carries an SHGC in the stable baseline.
  ASSERT_EQ(run("2019", "zone5", {{"hall", "", {{"wall", "south", 70}, {"glass", "south", 30}}, "semiheated"}}),
            QORBB_OK);
  EXPECT_EQ(window("glass_fv30_sh")["u_value"], "6.927");
  EXPECT_EQ(window("glass_fv30_sh")["solar_transmission_total"], "40");
}

TEST_F(Editions, ZoneThreeAloneIsRefusedWhereTheTablesTellItsSubzonesApart) {
  EXPECT_EQ(run("2019", "zone3", {facades("block", "", 20, 10)}), QORBB_FAILED);
  EXPECT_EQ(events(), (std::vector<LogEvent>{{1013, {"zone3"}}}));
  EXPECT_FALSE(fs::exists(dir / "block_b.xml"));
  for (const char* zone : {"zone0", "zone3a", "zone3b", "zone3c", "zone8"}) {
    EXPECT_EQ(run("2019", zone, {facades("block", "", 20, 10)}), QORBB_OK) << zone;
    EXPECT_TRUE(events().empty()) << zone;
  }
  // 90.1-2010 has one zone 3, and a zone 0 of its own.
  for (const char* zone : {"zone0", "zone3"}) {
    EXPECT_EQ(run("2010", zone, {facades("block", "", 20, 10)}), QORBB_OK) << zone;
    EXPECT_TRUE(events().empty()) << zone;
  }
}

}  // namespace
}  // namespace qorbb::test
