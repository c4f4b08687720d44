// Sizing the baseline insulation: the F-factor table of unheated slabs, and
// the thickness that makes an opaque template meet the climate table's
// U-factor, checked as an engineer checks it by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "materials/materials.h"
#include "run/events.h"
#include "support/test_run.h"
#include "settings/settings_file.h"
#include "support/test_support.h"
#include "xml/number.h"

namespace qorbb::test {
namespace {

// Exterior and interior resistances add up to 0.17 for walls, 0.14 for roofs and 0.21 for floors;
// the expected thicknesses below count on these sums.
const char* const kDefaults =
    R"(<defaults wall_ext_res="0.04" wall_int_res="0.13" roof_ext_res="0.04" roof_int_res="0.1")"
    R"( floor_int_res="0.17" floor_ext_res="0.04" roof_solar_abs="70"/>)";

// A settings file with the given content of "ashrae_90_1".
std::string settingsWith(const std::string& ashrae) {
  // The first literal is turned into a std::string because two character pointers cannot be added.
  // The name extensions are what give copies such as walls_below_grade_nr their names.
  return std::string("<qorbbsettings><version value=\"2\"/>") + kDefaults +
         "<partnameextensions><nonresidential ext=\"_nr\"/><residential ext=\"_res\"/>"
         "<semiheated ext=\"_sh\"/></partnameextensions><ashrae_90_1>" +
         ashrae + "</ashrae_90_1></qorbbsettings>";
}

// Both lists are present even when empty, so the construction pass has somewhere to put its
// materials and copies.
std::string materialsWith(const std::string& materials, const std::string& parts = "") {
  return "<mutdata><version value=\"5\"/><materials>" + materials + "</materials><building_parts>" + parts +
         "</building_parts></mutdata>";
}

// Drives the sizing on a run state in memory: settings and climate zone first, then a material
// file, then slab() or sized(), with the results read from the return value and the run's log. The
// members are public because checkTemplatesOfEveryClimateZone works on the fixture from outside.
class Sizing : public ::testing::Test {
 public:
  TestRun run;

  // A failed assertion leaves this function only, not the test that called it. The zone has to be
  // set before sizing, as the climate table is looked up by it on each call.
  void useSettingsFile(const fs::path& path, const std::string& zone) {
    run.job.settingsPath = path.string();
    ASSERT_EQ(run.readSettings(), Status::ok);
    run.job.climateZone = zone;
  }
  void useSettings(const std::string& xml, const std::string& zone = "zone5") {
    writeFile(dir / "settings.xml", xml);
    useSettingsFile(dir / "settings.xml", zone);
  }
  // Uses EXPECT because ASSERT returns without a value, which does not compile in a function that
  // returns one. Different file names let one run hold several material files. The reference
  // points into the run's model, so read the file again after run.reset().
  MUTData& useMaterials(const std::string& xml, const std::string& file = "materials.xml") {
    writeFile(dir / file, xml);
    int index = -1;
    EXPECT_EQ(run.readMaterialFile((dir / file).string(), index), Status::ok);
    return run.model.materialFiles.at(index);
  }

  // The sizing with the settings and the climate table the run has read.
  double slab(const MUTData& mut, const std::string& occupancy) {
    return slabInsulationThickness(run.job.settings, climateTable(run.job.settings, run.job.climateZone), mut, occupancy,
                                   run.events);
  }
  // The template element may belong to a document other than mut: the wall supplies the layers,
  // mut the conductivities.
  double sized(Element wall, const MUTData& mut, const std::string& occupancy) {
    return insulationThickness(run.job.settings, climateTable(run.job.settings, run.job.climateZone), wall, mut,
                               occupancy, run.events);
  }

  int count(int code) const {
    const auto& events = run.log();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const LogEvent& e) { return e.code == code; }));
  }
  // Arguments of the first event with that code, so clear the log between checks of the same code.
  // The marker for a missing event keeps it apart from an event that has no arguments, such as
  // 1061.
  std::vector<std::string> argsOf(int code) const {
    for (const LogEvent& e : run.log()) {
      if (e.code == code) return e.args;
    }
    return {"<no event>"};
  }

  TempDir dir;
};

// The building part of the material document with the given name.
Element partNamed(const CXmlDoc& doc, const std::string& name) {
  // Searches the parts by name and gives null when none fits, so callers check the result before
  // they use it.
  for (Element p = firstChildElement(findChild(doc.rootElement("mutdata"), "building_parts")); p;
       p = nextSiblingElement(p)) {
    if (getAttribute(p, "name") == name) return p;
  }
  return nullptr;
}

// Null means that the layer was dropped or the template had none; the layer is recognised by its
// material, not its place.
Element insulationLayer(Element part) {
  for (Element l = findChild(findChild(part, "layers"), "layer"); l; l = findNextSibling(l, "layer")) {
    if (getAttribute(l, "material") == "bb_insulation") return l;
  }
  return nullptr;
}

TEST_F(Sizing, EveryUseOfTheSlabTableReportsItsIncompletePairsAndAnFFactorOutsideIt) {
  useSettings(settingsWith(R"(<table_5_5_5><slab_on_grade_unheated nonres="0.75" res="1.2"/></table_5_5_5>)"
                           R"(<table_a6_3><pair f="" r="9"/><pair f="0.5" r="1.0"/><pair f="0.6" r=""/>)"
                           R"(<pair f="1.0" r="3.0"/></table_a6_3>)"));
  MUTData& mut = useMaterials(materialsWith(R"(<material name="bb_insulation" thermal_conductivity="0.04"/>)"));
  // The incomplete pairs are reported at each sizing, not just the first: 2 events after one
  // round, 4 after two.
  for (int round = 1; round <= 2; ++round) {
    EXPECT_NEAR(slab(mut, "nonresidential"), 0.04 * 2.0, 1e-15);
    EXPECT_EQ(count(1061), 2 * round);
  }
  EXPECT_EQ(count(2002), 0);
  // Clears the earlier reports so that the whole log can be compared for the one sizing that
  // follows.
  run.events.clear();
  // Above the table: the R-value of its upper end.
  EXPECT_NEAR(slab(mut, "residential"), 0.04 * 3.0, 1e-15);
  // The two incomplete pairs come first, then the F-factor as the settings spell it.
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1061, {}}, {1061, {}}, {2002, {"1.2"}}}));
}

// Unlike incomplete pairs, a table that is missing altogether is reported a single time, however
// many slabs ask for it.
TEST_F(Sizing, MissingSlabTableIsReportedOnceAndGivesNoInsulation) {
  useSettings(settingsWith(R"(<table_5_5_5><slab_on_grade_unheated nonres="0.7" res="0.7"/></table_5_5_5>)"));
  MUTData& mut = useMaterials(materialsWith(R"(<material name="bb_insulation" thermal_conductivity="0.04"/>)"));
  EXPECT_EQ(slab(mut, "nonresidential"), 0.0);
  EXPECT_EQ(slab(mut, "residential"), 0.0);
  EXPECT_EQ(count(1060), 1);
  // Nothing else is logged: the sizing ends at the missing table and goes no further to the
  // conductivity.
  EXPECT_EQ(run.log().size(), 1u);
}

TEST_F(Sizing, SlabThicknessIsConductivityTimesTheInterpolatedResistance) {
  const std::string pairs = R"(<table_a6_3><pair f="0.5" r="1.0"/><pair f="1.0" r="3.0"/></table_a6_3>)";
  useSettings(settingsWith(
      R"(<table_5_5_5><slab_on_grade_unheated nonres="0.75" res="0.0009" semih="1.0"/></table_5_5_5>)" + pairs));
  MUTData& mut = useMaterials(materialsWith(R"(<material name="bb_insulation" thermal_conductivity="0.04"/>)"));

  // F 0.75 lies halfway between 0.5 and 1.0, so R is 1.0 + 0.5 * (3.0 - 1.0) = 2.0.
  EXPECT_NEAR(slab(mut, "nonresidential"), 0.04 * 2.0, 1e-15);
  EXPECT_TRUE(run.log().empty());
  // R 3.0 at F 1.0, the table's upper end
  EXPECT_NEAR(slab(mut, "semiheated"), 0.04 * 3.0, 1e-15);
  // An F-factor equal to the table's end is still inside it and gives no 2002.
  EXPECT_TRUE(run.log().empty());

  // An F-factor not above 0.001, and a column the occupancy does not have.
  EXPECT_EQ(slab(mut, "residential"), 0.0);
  EXPECT_EQ(argsOf(1059), (std::vector<std::string>{"table_5_5_5", "slab_on_grade_unheated", "res"}));
  // argsOf returns the first match, so the previous 1059 has to go before the next one is read.
  run.events.clear();
  EXPECT_EQ(slab(mut, "hotel"), 0.0);
  // An occupancy that has no column is reported with an empty column name.
  EXPECT_EQ(argsOf(1059), (std::vector<std::string>{"table_5_5_5", "slab_on_grade_unheated", ""}));
}

TEST_F(Sizing, SlabFaultsGiveNoThickness) {
  // Negative R-values are reported; an insulation without conductivity too.
  useSettings(settingsWith(R"(<table_5_5_5><slab_on_grade_unheated nonres="0.75"/></table_5_5_5>)"
                           R"(<table_a6_3><pair f="0.5" r="-1.0"/><pair f="1.0" r="-3.0"/></table_a6_3>)"));
  MUTData& mut = useMaterials(materialsWith(R"(<material name="bb_insulation"/>)"));
  EXPECT_EQ(slab(mut, "nonresidential"), 0.0);
  EXPECT_EQ(count(2003), 1);
  // The material lacks a conductivity as well, but the negative R-value ends the sizing before
  // that is looked at.
  EXPECT_EQ(count(2006), 0);

  // Starts over with a fresh run state, so the count and the settings of the first half do not
  // carry over.
  run.reset();
  useSettings(settingsWith(R"(<table_5_5_5><slab_on_grade_unheated nonres="0.75"/></table_5_5_5>)"
                           R"(<table_a6_3><pair f="0.5" r="1.0"/><pair f="1.0" r="3.0"/></table_a6_3>)"));
  MUTData& bare = useMaterials(materialsWith(R"(<material name="bb_insulation" thermal_conductivity="0.000009"/>)"));
  EXPECT_EQ(slab(bare, "nonresidential"), 0.0);
  // A conductivity that is present but as small as 0.000009 counts as none.
  EXPECT_EQ(argsOf(2006), std::vector<std::string>{"slab_on_grade_unheated"});
}

TEST_F(Sizing, SlabSizingTakesTheSettingsAndTableItIsGiven) {
  // Built in code, with no settings file read: the run state holds none.
  MUTData& mut = useMaterials(materialsWith(R"(<material name="bb_insulation" thermal_conductivity="0.04"/>)"));
  // Requirements are held as text, as a settings file would supply them. The residential 0.5 falls
  // on the lower end of the slab table and the nonresidential 0.75 halfway through it.
  ClimateTable table{"table_5_5_5", {{"slab_on_grade_unheated", {{"nonres", "0.75"}, {"res", "0.5"}}}}, {}, {}};
  struct Case {
    std::vector<FFactorPair> pairs;
    const char* occupancy;
    double thickness;
  };
  // The third case keeps the F-factors and doubles the R-values, 2.0 and 6.0 in place of 1.0 and
  // 3.0, so halfway gives R 4.0. A result kept from an earlier table would show here.
  const Case cases[] = {
      {{{0.5, 1.0}, {1.0, 3.0}}, "nonresidential", 0.04 * 2.0},
      {{{0.5, 1.0}, {1.0, 3.0}}, "residential", 0.04 * 1.0},
      {{{0.5, 2.0}, {1.0, 6.0}}, "nonresidential", 0.04 * 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.occupancy);
    // A new object for each case, so the table passed in is the only one the sizing can use.
    Settings settings;
    settings.slabTable = SlabTable{c.pairs, 0};
    EXPECT_NEAR(slabInsulationThickness(settings, table, mut, c.occupancy, run.events), c.thickness, 1e-15);
  }
  EXPECT_TRUE(run.log().empty());
  // The run's own settings still hold no slab table: the results came from the arguments, and
  // nothing was stored in the run.
  EXPECT_FALSE(run.job.settings.slabTable);
}

// Templates placed in a material file, sized against a table of zone 5 whose
// rows all ask for U 0.5 (nonresidential).
class TemplateSizing : public Sizing {
 protected:
  // The residential column exists for the below-grade wall alone. Its U 2.0 asks for R 0.5, and
  // the other rows serve as examples of a missing column.
  const std::string settings = settingsWith(
      R"(<table_5_5_5><walls_below_grade nonres="0.5" res="2.0"/><walls_steel_framed nonres="0.5"/>)"
      R"(<roofs_ins_above_deck nonres="0.5"/><floors_steel_joist nonres="0.5"/></table_5_5_5>)");
  // Read by size() at each call, so a test can change it to a zone that has no table.
  std::string zone = "zone5";

  // Tests that call sized() directly, without size(), need the settings in place already.
  void SetUp() override {
    Sizing::SetUp();
    useSettings(settings);
  }
  // Puts the template into the material file itself and sizes it there. The log afterwards belongs
  // to this call alone, which the tests rely on when they expect it to be empty or to hold one
  // event. An empty insulation argument writes an empty conductivity.
  double size(const std::string& name, const std::string& layers, const std::string& occupancy = "nonresidential",
              const std::string& insulation = "0.04") {
    // A fresh run for every template, with the settings read again.
    run.reset();
    useSettings(settings, zone);
    MUTData& mut = useMaterials(materialsWith(
        R"(<material name="bb_insulation" thermal_conductivity=")" + insulation +
            R"("/><material name="concrete" thermal_conductivity="2.0"/>)",
        "<wall name=\"" + name + "\"><layers>" + layers + "</layers></wall>"));
    return sized(partNamed(mut, name), mut, occupancy);
  }
};

TEST_F(TemplateSizing, ThicknessSuppliesTheMissingResistance) {
  struct Case {
    const char* name;
    double surfaces;  // exterior plus interior surface resistance of the class
  };
  // Concrete 0.2 m at k 2.0: R 0.1; the requirement U 0.5: R 2.0.
  for (Case c : {Case{"walls_below_grade", 0.0}, Case{"walls_steel_framed", 0.04 + 0.13},
                 Case{"roofs_ins_above_deck", 0.04 + 0.1}, Case{"floors_steel_joist", 0.04 + 0.17}}) {
    SCOPED_TRACE(c.name);
    double t = size(c.name, R"(<layer material="concrete" thickness="0.2"/><layer material="bb_insulation"/>)");
    // The below-grade wall has no surface resistances: 0.04 * (2.0 - 0.1) = 0.076. For the
    // steel-framed wall they add 0.17, which leaves 0.04 * 1.73 = 0.0692.
    EXPECT_NEAR(t, 0.04 * (2.0 - 0.1 - c.surfaces), 1e-15);
    // Works back from the thickness to the U-factor, so the result is also checked against the
    // requirement itself. For the below-grade wall: 1 / (0.1 + 1.9) = 0.5.
    EXPECT_NEAR(1 / (0.1 + c.surfaces + t / 0.04), 0.5, 0.5e-9);
    EXPECT_TRUE(run.log().empty());
  }
}

// These walls have no insulation layer at all, so what is tested is the comparison of the layer
// sum with the required R 2.0. Concrete at k 2.0 makes the resistance half the thickness.
TEST_F(TemplateSizing, RequirementAlreadyMetGivesNoInsulation) {
  // Exactly met, and a surplus inside the tolerance: nothing reported.
  EXPECT_EQ(size("walls_below_grade", R"(<layer material="concrete" thickness="4.0"/>)"), 0.0);
  // 4.0018 / 2.0 is R 2.0009, which exceeds the requirement by 0.0009 and stays under the
  // tolerance of 0.001.
  EXPECT_EQ(size("walls_below_grade", R"(<layer material="concrete" thickness="4.0018"/>)"), 0.0);
  EXPECT_TRUE(run.log().empty());
  // A missing resistance inside the tolerance needs no insulation either.
  EXPECT_EQ(size("walls_below_grade", R"(<layer material="concrete" thickness="3.9982"/>)"), 0.0);
  // 3.9982 / 2.0 is R 1.9991, so 0.0009 is missing.
  EXPECT_TRUE(run.log().empty());

  EXPECT_EQ(size("walls_below_grade", R"(<layer material="concrete" thickness="5"/>)"), 0.0);
  // The arguments are the template, the resistance it has and the one it needs: 5 / 2.0 = 2.5
  // against 2.
  EXPECT_EQ(argsOf(2015), (std::vector<std::string>{"walls_below_grade", "2.5", "2"}));
  // The surface resistances count towards the layer sum.
  EXPECT_EQ(size("walls_steel_framed", R"(<layer material="concrete" thickness="3.8"/>)"), 0.0);
  // 3.8 / 2.0 gives 1.9, short of the requirement by itself; with the wall's 0.17 the sum is 2.07.
  EXPECT_EQ(argsOf(2015), (std::vector<std::string>{"walls_steel_framed", "2.07", "2"}));
}

TEST_F(TemplateSizing, FaultsAreReportedAndGiveNoThickness) {
  struct Case {
    const char* name;
    const char* occupancy;
    const char* insulation;
    int code;
    std::vector<std::string> args;
  };
  // In order: a row without the residential column, a template without a row, an empty occupancy,
  // an insulation with an empty conductivity, and one whose conductivity is too small to use.
  const Case cases[] = {
      {"floors_steel_joist", "residential", "0.04", 1059, {"table_5_5_5", "floors_steel_joist", "res"}},
      {"walls_curtain", "nonresidential", "0.04", 1059, {"table_5_5_5", "walls_curtain", "nonres"}},
      {"walls_below_grade", "", "0.04", 1059, {"table_5_5_5", "walls_below_grade", ""}},
      {"walls_below_grade", "nonresidential", "", 2006, {"walls_below_grade"}},
      {"walls_below_grade", "nonresidential", "0.000009", 2006, {"walls_below_grade"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.occupancy + " k " + c.insulation);
    EXPECT_EQ(size(c.name, R"(<layer material="bb_insulation"/>)", c.occupancy, c.insulation), 0.0);
    // Has to stop here if it fails, since the next lines read the first entry. Exactly one event
    // also shows that the sizing ends at the first fault.
    ASSERT_EQ(run.log().size(), 1u);
    EXPECT_EQ(run.log()[0].code, c.code);
    EXPECT_EQ(run.log()[0].args, c.args);
  }
  // No climate table for the zone: the table name is empty.
  zone = "zone9";
  EXPECT_EQ(size("walls_below_grade", R"(<layer material="bb_insulation"/>)"), 0.0);
  EXPECT_EQ(argsOf(1059), (std::vector<std::string>{"", "walls_below_grade", "nonres"}));
}

// The foam has conductivity 0 in the first file and is missing from the second; the brick is
// missing from both. Either way the layer counts as unusable and gets the same event.
TEST_F(TemplateSizing, LayerWithoutConductivityIsReportedOncePerFileAndMaterial) {
  writeFile(dir / "a.xml", materialsWith(R"(<material name="bb_insulation" thermal_conductivity="0.04"/>)"
                                         R"(<material name="foam" thermal_conductivity="0"/>)"));
  writeFile(dir / "b.xml", materialsWith(R"(<material name="bb_insulation" thermal_conductivity="0.04"/>)"));
  int a = -1, b = -1;
  ASSERT_EQ(run.readMaterialFile((dir / "a.xml").string(), a), Status::ok);
  ASSERT_EQ(run.readMaterialFile((dir / "b.xml").string(), b), Status::ok);
  CXmlDoc templates;
  // The template lives in a document of its own, so the same element can be sized against both
  // material files.
  writeFile(dir / "t.xml", R"(<t><wall name="walls_below_grade"><layers><layer material="foam" thickness="1"/>)"
                           R"(<layer material="brick" thickness="1"/><layer material="bb_insulation"/></layers></wall></t>)");
  templates.load((dir / "t.xml").string());
  Element wall = findChild(templates.rootElement("t"), "wall");
  // Twelve sizings in all, three rounds over two files and two occupancies, and each meets two
  // unusable layers. That repetition is what puts the once-only reporting to the test.
  for (int round = 0; round < 3; ++round) {
    for (int index : {a, b}) {
      // The unusable layers add nothing: the insulation supplies all of R 2.
      EXPECT_NEAR(sized(wall, run.model.materialFiles[index], "nonresidential"), 0.08, 1e-15);
      // The residential U 2.0 asks for R 0.5, so the thickness is 0.04 * 0.5 = 0.02.
      EXPECT_NEAR(sized(wall, run.model.materialFiles[index], "residential"), 0.02, 1e-15);
    }
  }
  std::vector<std::vector<std::string>> reported;
  for (const LogEvent& e : run.log()) {
    EXPECT_EQ(e.code, 2014);
    reported.push_back(e.args);
  }
  const std::string pa = (dir / "a.xml").string(), pb = (dir / "b.xml").string();
  // Four events from 24 encounters. Each file reports for itself, even where the material name is
  // the same, and the order is that of the first round.
  EXPECT_EQ(reported, (std::vector<std::vector<std::string>>{{pa, "foam"}, {pa, "brick"}, {pb, "foam"}, {pb, "brick"}}));
}

TEST_F(Sizing, ANeededLayerStaysHoweverThinAndOnlyANeedlessOneIsDropped) {
  // No other layer: the thickness is the conductivity over the U-factor. A
  // missing resistance of at most 0.001 m2K/W counts as none.
  struct Case {
    const char* conductivity;
    const char* uFactor;
    const char* thickness;  // empty: the layer is dropped
  };
  const Case cases[] = {
      {"0.001", "1", "0.001"},
      {"0.000999", "1", "0.000999"},       // thinner than a millimetre
      {"0.035", "500", "7e-05"},           // 0.002 m2K/W missing
      {"0.035", "1000", ""},               // 0.001 m2K/W: within the tolerance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.conductivity) + " " + c.uFactor);
    run.reset();
    // The settings carry their own template with a nominal thickness of 0.05, and the whole pass
    // is run, so the thickness checked is the one written into the copy.
    useSettings(settingsWith(std::string(R"(<table_5_5_5><walls_below_grade nonres=")") + c.uFactor +
                             R"("/></table_5_5_5><part_templates><materials><material name="bb_insulation" thermal_conductivity=")" +
                             c.conductivity +
                             R"("/></materials><building_parts><wall name="walls_below_grade"><layers>)"
                             R"(<layer material="bb_insulation" thickness="0.05"/></layers></wall></building_parts>)"
                             R"(</part_templates>)"));
    // The file starts without materials; the conductivity reaches it through the template
    // materials that the pass adds.
    MUTData& mut = useMaterials(materialsWith(""));
    mut.occupancies.insert("nonresidential");
    EXPECT_EQ(run.applyBaselineConstructions(), Status::ok);
    Element copy = partNamed(mut, "walls_below_grade_nr");
    ASSERT_TRUE(copy);
    Element layer = insulationLayer(copy);
    // An empty expected text marks the case in which the layer has to be gone.
    if (*c.thickness) {
      ASSERT_TRUE(layer);
      // Compared as text, so a small value must not be rounded away: 1 / 500 is R 0.002, times
      // 0.035 gives 7e-05.
      EXPECT_EQ(getAttribute(layer, "thickness"), c.thickness);
    } else {
      EXPECT_FALSE(layer);
      // Dropping the only layer leaves the empty list in place.
      EXPECT_TRUE(findChild(copy, "layers"));
    }
    // Neither a very thin layer nor a dropped one is worth an event.
    EXPECT_TRUE(run.log().empty());
  }
}

// The real ASHRAE 90.1 requirements in SI: every template of every climate
// zone (every table of the file) and occupancy, checked from the written
// layers alone: each U, C or F-factor is the table's to four significant
// digits, or the bare template is already better than the table (listed in
// better). Counts how often the insulation was sized and dropped.
void checkTemplatesOfEveryClimateZone(Sizing& test, const fs::path& settingsFile, int& insulated,
                                      int& uninsulated, std::vector<std::string>& better) {
  // The settings file is read a second time as plain XML, so the requirements and conductivities
  // used for checking do not pass through the code under test.
  CXmlDoc reference;
  reference.load(settingsFile.string());
  Element root = reference.rootElement("qorbbsettings");
  ASSERT_TRUE(root);
  Element defaults = findChild(root, "defaults");
  auto number = [](Element e, const char* name) { return parseNumber(getAttribute(e, name)); };
  // The slab has no entry because it is checked through the F-factor table and leaves the loop
  // before the lookup. Any other new template needs an entry here, or at() throws.
  std::map<std::string, double> surfaces = {
      {"walls_steel_framed", number(defaults, "wall_ext_res") + number(defaults, "wall_int_res")},
      {"roofs_ins_above_deck", number(defaults, "roof_ext_res") + number(defaults, "roof_int_res")},
      {"floors_steel_joist", number(defaults, "floor_ext_res") + number(defaults, "floor_int_res")},
      {"walls_below_grade", 0.0},
  };
  Element ashrae = findChild(root, "ashrae_90_1");
  std::map<std::string, double> conductivity;
  for (Element m = findChild(findChild(findChild(ashrae, "part_templates"), "materials"), "material"); m;
       m = findNextSibling(m, "material")) {
    conductivity[getAttribute(m, "name")] = number(m, "thermal_conductivity");
  }
  const double kInsulation = conductivity.at("bb_insulation");
  std::vector<std::pair<double, double>> slabTable;
  for (Element p = findChild(findChild(ashrae, "table_a6_3"), "pair"); p; p = findNextSibling(p, "pair")) {
    slabTable.emplace_back(number(p, "f"), number(p, "r"));
  }
  // The interpolation below walks up the F-factors and needs them in ascending order, whatever the
  // order in the file.
  std::sort(slabTable.begin(), slabTable.end());
  // The expected R-value, clamped to the table's ends and linear between neighbours. With R 1.761
  // at F 0.935 and R 0.881 at F 1.004, an F-factor of 0.9695, halfway, gives 1.321.
  auto slabR = [&](double f) {
    if (f <= slabTable.front().first) return slabTable.front().second;
    if (f >= slabTable.back().first) return slabTable.back().second;
    for (std::size_t i = 1; i < slabTable.size(); ++i) {
      auto [f0, r0] = slabTable[i - 1];
      auto [f1, r1] = slabTable[i];
      if (f <= f1) return r0 + (r1 - r0) * (f - f0) / (f1 - f0);
    }
    return 0.0;
  };
  const std::pair<const char*, const char*> occupancies[] = {
      {"nonresidential", "nonres"}, {"residential", "res"}, {"semiheated", "semih"}};
  // Must agree with the name extensions in the settings files, as the copies are looked up by
  // these names.
  const std::map<std::string, std::string> ext = {
      {"nonresidential", "_nr"}, {"residential", "_res"}, {"semiheated", "_sh"}};

  int tables = 0;
  for (Element table = firstChildElement(ashrae); table; table = nextSiblingElement(table)) {
    const std::string tableName = elementName(table);
    // A search that may match at position 0 alone, so this is a test for the prefix; other
    // children of the element are passed over.
    if (tableName.rfind("table_5_5_", 0) != 0) continue;
    // The prefix is ten characters long, so table_5_5_5 gives zone5.
    const std::string zone = "zone" + tableName.substr(10);
    // Ties the zone name derived here to the program's own mapping, so that the run below uses the
    // very table being checked.
    ASSERT_EQ(climateTableName(zone), tableName);
    ++tables;
    // The reset comes before the settings are read, because it clears the run state they are read
    // into.
    test.run.reset();
    test.useSettingsFile(settingsFile, zone);
    MUTData& mut = test.useMaterials(materialsWith(""), zone + ".xml");
    for (auto [occupancy, column] : occupancies) mut.occupancies.insert(occupancy);
    EXPECT_EQ(test.run.applyBaselineConstructions(), Status::ok);

    for (Element tmpl = findChild(findChild(findChild(ashrae, "part_templates"), "building_parts"), "wall"); tmpl;
         tmpl = findNextSibling(tmpl, "wall")) {
      const std::string name = getAttribute(tmpl, "name");
      for (auto [occupancy, column] : occupancies) {
        SCOPED_TRACE(settingsFile.filename().string() + " " + zone + " " + name + " " + occupancy);
        const double requirement = number(findChild(table, name), column);
        // Guards the division and the relative tolerances below, and catches a requirement that
        // was not found.
        ASSERT_GT(requirement, 0.0);
        Element copy = partNamed(mut, name + ext.at(occupancy));
        ASSERT_TRUE(copy);
        Element layer = insulationLayer(copy);
        // A dropped layer counts as thickness 0, so the same formula serves both cases.
        const double t = layer ? number(layer, "thickness") : 0.0;
        if (layer) ++insulated; else ++uninsulated;

        // A slab's requirement is an F-factor, which does not follow from a sum of layers. The
        // thickness is therefore compared with the conductivity times the table's R-value, and a
        // missing layer is right only up to R 0.001.
        if (name == "slab_on_grade_unheated") {
          const double r = slabR(requirement);
          if (r > 0.001) {
            ASSERT_TRUE(layer);
            EXPECT_NEAR(t, kInsulation * r, 1e-12);
          } else {
            EXPECT_FALSE(layer);
          }
          continue;
        }
        double others = surfaces.at(name);
        // Adds up the layers other than the insulation. If that layer was dropped, the comparison
        // with null excludes nothing and every layer counts.
        for (Element l = findChild(findChild(copy, "layers"), "layer"); l; l = findNextSibling(l, "layer")) {
          if (l != layer) others += number(l, "thickness") / conductivity.at(getAttribute(l, "material"));
        }
        const double u = 1 / (others + t / kInsulation);
        if (layer) {
          // The tolerance is relative; for a requirement of 0.5 it is 0.000025.
          EXPECT_NEAR(u, requirement, requirement * 5e-5);
        } else if (std::fabs(u - requirement) >= requirement * 5e-5) {
          // Dropped only where no insulation is needed.
          EXPECT_LT(u, requirement);
          // Records the zone with the name of the copy, for example "zone0
          // roofs_ins_above_deck_sh", in the order in which the tables stand in the file.
          better.push_back(zone + " " + name + ext.at(occupancy));
        }
      }
    }
  }
  // Keeps the check from passing because few or no tables were found.
  EXPECT_GE(tables, 8) << settingsFile;
}

TEST_F(Sizing, TemplatesMeetTheAshraeRequirementOfEveryClimateZone) {
  for (const fs::path file : {fixturePath("settings/ashrae-90.1-2007-si.xml"),
                              dataPath("settings/settings-90.1-2007-si.xml"),
                              dataPath("settings/settings-90.1-2010-si.xml"),
                              dataPath("settings/settings-90.1-2019-si.xml"),
                              dataPath("settings/settings-90.1-2022-si.xml")}) {
    // Counted afresh for each file, so one file cannot make up for another.
    int insulated = 0, uninsulated = 0;
    std::vector<std::string> better;
    checkTemplatesOfEveryClimateZone(*this, file, insulated, uninsulated, better);
    // Both paths were taken in the tables.
    EXPECT_GT(insulated, 40) << file;
    // Dropped layers must occur as well, or that branch of the check would go untested for the
    // file.
    EXPECT_GT(uninsulated, 10) << file;
    // The one row that the templates cannot meet: the semiheated roof of the
    // stable baseline's zones 0 and 1 asks for less than the bare roof gives.
    const bool stableBaseline = file.filename().string().find("-2019-") != std::string::npos ||
                                file.filename().string().find("-2022-") != std::string::npos;
    const std::vector<std::string> expected =
        stableBaseline ? std::vector<std::string>{"zone0 roofs_ins_above_deck_sh", "zone1 roofs_ins_above_deck_sh"}
                       : std::vector<std::string>{};
    // Compares the full list in order, so a further template that beats its requirement fails as
    // much as a missing one.
    EXPECT_EQ(better, expected) << file;
  }
}

TEST_F(Sizing, ExampleOfficeFiguresOfZonesFiveAndSix) {
  // The bundled example's figures, worked by hand to the millimetre.
  struct Case {
    const char* zone;
    const char* part;
    double thickness;  // 0: the layer is dropped
  };
  const Case cases[] = {
      {"zone5", "roofs_ins_above_deck_nr", 0.122}, {"zone5", "roofs_ins_above_deck_sh", 0.046},
      {"zone5", "walls_steel_framed_nr", 0.085},   {"zone5", "walls_steel_framed_sh", 0.039},
      {"zone5", "walls_below_grade_nr", 0.047},    {"zone5", "walls_below_grade_sh", 0.0006},
      {"zone5", "floors_steel_joist_nr", 0.153},   {"zone5", "slab_on_grade_unheated_nr", 0},
      {"zone5", "slab_on_grade_unheated_sh", 0},   {"zone6", "slab_on_grade_unheated_nr", 0.062},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.part);
    run.reset();
    useSettingsFile(fixturePath("settings/ashrae-90.1-2007-si.xml"), c.zone);
    MUTData& mut = useMaterials(materialsWith(""));
    // Replaces the set of occupancies with the two that the cases name, so each part has its copy.
    mut.occupancies = {"nonresidential", "semiheated"};
    ASSERT_EQ(run.applyBaselineConstructions(), Status::ok);
    Element layer = insulationLayer(partNamed(mut, c.part));
    if (c.thickness == 0) {
      EXPECT_FALSE(layer);
    } else {
      // Needed for the thinnest case: 0.0006 is hardly more than the tolerance, so the presence of
      // the layer has to be checked separately.
      ASSERT_TRUE(layer);
      // Half a millimetre, to match figures worked to the millimetre.
      EXPECT_NEAR(parseNumber(getAttribute(layer, "thickness")), c.thickness, 0.0005);
    }
  }
}

}  // namespace
}  // namespace qorbb::test
