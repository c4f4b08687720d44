// The baseline construction pass: template materials, sized opaque template
// copies per occupancy and window copies, as a whole run writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "materials/materials.h"
#include "run/entry.h"
#include "run/events.h"
#include "support/test_run.h"
#include "settings/settings_file.h"
#include "support/test_support.h"
#include "xml/number.h"

namespace qorbb::test {
namespace {

// Replaces the first occurrence and throws when the text is absent, so a changed fixture fails the
// test instead of letting it run on settings that were not edited. Text that occurs more than once
// needs enough context in "from" to pick the intended place.
std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
  std::string::size_type at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("fixture lacks " + from);
  return text.replace(at, from.size(), to);
}

// Lists the names directly in the folder, without descending. A set makes the comparison
// independent of the order in which the directory iterator returns them.
std::set<std::string> filesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Names of the children of "mutdata"/<list> in document order.
std::vector<std::string> namesIn(const CXmlDoc& doc, const char* list) {
  std::vector<std::string> names;
  for (Element e = firstChildElement(findChild(doc.rootElement("mutdata"), list)); e; e = nextSiblingElement(e)) {
    names.push_back(getAttribute(e, "name"));
  }
  return names;
}

// The first child of the list with that name, or null when there is none; callers assert on the
// result before reading attributes from it.
Element childNamed(const CXmlDoc& doc, const char* list, const std::string& name) {
  for (Element e = firstChildElement(findChild(doc.rootElement("mutdata"), list)); e; e = nextSiblingElement(e)) {
    if (getAttribute(e, "name") == name) return e;
  }
  return nullptr;
}

// Finds the layer by its material name rather than its position, because the templates place it
// differently. Null means that the part has no such layer, which is how the tests recognise
// insulation that was dropped.
Element insulationLayer(Element part) {
  for (Element l = findChild(findChild(part, "layers"), "layer"); l; l = findNextSibling(l, "layer")) {
    if (getAttribute(l, "material") == "bb_insulation") return l;
  }
  return nullptr;
}

// A number written as infinity or not-a-number, in any spelling.
bool hasNonFiniteNumber(const std::string& text) {
  // Compiled once and kept, since the check runs over many files. The closing quote belongs to the
  // pattern, so the whole attribute value has to be the word: ="-INF" and ="nan(1)" match, ="info"
  // does not. The pattern itself contains a parenthesis followed by a quote, hence the raw
  // string's own delimiter.
  static const std::regex nonFinite(R"re(="[-+]?(inf(inity)?|nan(\([^)]*\))?)")re", std::regex::icase);
  return std::regex_search(text, nonFinite);
}

// The model of an office and a block of flats (two occupancies) sharing one
// material file, whose glass is used in two fenestration classes.
class ConstructionRun : public ::testing::Test {
 protected:
  // Leaves the settings in memory, where a test may edit them before run() writes them out. The
  // input names are taken before the run, with settings.xml added by hand because it is not on
  // disk yet; whatever else appears later is output.
  void SetUp() override {
    copyFolder(fixturePath("output/two_occupancies"), dir.path());
    settings = readFile(fixturePath("settings/ashrae-90.1-2007-si.xml"));
    inputs = filesIn(dir.path());
    inputs.insert("settings.xml");
  }
  // The job is named by a relative path, so the working directory has to be the temporary folder
  // while runJob works. Each call writes the current settings text again.
  int run() {
    writeFile(dir / "settings.xml", settings);
    ScopedCwd cwd(dir.path());
    return runJob("job.xml");
  }
  // Reads the log back from disk, so it is meaningful only after run(). The events keep the order
  // of the log, which lets tests compare whole lists.
  std::vector<LogEvent> events(int code) {
    std::vector<LogEvent> found;
    for (const LogEvent& e : readLog(dir / "log.xml")) {
      if (e.code == code) found.push_back(e);
    }
    return found;
  }
  // Checks the files the run produced, the log among them. Inputs are skipped because some tests
  // put nan or inf into settings.xml on purpose.
  void expectOnlyFiniteNumbers() {
    for (const std::string& name : filesIn(dir.path())) {
      if (!inputs.contains(name)) EXPECT_FALSE(hasNonFiniteNumber(readFile(dir / name))) << name;
    }
  }

  TempDir dir;
  // Settings text of the next run; changing it has no effect until run() writes it.
  std::string settings;
  // File names present without a run, used both to work out the expected outputs and to leave
  // inputs out of the number check.
  std::set<std::string> inputs;
};

TEST_F(ConstructionRun, TemplateAndWindowCopiesFollowTheFileInPassOrder) {
  ASSERT_EQ(run(), 0);
  // Starting from the inputs makes the comparison catch a stray output as well as a missing one.
  std::set<std::string> expectedFiles = inputs;
  expectedFiles.insert({"log.xml", "office_b.xml", "flats_b.xml", "zones_b.xml", "materials_b.xml"});
  EXPECT_EQ(filesIn(dir.path()), expectedFiles);

  CXmlDoc written;
  written.load((dir / "materials_b.xml").string());
  // The proposed wall stays because a border names it; the proposed glass
  // is replaced everywhere by its baseline copies.
  EXPECT_EQ(namesIn(written, "building_parts"),
            (std::vector<std::string>{"outer", "roofs_ins_above_deck_nr", "roofs_ins_above_deck_res",
                                      "walls_steel_framed_nr", "walls_steel_framed_res", "walls_below_grade_nr",
                                      "walls_below_grade_res", "floors_steel_joist_nr", "floors_steel_joist_res",
                                      "slab_on_grade_unheated_nr", "slab_on_grade_unheated_res", "glass_fnm_nr",
                                      "glass_fmo_nr", "glass_fnm_res", "glass_fmo_res"}));
  EXPECT_EQ(namesIn(written, "materials"),
            (std::vector<std::string>{"brick", "bb_insulation", "bb_roof_membrane", "bb_steel", "bb_fibre_cement",
                                      "bb_gypsum_board", "bb_concrete"}));

  // Zone 5 thicknesses worked by hand (bb_insulation k 0.035): the slab of
  // the offices needs none (F 1.263 is the uninsulated slab), the flats' slab
  // F 0.935 needs R 1.761.
  const std::pair<const char*, double> thickness[] = {
      {"roofs_ins_above_deck_nr", 0.1224}, {"roofs_ins_above_deck_res", 0.1224},
      {"walls_steel_framed_nr", 0.0855},   {"walls_steel_framed_res", 0.0855},
      {"walls_below_grade_nr", 0.0470},    {"walls_below_grade_res", 0.0470},
      {"floors_steel_joist_nr", 0.1532},   {"floors_steel_joist_res", 0.1532},
      {"slab_on_grade_unheated_nr", 0},    {"slab_on_grade_unheated_res", 0.0616},
  };
  // Example for the flats' slab: 0.035 times R 1.761 is 0.06164, which the table gives as 0.0616.
  for (auto [name, t] : thickness) {
    SCOPED_TRACE(name);
    Element layer = insulationLayer(childNamed(written, "building_parts", name));
    // A thickness of 0 in the table stands for a layer that is removed, not for one written with
    // thickness 0. The name list compared above already shows that the copy itself exists.
    if (t == 0) {
      EXPECT_FALSE(layer);
    } else {
      ASSERT_TRUE(layer);
      // The expected values are rounded to four decimals, so the tolerance is one unit of the last
      // one.
      EXPECT_NEAR(parseNumber(getAttribute(layer, "thickness")), t, 0.0001);
    }
  }

  const std::tuple<const char*, const char*, const char*, const char*> windows[] = {
      {"glass_fnm_nr", "1.987", "40", "32"},
      {"glass_fmo_nr", "3.123", "40", "32"},
      {"glass_fnm_res", "1.987", "40", "32"},
      {"glass_fmo_res", "3.123", "40", "32"},
  };
  // The values are compared as text, so the way the numbers are written is covered too. The
  // U-factor differs between the two fenestration classes, while both occupancies get the same
  // figures.
  for (auto [name, u, total, direct] : windows) {
    SCOPED_TRACE(name);
    Element w = childNamed(written, "building_parts", name);
    ASSERT_TRUE(w);
    EXPECT_EQ(elementName(w), "window");
    EXPECT_EQ(getAttribute(w, "u_value"), u);
    EXPECT_EQ(getAttribute(w, "solar_transmission_total"), total);
    EXPECT_EQ(getAttribute(w, "solar_transmission_direct"), direct);
    EXPECT_FALSE(hasAttributeText(w, "shading"));
  }
  expectOnlyFiniteNumbers();
}

TEST_F(ConstructionRun, TemplateWithoutInsulationLayerStopsTheRunBeforeAnyFile) {
  // The below-grade wall template comes before the slab template, whose
  // insulation layer reads the same.
  settings = replaceOnce(settings, R"(<layer material="bb_insulation" thickness="0.05"/>)", "");
  EXPECT_EQ(run(), 1);
  std::set<std::string> expectedFiles = inputs;
  expectedFiles.insert("log.xml");
  // The log is the one new file: no model or material output may be left behind by a run that
  // stops here.
  EXPECT_EQ(filesIn(dir.path()), expectedFiles);
  // The template is reported once for each of the two occupancies, so the first failure does not
  // end the pass over the templates.
  EXPECT_EQ(events(1063), (std::vector<LogEvent>{{1063, {"walls_below_grade"}}, {1063, {"walls_below_grade"}}}));
}

TEST_F(ConstructionRun, UnusableRequirementsNeverWriteInfinityOrNan) {
  // An insulation without conductivity, a slab table without usable pairs,
  // a zero U-factor and a zero F-factor.
  settings = replaceOnce(settings, R"(<material name="bb_insulation" thermal_conductivity="0.035")",
                         R"(<material name="bb_insulation" thermal_conductivity="0")");
  settings = replaceOnce(settings, R"(<pair f="1.263" r="0.000"/>)", R"(<pair f="" r="0.000"/>)");
  // Together with the pair changed above, these four leave all five pairs with one value missing.
  // The slab that still has a usable F-factor then finds nothing to interpolate between.
  for (const char* pair : {R"(<pair f="1.004" r="0.881"/>)", R"(<pair f="0.935" r="1.761"/>)",
                           R"(<pair f="0.900" r="2.642"/>)", R"(<pair f="0.883" r="3.522"/>)"}) {
    settings = replaceOnce(settings, pair, R"(<pair f="0.5" r=""/>)");
  }
  settings = replaceOnce(settings, R"(<roofs_ins_above_deck nonres="0.273" res="0.273" semih="0.676"/>)",
                         R"(<roofs_ins_above_deck nonres="0" res="0.273" semih="0.676"/>)");
  // Zone 4 has the same slab row; zone 5's is followed by the door rows.
  settings = replaceOnce(settings, R"(<slab_on_grade_unheated nonres="1.263" res="0.935" semih="1.263"/>
      <opaque_door_swinging)",
                         R"(<slab_on_grade_unheated nonres="0" res="0.935" semih="1.263"/>
      <opaque_door_swinging)");
  // Unusable requirements are reported but do not fail the run; it still has to write its outputs,
  // which are read below.
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(events(1059).size(), 2u);   // the nonresidential roof and slab
  EXPECT_EQ(events(1061).size(), 5u);   // every pair, for the one slab sized
  // One for the residential roof and two each for the other three templates: 1 + 3 * 2 = 7. The
  // nonresidential roof stops earlier at its zero U-factor, and neither slab gets as far as the
  // conductivity.
  EXPECT_EQ(events(2006).size(), 7u);   // roof (res), walls, below-grade walls and floors
  CXmlDoc written;
  written.load((dir / "materials_b.xml").string());
  // Goes over the whole list, so the proposed wall and the window copies are included; none may
  // carry an insulation layer.
  for (const std::string& name : namesIn(written, "building_parts")) {
    EXPECT_FALSE(insulationLayer(childNamed(written, "building_parts", name))) << name;
  }
  expectOnlyFiniteNumbers();
}

TEST_F(ConstructionRun, TableValuesThatAreNoFiniteNumberAreRefusedWithTheirEvent) {
  // Each value as the settings file may spell it; none of them shows up in
  // an output or the log.
  struct Case {
    const char* name;
    // Text looked up in the settings; the first occurrence is replaced, so it must be specific
    // enough to hit the intended zone.
    const char* from;
    const char* to;
    int status;
    // Must be among the events with its code; further events with that code are allowed.
    LogEvent event;
  };
  const Case cases[] = {
      {"roof U-factor nan", R"(<roofs_ins_above_deck nonres="0.273" res="0.273" semih="0.676"/>)",
       R"(<roofs_ins_above_deck nonres="nan" res="0.273" semih="0.676"/>)", 0,
       {1059, {"table_5_5_5", "roofs_ins_above_deck", "nonres"}}},
      {"roof U-factor beyond the double range",
       R"(<roofs_ins_above_deck nonres="0.273" res="0.273" semih="0.676"/>)",
       R"(<roofs_ins_above_deck nonres="0.273" res="1e999" semih="0.676"/>)", 0,
       {1059, {"table_5_5_5", "roofs_ins_above_deck", "res"}}},
      {"slab F-factor inf", R"(res="0.935" semih="1.263"/>
      <opaque_door_swinging)",
       R"(res="inf" semih="1.263"/>
      <opaque_door_swinging)",
       0, {1059, {"table_5_5_5", "slab_on_grade_unheated", "res"}}},
      {"slab table pair nan", R"(<pair f="0.935" r="1.761"/>)", R"(<pair f="0.935" r="nan"/>)", 0,
       {1061, {}}},
      {"surface resistance inf", R"(wall_ext_res="0.04")", R"(wall_ext_res="inf")", 0,
       {2018, {"wall_ext_res"}}},
  };
  // Kept unedited, so that each case starts from the fixture's settings and changes a single
  // value.
  const std::string proposed = settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the outputs of the previous case, which would otherwise be scanned again. The names
    // in inputs stay right because the same fixture is copied back.
    std::filesystem::remove_all(dir.path());
    copyFolder(fixturePath("output/two_occupancies"), dir.path());
    settings = proposed;
    settings = replaceOnce(settings, c.from, c.to);
    EXPECT_EQ(run(), c.status);
    std::vector<LogEvent> found = events(c.event.code);
    EXPECT_NE(std::find(found.begin(), found.end(), c.event), found.end());
    expectOnlyFiniteNumbers();
  }
}

// A material document that lacks the list a pass step writes into.
class BareMaterialFile : public ::testing::Test {
 protected:
  TestRun run;

  // Reads the settings straight into the run state instead of going through a job file, so a
  // single pass can be called and its log inspected in memory.
  void SetUp() override {
    run.job.settingsPath = fixturePath("settings/ashrae-90.1-2007-si.xml").string();
    ASSERT_EQ(run.readSettings(), Status::ok);
    run.job.climateZone = "zone5";
  }
  // Writes and reads a material file, then marks it as used by a nonresidential zone, so that the
  // pass has an occupancy to make copies for. Starting the index at -1 makes at() throw if reading
  // did not set it. The reference points into the run's model.
  MUTData& read(const std::string& xml) {
    writeFile(dir / "m.xml", xml);
    int index = -1;
    EXPECT_EQ(run.readMaterialFile((dir / "m.xml").string(), index), Status::ok);
    MUTData& mut = run.model.materialFiles.at(index);
    mut.occupancies.insert("nonresidential");
    return mut;
  }
  // Works on the log in memory, unlike the function of the same name in ConstructionRun, which
  // reads log.xml.
  std::vector<LogEvent> events(int code) const {
    std::vector<LogEvent> found;
    std::copy_if(run.log().begin(), run.log().end(), std::back_inserter(found),
                 [&](const LogEvent& e) { return e.code == code; });
    return found;
  }
  TempDir dir;
};

TEST_F(BareMaterialFile, WithoutMaterialsTheTemplatesFindNoConductivity) {
  MUTData& mut = read(R"(<mutdata><version value="5"/><building_parts/></mutdata>)");
  EXPECT_EQ(run.applyBaselineConstructions(), Status::ok);
  const std::string path = mut.path();
  // One event for each material, in the order in which the templates first use them. The
  // insulation is not among them; it is reported per template with 2006 below.
  EXPECT_EQ(events(2014), (std::vector<LogEvent>{{2014, {path, "bb_roof_membrane"}},
                                                 {2014, {path, "bb_steel"}},
                                                 {2014, {path, "bb_fibre_cement"}},
                                                 {2014, {path, "bb_gypsum_board"}},
                                                 {2014, {path, "bb_concrete"}}}));
  // The slab is absent because the offices' F-factor in this zone asks for no insulation, so its
  // conductivity does not matter.
  EXPECT_EQ(events(2006), (std::vector<LogEvent>{{2006, {"roofs_ins_above_deck"}},
                                                 {2006, {"walls_steel_framed"}},
                                                 {2006, {"walls_below_grade"}},
                                                 {2006, {"floors_steel_joist"}}}));
  // The pass does not create the missing list.
  EXPECT_FALSE(findChild(mut.rootElement("mutdata"), "materials"));
  std::vector<std::string> copies = namesIn(mut, "building_parts");
  // The five copies are made even though no conductivity was found; they just lack the insulation
  // layer.
  EXPECT_EQ(copies.size(), 5u);
  for (const std::string& name : copies) EXPECT_FALSE(insulationLayer(childNamed(mut, "building_parts", name))) << name;
}

TEST_F(BareMaterialFile, WithoutBuildingPartsEveryTemplateFails) {
  MUTData& mut = read(R"(<mutdata><version value="5"/><materials/></mutdata>)");
  // A border construction the file lacks: an entry without element.
  mut.parts["door"].occupancies.insert("semiheated");
  EXPECT_EQ(run.applyBaselineConstructions(), Status::failed);
  // Without a list to hold it there is no copy whose name could be read, so the template name in
  // both events is empty. Each of the five templates fails by itself.
  EXPECT_EQ(events(1059), std::vector<LogEvent>(5, LogEvent{1059, {"table_5_5_5", "", "nonres"}}));
  EXPECT_EQ(events(1063), std::vector<LogEvent>(5, LogEvent{1063, {""}}));
  // Five events of each kind and nothing more, so the entry without element logs nothing for its
  // semiheated use.
  EXPECT_EQ(run.log().size(), 10u);
  // The template materials are still added to the list that exists, although each part fails.
  EXPECT_EQ(namesIn(mut, "materials").size(), 6u);
}

}  // namespace
}  // namespace qorbb::test
