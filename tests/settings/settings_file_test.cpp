// Reading the settings file and composing baseline part names from its
// part-name extensions.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/test_run.h"
#include "support/test_support.h"

namespace qorbb {
namespace {

using test::TempDir;
using test::TestRun;

// The run made fresh, having read the given settings text.
Status readSettingsText(TestRun& run, const TempDir& dir, const std::string& text) {
  // The reset comes before the path is set, so that nothing of an earlier call, neither its events
  // nor its settings, shows in the checks after this one. A test can therefore send many texts
  // through one run and one folder.
  run.reset();
  std::string path = (dir / "settings.xml").string();
  // Each call writes over the same settings.xml, so a folder serves one text at a time.
  test::writeFile(path, text);
  run.job.settingsPath = path;
  return run.readSettings();
}

// The attributes go in as raw XML, quotes included. The version is the one the reader accepts, so
// a text built here brings up no 2010 event and what remains in the log comes from the defaults.
std::string withDefaults(const std::string& attributes) {
  return "<qorbbsettings><version value=\"2\"/><defaults " + attributes + "/></qorbbsettings>";
}

// Valid values that also sit on the limits: 0.001 and 100 for a resistance, 100 for the
// absorptance. A range check that turned exclusive at one of these ends would make the "limits
// accepted" case report an event.
const char* const allValid =
    "wall_ext_res=\"0.04\" wall_int_res=\"0.13\" roof_ext_res=\"0.001\" roof_int_res=\"100\" "
    "floor_int_res=\"0.17\" floor_ext_res=\"0.04\" roof_solar_abs=\"100\"";

// Both ways of having no readable document end alike: the read fails and logs one 1008 with the
// path as its argument.
TEST(Settings, MissingOrMalformedFileFailsWith1008) {
  TempDir dir;
  TestRun run;
  run.job.settingsPath = (dir / "absent.xml").string();
  EXPECT_EQ(run.readSettings(), Status::failed);
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1008, {(dir / "absent.xml").string()}}}));

  // The root element is not closed, so the text is not well-formed XML. The log holds just this
  // event because the helper resets the run and drops the one for absent.xml.
  EXPECT_EQ(readSettingsText(run, dir, "<qorbbsettings>"), Status::failed);
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1008, {(dir / "settings.xml").string()}}}));
}

// Every attribute gets a different value, so two fields filled from each other's attributes would
// show here.
TEST(Settings, ReadsTheSurfaceResistancesInOrder) {
  TempDir dir;
  TestRun run;
  ASSERT_EQ(readSettingsText(run, dir, withDefaults(
                                         "wall_ext_res=\"1\" wall_int_res=\"2\" roof_ext_res=\"3\" roof_int_res=\"4\" "
                                         "floor_int_res=\"5\" floor_ext_res=\"6.5\" roof_solar_abs=\"70\"")), Status::ok);
  const Settings& s = run.job.settings;
  EXPECT_EQ(s.surfaces.wallExt, 1);
  EXPECT_EQ(s.surfaces.wallInt, 2);
  EXPECT_EQ(s.surfaces.roofExt, 3);
  EXPECT_EQ(s.surfaces.roofInt, 4);
  EXPECT_EQ(s.surfaces.floorInt, 5);
  EXPECT_EQ(s.surfaces.floorExt, 6.5);
  // The absorptance is kept as the text of the attribute, unlike the resistances, which are
  // numbers.
  EXPECT_EQ(s.roofSolarAbsorptance, "70");
  EXPECT_TRUE(run.log().empty());
}

// A bad value is reported but does not fail the read: each case expects Status::ok. Resistances
// give 2018 with the attribute's name, the absorptance gives 2019 without arguments, and a version
// text other than "2", even "2.0", gives 2010 with the expected version.
TEST(Settings, ReportsEachDefaultOutOfRange) {
  TempDir dir;
  TestRun run;
  struct Case {
    const char* name;
    std::string text;
    // Compared as a whole, so order and number count. In "just outside", 0.00099 is below 0.001,
    // 100.001 is above 100, -1 is negative and abc is no number; the two roof resistances pass,
    // which leaves four 2018 events in attribute order and then the 2019 for 100.5. Under another
    // root nothing is found, so the version, six resistances and the absorptance make eight
    // events.
    std::vector<LogEvent> events;
  } cases[] = {
      {"limits accepted", withDefaults(allValid), {}},
      {"version 2.0", "<qorbbsettings><version value=\"2.0\"/><defaults " + std::string(allValid) + "/></qorbbsettings>",
       {{2010, {"2"}}}},
      {"no version", "<qorbbsettings><defaults " + std::string(allValid) + "/></qorbbsettings>", {{2010, {"2"}}}},
      {"floor_ext_res missing",
       withDefaults("wall_ext_res=\"0.04\" wall_int_res=\"0.13\" roof_ext_res=\"0.04\" roof_int_res=\"0.1\" "
                    "floor_int_res=\"0.17\" roof_solar_abs=\"70\""),
       {{2018, {"floor_ext_res"}}}},
      {"just outside",
       withDefaults("wall_ext_res=\"0.00099\" wall_int_res=\"100.001\" roof_ext_res=\"0.04\" roof_int_res=\"0.1\" "
                    "floor_int_res=\"-1\" floor_ext_res=\"abc\" roof_solar_abs=\"100.5\""),
       {{2018, {"wall_ext_res"}}, {2018, {"wall_int_res"}}, {2018, {"floor_int_res"}}, {2018, {"floor_ext_res"}},
        {2019, {}}}},
      {"absorptance zero",
       withDefaults("wall_ext_res=\"0.04\" wall_int_res=\"0.13\" roof_ext_res=\"0.04\" roof_int_res=\"0.1\" "
                    "floor_int_res=\"0.17\" floor_ext_res=\"0.04\" roof_solar_abs=\"0\""),
       {{2019, {}}}},
      {"absorptance empty",
       withDefaults("wall_ext_res=\"0.04\" wall_int_res=\"0.13\" roof_ext_res=\"0.04\" roof_int_res=\"0.1\" "
                    "floor_int_res=\"0.17\" floor_ext_res=\"0.04\" roof_solar_abs=\"\""),
       {{2019, {}}}},
      {"another root", "<settings><version value=\"2\"/><defaults " + std::string(allValid) + "/></settings>",
       {{2010, {"2"}},
        {2018, {"wall_ext_res"}},
        {2018, {"wall_int_res"}},
        {2018, {"roof_ext_res"}},
        {2018, {"roof_int_res"}},
        {2018, {"floor_int_res"}},
        {2018, {"floor_ext_res"}},
        {2019, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readSettingsText(run, dir, c.text), Status::ok);
    EXPECT_EQ(run.log(), c.events);
  }
}

// Calls the reader directly instead of through the run: the result is a value of its own, and the
// run lends nothing but its event list.
TEST(Settings, ReadingAFileGivesItsValuesAndLeavesTheRunAlone) {
  TempDir dir;
  TestRun run;
  const std::string path = (dir / "settings.xml").string();
  test::writeFile(path, "<qorbbsettings><version value=\"2\"/><defaults wall_ext_res=\"0.5\" roof_solar_abs=\"70\"/>"
                        "<partnameextensions><semiheated ext=\"_sh\"/></partnameextensions>"
                        "<ashrae_90_1><table_a6_3><pair f=\"0.5\" r=\"1\"/><pair f=\"\"/></table_a6_3>"
                        "<part_templates><building_parts><wall name=\"w1\"/><window name=\"x\"/><wall name=\"w2\"/>"
                        "</building_parts></part_templates></ashrae_90_1></qorbbsettings>");
  std::optional<SettingsFile> file = readSettingsFile(path, run.events);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->document.rootElement("qorbbsettings"));
  EXPECT_EQ(file->settings.surfaces.wallExt, 0.5);
  EXPECT_EQ(file->settings.extensions, (PartNameExtensions{{"semiheated", "_sh"}}));
  ASSERT_TRUE(file->settings.slabTable);
  // The pair with an empty f and no r is counted as incomplete and kept out of the pairs.
  EXPECT_EQ(file->settings.slabTable->pairs.size(), 1u);
  EXPECT_EQ(file->settings.slabTable->incompletePairs, 1);
  // Wall names come in file order; the window between them is not taken.
  EXPECT_EQ(file->settings.partTemplateNames, (std::vector<std::string>{"w1", "w2"}));
  // The run's job still has no document and its wall resistance is still 0, although the file just
  // read gave 0.5.
  EXPECT_FALSE(run.job.settingsDocument.hasDocument());
  EXPECT_EQ(run.job.settings.surfaces.wallExt, 0);

  EXPECT_FALSE(readSettingsFile((dir / "absent.xml").string(), run.events));
  // Compares the last event alone, so this says nothing about what the first read may have logged.
  EXPECT_EQ(run.log().back(), (LogEvent{1008, {(dir / "absent.xml").string()}}));
}

TEST(Settings, ClimateTablesAreReadOnceAsTheAdaptersReadThem) {
  TempDir dir;
  TestRun run;
  const std::string path = (dir / "settings.xml").string();
  // An attribute default of the file's own declarations reads like a written
  // value; only the first table and the first row of a name count, and every
  // row with a band (also a repeated one) is a band row.
  test::writeFile(path, "<!DOCTYPE qorbbsettings [<!ATTLIST walls_below_grade res CDATA \"0.9\">]>"
                        "<qorbbsettings><version value=\"2\"/><defaults " + std::string(allValid) + "/><ashrae_90_1>"
                        "<table_5_5_4><walls_steel_framed nonres=\"0.4\" res=\"\" other=\"7\"/><!-- a note -->"
                        "<walls_below_grade nonres=\"1.2\"/><walls_steel_framed nonres=\"0.1\"/>"
                        "<fenestr_0_10 wwr_band=\"0-10\" nonres=\"2.1\" nonres_shgc=\"nan\"/>"
                        "<fenestr_x wwr_band=\"ten\"/><sky_0_2 srr_band=\"0-2\"/><fenestr_0_10 wwr_band=\"10-20\"/>"
                        "</table_5_5_4><table_5_5_4><roofs_ins_above_deck nonres=\"5\"/></table_5_5_4>"
                        "<table_9_9><walls_steel_framed nonres=\"3\"/></table_9_9></ashrae_90_1></qorbbsettings>");
  std::optional<SettingsFile> file = readSettingsFile(path, run.events);
  ASSERT_TRUE(file);
  const auto& tables = file->settings.climateTables;
  // The second table_5_5_4 adds no entry, and table_9_9 is not taken up at all.
  ASSERT_EQ(tables.size(), 1u);
  const ClimateTable& table = tables.at("table_5_5_4");
  EXPECT_EQ(table.name, "table_5_5_4");
  // Repeated rows stay in the list, and the XML comment is no row. That the first row of a name
  // wins is therefore decided in the lookup, not while reading.
  EXPECT_EQ(table.rows.size(), 7u);
  struct Case {
    const char* row;
    const char* column;
    // Empty text stands alike for an empty attribute, a missing one, a column the table does not
    // know (other, though the file writes 7) and an absent row. The roofs row is empty because it
    // stands in the second table, which is passed over.
    const char* text;
  } cases[] = {
      {"walls_steel_framed", "nonres", "0.4"}, {"walls_steel_framed", "res", ""},
      {"walls_steel_framed", "other", ""},     {"walls_below_grade", "res", "0.9"},
      {"walls_below_grade", "semih", ""},      {"fenestr_0_10", "nonres_shgc", "nan"},
      {"fenestr_0_10", "wwr_band", "0-10"},    {"roofs_ins_above_deck", "nonres", ""},
      {"absent_row", "nonres", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.column);
    EXPECT_EQ(table.value(c.row, c.column), c.text);
  }
  // The row fenestr_x is missing here because its band text "ten" gives no range. The repeated
  // name is listed twice, as names and bands run in parallel: the second entry belongs to "10-20",
  // whose low end is checked below.
  EXPECT_EQ(table.windowBands.names, (std::vector<std::string>{"fenestr_0_10", "fenestr_0_10"}));
  ASSERT_EQ(table.windowBands.bands.size(), 2u);
  EXPECT_EQ(table.windowBands.bands[1].low, 10);
  EXPECT_EQ(table.skylightBands.names, (std::vector<std::string>{"sky_0_2"}));
  EXPECT_TRUE(run.log().empty());  // a value is judged where it is used
}

// Range checks only report. The value itself stays as read, so code that uses the settings can
// meet a 250 or a text such as "-5x".
TEST(Settings, ValuesOutOfRangeAreKeptAsRead) {
  TempDir dir;
  TestRun run;
  ASSERT_EQ(readSettingsText(run, dir, "<qorbbsettings><version value=\"2\"/>"
                                     "<defaults wall_ext_res=\"250\" roof_solar_abs=\"-5x\"/>"
                                     "<defaults wall_ext_res=\"0.04\"/></qorbbsettings>"), Status::ok);
  EXPECT_EQ(run.job.settings.surfaces.wallExt, 250);  // only the first "defaults" counts
  // An attribute that is not there leaves its resistance at 0.
  EXPECT_EQ(run.job.settings.surfaces.floorExt, 0);
  EXPECT_EQ(run.job.settings.roofSolarAbsorptance, "-5x");
}

// The text has no defaults element, so reading it logs events of its own; the tests that use it
// clear the events before they ask for names.
const char* const extensions =
    "<qorbbsettings><version value=\"2\"/><partnameextensions>"
    "<!-- occupancies -->"
    "<nonresidential ext=\"_nr\"/><semiheated ext=\"\"/>"
    "<walls_steel_framed ext=\"_wsf\"/><fenestr_nonmetal ext=\"_fnm\"/><fenestr_nonmetal ext=\"_second\"/>"
    "</partnameextensions></qorbbsettings>";

TEST(Settings, PartNamesJoinTheExtensions) {
  TempDir dir;
  TestRun run;
  ASSERT_EQ(readSettingsText(run, dir, extensions), Status::ok);
  run.events.clear();
  EXPECT_EQ(partNameExtension(run.job.settings, "nonresidential", run.events), "_nr");
  EXPECT_EQ(partNameExtension(run.job.settings, "fenestr_nonmetal", run.events), "_fnm");  // the first element of a name
  // The occupancy is passed before the construction but joined after it: win, then _fnm, then _nr.
  EXPECT_EQ(extendPartName(run.job.settings, "win", "nonresidential", "fenestr_nonmetal", run.events), "win_fnm_nr");
  // A class contributes its element name as it stands, not its extension: the result begins with
  // walls_steel_framed, not _wsf.
  EXPECT_EQ(classPartName(run.job.settings, 2, "nonresidential", run.events), "walls_steel_framed_nr");
  EXPECT_TRUE(run.log().empty());
}

// Where no extension is found, or an empty one as for semiheated, the key itself is joined on
// without a separator. A missing occupancy reports 2016 and a missing construction 2017; if both
// are missing, the occupancy is reported first.
TEST(Settings, MissingExtensionsStandForThemselves) {
  TempDir dir;
  TestRun run;
  ASSERT_EQ(readSettingsText(run, dir, extensions), Status::ok);
  run.events.clear();
  struct Case {
    // Kept as a function so that the name is composed inside the loop, after the events are
    // cleared. Class numbers 0 and 12 have no name, which leaves the bare occupancy extension and
    // no event.
    std::function<std::string()> compose;
    std::string name;
    std::vector<LogEvent> events;
  } cases[] = {
      {[&] { return partNameExtension(run.job.settings, "residential", run.events); }, "residential", {{2016, {"residential"}}}},
      {[&] { return partNameExtension(run.job.settings, "semiheated", run.events); }, "semiheated", {{2016, {"semiheated"}}}},
      {[&] { return extendPartName(run.job.settings, "win", "nonresidential", "fenestr_metal_other", run.events); }, "winfenestr_metal_other_nr",
       {{2017, {"fenestr_metal_other"}}}},
      {[&] { return extendPartName(run.job.settings, "win", "semiheated", "fenestr_nonmetal", run.events); }, "win_fnmsemiheated",
       {{2016, {"semiheated"}}}},
      {[&] { return extendPartName(run.job.settings, "win", "residential", "mfother", run.events); }, "winmfotherresidential",
       {{2016, {"residential"}}, {2017, {"mfother"}}}},
      {[&] { return classPartName(run.job.settings, 0, "nonresidential", run.events); }, "_nr", {}},
      {[&] { return classPartName(run.job.settings, 12, "nonresidential", run.events); }, "_nr", {}},
      {[&] { return classPartName(run.job.settings, 2, "residential", run.events); }, "walls_steel_framedresidential", {{2016, {"residential"}}}},
  };
  for (const Case& c : cases) {
    // Every request reports again: ask twice.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(c.name);
      // Without this, the second round would find the events of both rounds in the log.
      run.events.clear();
      EXPECT_EQ(c.compose(), c.name);
      EXPECT_EQ(run.log(), c.events);
    }
  }
}

// The extension is in the file, but under another root element. The read still succeeds, and the
// lookup then behaves as if the element were absent.
TEST(Settings, NoExtensionsWithoutASettingsDocument) {
  TempDir dir;
  TestRun run;
  ASSERT_EQ(readSettingsText(run, dir,
                             "<other><partnameextensions><nonresidential ext=\"_nr\"/></partnameextensions></other>"),
            Status::ok);
  run.events.clear();
  EXPECT_EQ(partNameExtension(run.job.settings, "nonresidential", run.events), "nonresidential");
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{2016, {"nonresidential"}}}));
}

}  // namespace
}  // namespace qorbb
