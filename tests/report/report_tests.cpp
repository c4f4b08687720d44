// The figures of the report, read back from the files of real baseline runs
// of the example office.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "report_command.h"
#include "example_run.h"
#include "report_model.h"
#include "report_render.h"
#include "xml/document.h"

namespace qorbb::test {
namespace {

using report::BaselineReport;
using report::OpaqueCheck;
using report::VariantDifference;

BaselineReport readReport(const TempDir& dir) {
  std::string error;
  std::optional<BaselineReport> r = report::readBaselineReport(dir.path(), "job.xml", error);
  EXPECT_TRUE(r) << error;
  return r ? *r : BaselineReport{};
}

std::string oneDecimal(double v) { return fmt::format("{:.1f}", v); }

std::map<std::string, OpaqueCheck> byName(const BaselineReport& r) {
  std::map<std::string, OpaqueCheck> checks;
  for (const OpaqueCheck& c : r.opaque) checks.emplace(c.name, c);
  return checks;
}

// The figures that the example's README states.
TEST(Report, ExampleAreasAndRatios) {
  TempDir dir;
  runExample(dir);
  BaselineReport r = readReport(dir);

  EXPECT_EQ(oneDecimal(r.proposed.glazing), "342.0");
  EXPECT_EQ(oneDecimal(r.proposed.grossWall()), "795.3");
  EXPECT_EQ(oneDecimal(*report::windowWallRatio(r.proposed) * 100), "43.0");
  EXPECT_NEAR(*report::windowWallRatio(r.baseline), 0.40, 1e-9);
  // The limit moves area from glazing to walls: the gross wall stays.
  EXPECT_NEAR(r.baseline.grossWall(), r.proposed.grossWall(), 1e-6);

  // Every window shrinks by one factor, so each sector's glazing shrinks by it.
  double windowFactor = 0.4 * r.proposed.grossWall() / r.proposed.glazing;
  EXPECT_EQ(fmt::format("{:.4f}", windowFactor), "0.9302");
  for (int s = 0; s < sectorCount; ++s) {
    SCOPED_TRACE(report::sectorName(s));
    EXPECT_NEAR(r.baseline.glazingBySector[s], r.proposed.glazingBySector[s] * windowFactor, 1e-6);
  }
  // The south-west corner is glass only: each office floor gets a new wall of 1.037 there.
  EXPECT_EQ(r.proposed.wallBySector[5], 0);
  EXPECT_EQ(fmt::format("{:.3f}", r.baseline.wallBySector[5] / 2), "1.037");
  // The storage's east wall is turned 20 degrees towards north: it lies in two sectors.
  EXPECT_GT(r.proposed.wallBySector[1], 0);

  EXPECT_EQ(oneDecimal(r.proposed.skylight), "52.0");
  EXPECT_EQ(oneDecimal(r.proposed.grossRoof()), "786.0");
  EXPECT_EQ(oneDecimal(*report::skylightRoofRatio(r.proposed) * 100), "6.6");
  EXPECT_NEAR(*report::skylightRoofRatio(r.baseline), 0.05, 1e-9);
  EXPECT_NEAR(r.baseline.grossRoof(), r.proposed.grossRoof(), 1e-6);
  EXPECT_EQ(fmt::format("{:.3f}", *r.skylightRowRatio), "0.071");
  EXPECT_TRUE(r.logFound);
  EXPECT_TRUE(r.events.empty());
}

TEST(Report, ExampleOpaqueConstructionsMeetTheirTable) {
  TempDir dir;
  runExample(dir);
  BaselineReport r = readReport(dir);

  struct Expected {
    const char* name;
    const char* className;
    const char* occupancy;
    const char* table;      // the zone 5 value of the settings
    const char* thickness;  // insulation, empty when the layer is removed
  };
  const Expected expected[] = {
      {"roofs_ins_above_deck_nr", "roofs_ins_above_deck", "nonresidential", "0.273", "0.122"},
      {"roofs_ins_above_deck_sh", "roofs_ins_above_deck", "semiheated", "0.676", "0.046"},
      {"walls_steel_framed_nr", "walls_steel_framed", "nonresidential", "0.363", "0.085"},
      {"walls_steel_framed_sh", "walls_steel_framed", "semiheated", "0.704", "0.039"},
      {"walls_below_grade_nr", "walls_below_grade", "nonresidential", "0.676", "0.047"},
      {"floors_steel_joist_nr", "floors_steel_joist", "nonresidential", "0.216", "0.153"},
      {"slab_on_grade_unheated_nr", "slab_on_grade_unheated", "nonresidential", "1.263", ""},
      {"slab_on_grade_unheated_sh", "slab_on_grade_unheated", "semiheated", "1.263", ""},
  };
  std::map<std::string, OpaqueCheck> checks = byName(r);
  EXPECT_EQ(checks.size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    auto it = checks.find(e.name);
    ASSERT_NE(it, checks.end());
    const OpaqueCheck& c = it->second;
    EXPECT_EQ(c.className, e.className);
    EXPECT_EQ(c.occupancy, e.occupancy);
    EXPECT_EQ(c.tableText, e.table);
    EXPECT_EQ(c.insulationThickness ? fmt::format("{:.3f}", *c.insulationThickness) : "", e.thickness);
    ASSERT_TRUE(c.computed);
    EXPECT_EQ(fmt::format("{:.4g}", *c.computed), fmt::format("{:.4g}", std::stod(e.table)));
    EXPECT_TRUE(c.matches);
    EXPECT_TRUE(c.unknownMaterials.empty());
  }
}

TEST(Report, ExampleWindowConstructions) {
  TempDir dir;
  runExample(dir);
  BaselineReport r = readReport(dir);

  struct Expected {
    const char* name;
    const char* proposed;
    const char* row;
    const char* baselineU;
    const char* shgc;  // empty: not required
    const char* total;
    const char* direct;
  };
  // Zone 5 values; semiheated rows set no SHGC, so the proposed transmission stays.
  const Expected expected[] = {
      {"curtainwall_glazing_fmc_nr", "curtainwall_glazing", "fenestr_metal_curtain", "2.555", "0.40", "40", ""},
      {"window_wc_fnm_sh", "window_wc", "fenestr_nonmetal", "6.814", "", "50", "42"},
      {"overhead_door_odn_sh", "overhead_door", "opaque_door_nonswinging", "8.233", "", "0", "0"},
      {"skylight_glass_scg25_nr", "skylight_glass", "skylight_curb_glass_2to5", "6.644", "0.39", "39", ""},
      {"skylight_dome_scp25_sh", "skylight_dome", "skylight_curb_plastic_2to5", "10.789", "", "60", "45"},
      {"rooflight_sloped_swc25_sh", "rooflight_sloped", "skylight_withoutcurb_2to5", "7.722", "", "40", "34"},
      {"internal_glazed_door_fme_sh", "internal_glazed_door", "fenestr_metal_entrance", "6.814", "", "72", "66"},
  };
  std::map<std::string, report::WindowCheck> windows;
  for (const report::WindowCheck& w : r.windows) {
    EXPECT_TRUE(w.matches) << w.name;
    windows.emplace(w.name + " in " + w.materialFile, w);
  }
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    auto it = windows.lower_bound(std::string(e.name) + " in ");
    ASSERT_NE(it, windows.end());
    ASSERT_EQ(it->first.rfind(std::string(e.name) + " in ", 0), 0u);
    const report::WindowCheck& w = it->second;
    EXPECT_EQ(w.proposedName, e.proposed);
    EXPECT_EQ(w.row, e.row);
    EXPECT_EQ(w.baselineU, e.baselineU);
    EXPECT_EQ(w.tableU, e.baselineU);
    EXPECT_EQ(w.tableShgc, e.shgc);
    EXPECT_EQ(w.baselineTotal, e.total);
    if (*e.direct) EXPECT_EQ(w.baselineDirect, e.direct);
    if (!*e.shgc) EXPECT_EQ(w.baselineTotal, w.proposedTotal);
  }
}

// Runs of edited copies of the example: what the opaque check says about each
// construction, and the events the run logged.
TEST(Report, OpaqueCheckFlagsWhatTheTableDoesNotGive) {
  struct Case {
    const char* what;
    std::vector<Edit> edits;
    std::map<std::string, bool> matches;       // constructions to look at
    std::map<std::string, std::string> thickness;
    std::vector<int> events;
  };
  const Case cases[] = {
      {"zone 6 sizes the slab from table A6.3",
       {{"job.xml", "value=\"zone5\"", "value=\"zone6\""}},
       {{"slab_on_grade_unheated_nr", true}, {"slab_on_grade_unheated_sh", true}},
       {{"slab_on_grade_unheated_nr", "0.062"}, {"slab_on_grade_unheated_sh", ""}},
       {}},
      // The template's other layers and surface resistances already give more
      // resistance than the requirement: the insulation goes, and the wall's
      // U-factor stays below the table's.
      {"steel-framed wall layers exceed a semiheated U-4.000",
       {{"settings.xml", "semih=\"0.676\"/>\n      <walls_steel_framed nonres=\"0.363\" res=\"0.363\" semih=\"0.704\"",
         "semih=\"0.676\"/>\n      <walls_steel_framed nonres=\"0.363\" res=\"0.363\" semih=\"4.000\""}},
       {{"walls_steel_framed_sh", false}, {"walls_steel_framed_nr", true}, {"roofs_ins_above_deck_sh", true}},
       {{"walls_steel_framed_sh", ""}},
       // Both material files size a semiheated wall: the office's borders the storage hall.
       {2015, 2015}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    runExample(dir, c.edits);
    BaselineReport r = readReport(dir);
    std::map<std::string, OpaqueCheck> checks = byName(r);
    for (const auto& [name, matches] : c.matches) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(checks.count(name));
      EXPECT_EQ(checks[name].matches, matches);
    }
    for (const auto& [name, thickness] : c.thickness) {
      const OpaqueCheck& check = checks[name];
      EXPECT_EQ(check.insulationThickness ? fmt::format("{:.3f}", *check.insulationThickness) : "", thickness)
          << name;
    }
    std::vector<int> codes;
    for (const LogEvent& e : r.events) codes.push_back(e.code);
    EXPECT_EQ(codes, c.events);
  }
}

TEST(Report, ExceedingWallIsComputedFromItsLayers) {
  TempDir dir;
  runExample(dir, {{"settings.xml",
                    "semih=\"0.676\"/>\n      <walls_steel_framed nonres=\"0.363\" res=\"0.363\" semih=\"0.704\"",
                    "semih=\"0.676\"/>\n      <walls_steel_framed nonres=\"0.363\" res=\"0.363\" semih=\"4.000\""}});
  BaselineReport r = readReport(dir);
  OpaqueCheck wall = byName(r)["walls_steel_framed_sh"];
  // Fibre cement, two gypsum boards and the wall's two surface resistances.
  double layers = 0.01 / 0.35 + 0.0127 / 0.25 + 0.0159 / 0.25 + 0.04 + 0.13;
  ASSERT_TRUE(wall.computed);
  EXPECT_NEAR(*wall.computed, 1 / layers, 1e-9);
  EXPECT_EQ(wall.tableText, "4.000");

  std::ostringstream out;
  report::writeTextSummary(out, r, report::plainEventText);
  std::string text = out.str();
  EXPECT_NE(text.find("1 of 8 baseline opaque constructions do not give their table value"), std::string::npos)
      << text;
  EXPECT_NE(text.find(fmt::format("U-4.000  U-{:.4g}", 1 / layers)), std::string::npos) << text;
  EXPECT_NE(text.find("DIFFERS"), std::string::npos);
  EXPECT_NE(text.find("2015  event 2015: walls_steel_framed"), std::string::npos) << text;
}

TEST(Report, TextSummaryOfTheExample) {
  TempDir dir;
  runExample(dir);
  std::ostringstream out, err;
  ASSERT_EQ(report::runReportCommand({"job.xml", dir.path().string(), "page.html"}, out, err), 0) << err.str();
  std::string text = out.str();
  for (const char* line : {
           "gross above-grade wall  795.3     795.3",
           "vertical glazing        342.0     318.1",
           "WWR total (limit 40 %)  43.0 %    40.0 %",
           "gross roof              786.0     786.0",
           "skylights               52.0      39.3",
           "SRR (limit 5 %)         6.6 %     5.0 %",
           "All 8 baseline opaque constructions give their table value to four significant digits.",
           "Events: none",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_TRUE(fs::exists(dir / "page.html"));
  EXPECT_TRUE(err.str().empty());
}

// The report reads the model as the run read it: a tilt or a rotation that
// only the library's number reading understands gives the ratios of the
// written files, 40 % of the gross wall and 5 % of the gross roof, with every
// part of the sums in its sectors.
TEST(Report, RatiosAreThoseOfTheWrittenFiles) {
  struct Case {
    const char* what;
    Edit edit;
  };
  const Case cases[] = {
      {"sloped rooflight tilted 0x3C (60 degrees): a skylight",
       {"storage.xml", "orientation=\"south\" tilt=\"60\"", "orientation=\"south\" tilt=\"0x3C\""}},
      {"window turned by nan: at north",
       {"office_upper.xml", "area=\"25.2\" orientation=\"west\"", "area=\"25.2\" orientation=\"west\" rotate=\"nan\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    runExample(dir, {c.edit});
    BaselineReport r = readReport(dir);
    EXPECT_NEAR(*report::windowWallRatio(r.baseline), 0.40, 1e-9);
    EXPECT_NEAR(*report::skylightRoofRatio(r.baseline), 0.05, 1e-9);
    for (const report::AreaSums* sums : {&r.proposed, &r.baseline}) {
      double glazing = 0, wall = 0;
      for (int s = 0; s < sectorCount; ++s) {
        glazing += sums->glazingBySector[s];
        wall += sums->wallBySector[s];
      }
      EXPECT_NEAR(glazing, sums->glazing, 1e-9);
      EXPECT_NEAR(wall, sums->wall, 1e-9);
    }
    std::ostringstream out;
    report::writeTextSummary(out, r, report::plainEventText);
    for (const char* line : {"WWR total (limit 40 %)  43.0 %    40.0 %", "SRR (limit 5 %)         "})
      EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
    EXPECT_NE(out.str().find("5.0 %\n"), std::string::npos) << out.str();
  }
  // The rooflight stays a skylight, as with tilt="60": the example's 52 m2.
  TempDir dir;
  runExample(dir, {cases[0].edit});
  EXPECT_EQ(oneDecimal(readReport(dir).proposed.skylight), "52.0");
}

TEST(Report, EveryNameOfTheExampleResolves) {
  TempDir dir;
  runExample(dir);
  BaselineReport r = readReport(dir);
  EXPECT_TRUE(r.names.passed());
  // Four variants of 42 parts, and both sides of 4 borders.
  EXPECT_EQ(r.names.namesChecked, 4u * (42 + 2 * 4));
}

// A written model that hangs apart: a border and a part of two variants name
// what their material files do not hold, and one variant's geometry file is
// gone. The report lists each as a failed check, in the text and on the page.
TEST(Report, NamesThatDoNotResolveAreFailedChecks) {
  TempDir dir;
  runExample(dir);
  auto edit = [&](const std::string& file, const std::string& from, const std::string& to) {
    std::string text = readFile(dir / file);
    std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    writeFile(dir / file, text.replace(at, from.size(), to));
  };
  edit("zones_baseline_090.xml", R"(building_part_name="internal_window_upper_fmo_sh")",
       R"(building_part_name="internal_window_upper_mfother_sh")");
  edit("office_ground_baseline_000.xml", R"(name="curtainwall_glazing_fmc_nr")", R"(name="curtainwall_glazing_x")");
  fs::remove(dir / "storage_baseline_270.xml");

  BaselineReport r = readReport(dir);
  using check::UnresolvedName;
  EXPECT_EQ(r.names.unresolved,
            (std::vector<UnresolvedName>{
                {"office_ground_baseline_000.xml", "building_part", 0, "office_ground", "curtainwall_glazing_x",
                 "materials_office_baseline.xml"},
                {"zones_baseline_090.xml", "border", 3, "office_upper", "internal_window_upper_mfother_sh",
                 "materials_office_baseline.xml"},
                {"zones_baseline_090.xml", "border", 3, "storage", "internal_window_upper_mfother_sh",
                 "materials_storage_baseline.xml"}}));
  EXPECT_EQ(r.names.unreadableFiles, (std::vector<std::string>{"storage_baseline_270.xml"}));

  std::ostringstream out, err;
  ASSERT_EQ(report::runReportCommand({"job.xml", dir.path().string(), "page.html"}, out, err), 0) << err.str();
  std::string text = out.str();
  // Not looked up: the 15 parts of the missing file and the sides of its 3 borders.
  EXPECT_NE(text.find("Names: 3 of 182 part and border names"), std::string::npos) << text;
  EXPECT_NE(text.find("1 file of the written model cannot be read."), std::string::npos) << text;
  EXPECT_NE(text.find("cannot read storage_baseline_270.xml: FAILED"), std::string::npos) << text;
  // One row per failed name: the file, the border (counted from 1), the block,
  // the name and the material file that lacks it.
  std::istringstream lines(text);
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("FAILED") == std::string::npos || line.find("cannot read") != std::string::npos) continue;
    ++rows;
    if (line.find("border 4") == std::string::npos) continue;
    EXPECT_NE(line.find("internal_window_upper_mfother_sh"), std::string::npos) << line;
    EXPECT_TRUE(line.find("materials_office_baseline.xml") != std::string::npos ||
                line.find("materials_storage_baseline.xml") != std::string::npos)
        << line;
  }
  EXPECT_EQ(rows, 3) << text;
  std::string page = readFile(dir / "page.html");
  EXPECT_NE(page.find("<td>office_ground</td><td>curtainwall_glazing_x</td><td>materials_office_baseline.xml</td>"),
            std::string::npos);
  EXPECT_NE(page.find("names <code>storage_baseline_270.xml</code>, which cannot be read"), std::string::npos);
}

// Every window, door and skylight construction of the written baseline
// material files is a copy the run made, and the report checks each one: in
// the example's edition and in editions whose tables choose the window rows
// by a band of the baseline ratio.
TEST(Report, EveryBaselineWindowCopyIsChecked) {
  for (const char* edition : {"", "settings-90.1-2019-si.xml", "settings-90.1-2022-si.xml"}) {
    SCOPED_TRACE(*edition ? edition : "the example's settings");
    TempDir dir;
    copyFolder(examplePath("office"), dir.path());
    if (*edition) fs::copy_file(examplePath("../data/settings") / edition, dir / "settings.xml", fs::copy_options::overwrite_existing);
    {
      ScopedCwd cwd(dir.path());
      ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
    }
    BaselineReport r = readReport(dir);
    std::multiset<std::string> written, checked;
    for (const char* file : {"materials_office_baseline.xml", "materials_storage_baseline.xml"}) {
      CXmlDoc doc;
      doc.load((dir / file).string());
      ASSERT_TRUE(doc.hasDocument()) << file;
      Element parts = findChild(doc.rootElement("mutdata"), "building_parts");
      for (Element w = findChild(parts, "window"); w; w = findNextSibling(w, "window"))
        written.insert(getAttribute(w, "name") + " in " + file);
    }
    for (const report::WindowCheck& w : r.windows) {
      checked.insert(w.name + " in " + w.materialFile);
      EXPECT_TRUE(w.matches) << w.name;
    }
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(checked, written);
  }
}

TEST(Report, CommandFailsWithTheFileItCannotRead) {
  struct Case {
    const char* what;
    bool run;
    const char* job;
    std::vector<Edit> edits;  // made before the run, or instead of it
    const char* removed;      // a file removed after the run; empty for none
    std::string named;
  };
  const Case cases[] = {
      {"no such job", true, "absent.xml", {}, "", "cannot read the job file absent.xml"},
      {"the baseline was not written", false, "job.xml", {}, "",
       "cannot read the baseline zone file zones_baseline_000.xml; run the job first (qorbb run)"},
      {"a baseline geometry file is gone", true, "job.xml", {}, "storage_baseline_000.xml",
       "cannot read the baseline geometry file storage_baseline_000.xml; run the job first (qorbb run)"},
      {"a proposed material file is gone", false, "job.xml",
       {{"storage.xml", "parts=\"materials_storage.xml\"", "parts=\"absent_materials.xml\""}}, "",
       "cannot read the material file absent_materials.xml"},
      // The readers are the run's: what fails the run's reading fails the report.
      {"a proposed part names no construction", false, "job.xml",
       {{"storage.xml", "name=\"rooflight_sloped\"", "name=\"rooflight_gone\""}}, "",
       "the proposed model cannot be read: error 1065: building part \"rooflight_gone\" of geometry "
       "storage.xml names no construction of its material file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.run) {
      runExample(dir, c.edits);
    } else {
      copyFolder(examplePath("office"), dir.path());
      for (const Edit& e : c.edits) {
        std::string text = readFile(dir / e.file);
        ASSERT_NE(text.find(e.from), std::string::npos) << e.from;
        writeFile(dir / e.file, text.replace(text.find(e.from), e.from.size(), e.to));
      }
    }
    if (*c.removed) fs::remove(dir / c.removed);
    std::ostringstream out, err;
    EXPECT_EQ(report::runReportCommand({c.job, dir.path().string(), "page.html"}, out, err), 1);
    EXPECT_NE(err.str().find(c.named), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir / "page.html"));
  }
}

// Every written variant is read and compared with the first one; a variant
// file changed after the run is named with the figures that differ.
TEST(Report, EveryVariantIsCompared) {
  struct Case {
    const char* what;
    std::vector<Edit> runEdits;    // before the run
    std::vector<Edit> afterEdits;  // to the written files
    const char* removed;           // a written file removed; empty: none
    std::vector<std::string> suffixes;
    std::vector<std::string> rotations;
    std::string differing;                   // the variant that differs; empty: all the same
    std::vector<VariantDifference> figures;  // its first differences
    size_t count;
    const char* unreadable;                  // what its unreadable text names
  };
  const std::vector<std::string> four = {"_baseline_000", "_baseline_090", "_baseline_180", "_baseline_270"};
  const Case cases[] = {
      {"the example", {}, {}, "", four, {"0", "90", "180", "270"}, "", {}, 0, ""},
      {"a building turned by 30 degrees", {{"office_ground.xml", "rotate=\"0\"", "rotate=\"30\""}}, {}, "", four,
       {"30", "120", "210", "300"}, "", {}, 0, ""},
      {"not rotated", {{"job.xml", "<rotate_building value=\"true\"/>", "<rotate_building value=\"false\"/>"}}, {}, "",
       {"_baseline"}, {"0"}, "", {}, 0, ""},
      {"a window of the upper floor made larger in one variant", {},
       {{"office_upper_baseline_180.xml", "area=\"80.36715789\"", "area=\"81.36715789\""}}, "", four,
       {"0", "90", "180", "270"}, "_baseline_180",
       {{"glazing", "318.1199999842", "319.1199999842"},
        {"glazing south", "166.8734736752", "167.8734736752"},
        {"block 2 part 1 area", "80.36715789", "81.36715789"}},
       3, ""},
      {"a variant's geometry file gone", {}, {}, "storage_baseline_270.xml", four, {"0", "90", "180", ""},
       "_baseline_270", {}, 0, "storage_baseline_270.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    runExample(dir, c.runEdits);
    for (const Edit& e : c.afterEdits) {
      std::string text = readFile(dir / e.file);
      size_t at = text.find(e.from);
      ASSERT_NE(at, std::string::npos) << e.from;
      writeFile(dir / e.file, text.replace(at, e.from.size(), e.to));
    }
    if (*c.removed) fs::remove(dir / c.removed);
    BaselineReport r = readReport(dir);
    ASSERT_EQ(r.variants.size(), c.suffixes.size());
    for (size_t i = 0; i < r.variants.size(); ++i) {
      const report::VariantCheck& v = r.variants[i];
      SCOPED_TRACE(v.suffix);
      EXPECT_EQ(v.suffix, c.suffixes[i]);
      EXPECT_EQ(v.rotation, c.rotations[i]);
      if (v.suffix != c.differing) {
        EXPECT_TRUE(v.same());
        continue;
      }
      EXPECT_FALSE(v.same());
      EXPECT_EQ(v.differenceCount, c.count);
      ASSERT_EQ(v.differences.size(), c.figures.size());
      for (size_t d = 0; d < c.figures.size(); ++d) {
        EXPECT_EQ(v.differences[d].figure, c.figures[d].figure);
        EXPECT_EQ(v.differences[d].first, c.figures[d].first);
        EXPECT_EQ(v.differences[d].found, c.figures[d].found);
      }
      if (*c.unreadable) {
        EXPECT_NE(v.unreadable.find(c.unreadable), std::string::npos) << v.unreadable;
      } else {
        EXPECT_EQ(v.unreadable, "");
      }
    }
    EXPECT_EQ(report::variantsSame(r), c.differing.empty());

    std::ostringstream out;
    report::writeTextSummary(out, r, report::plainEventText);
    std::string text = out.str();
    if (c.differing.empty() && c.suffixes.size() == 4)
      EXPECT_NE(text.find("Variants: all 4 written variants (_baseline_000, _baseline_090, _baseline_180, "
                          "_baseline_270) have the same areas, ratios and constructions; they differ only by the "
                          "building's rotation"),
                std::string::npos)
          << text;
    if (!c.differing.empty()) {
      EXPECT_NE(text.find("Variants: 1 of 4 written variants differ from _baseline_000"), std::string::npos) << text;
      EXPECT_NE(text.find("  " + c.differing + ": "), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace qorbb::test
