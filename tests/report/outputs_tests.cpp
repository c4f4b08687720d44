// What the report writes besides the SI page: the I-P summary and page, the
// JSON for scripts and the PDF.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <optional>
#include <sstream>

#include "example_run.h"
#include "report_command.h"
#include "report_model.h"
#include "support/json_schema.h"

namespace qorbb::test {
namespace {

using Json = nlohmann::json;

// What one report call gave: the exit status and both output streams, kept apart. The status
// starts at -1, so a result that was never filled in cannot pass for success (0) or for the
// reported failure (1).
struct Written {
  int status = -1;
  std::string out, err;
};

// Runs the report command in-process on a folder that runExample has already filled. The options
// come by value, so the changes here stay out of the caller's copy. The folder is always
// overwritten with the scratch folder, and the tests then look there for the relative output names
// they gave. Nothing is asserted here, because PdfWithoutChromiumSaysSo needs the failing status
// back.
Written report(const TempDir& dir, report::ReportOptions options) {
  if (options.job.empty()) options.job = "job.xml";
  options.folder = dir.path().string();
  std::ostringstream out, err;
  int status = report::runReportCommand(options, out, err);
  return {status, out.str(), err.str()};
}

// The zone-5 rows of the example as the 90.1-2007 tables print them.
TEST(ReportOutputs, ExampleInIpUnits) {
  TempDir dir;
  // The ASSERTs in runExample leave only that helper, not this test. After a failed run the test
  // goes on, and the status check below is what stops it.
  runExample(dir);
  report::ReportOptions options;
  options.units = report::UnitSystem::ip;
  options.output = "page.html";
  Written w = report(dir, options);
  ASSERT_EQ(w.status, 0) << w.err;
  std::string page = readFile(dir / "page.html");
  // The table value and thickness are kept as printed text, so their rounding is checked too. For
  // the steel-framed wall, 0.363 W/(m²·K) times 0.1761 is 0.0639, printed as U-0.064; for the
  // slab, 1.263 W/(m·K) divided by 1.731 is 0.730.
  struct Row {
    const char* construction;
    const char* table;
    const char* thickness;  // inches
  };
  const Row rows[] = {
      {"walls_steel_framed_nr", "U-0.064", "3.36"}, {"roofs_ins_above_deck_nr", "U-0.048", "4.82"},
      {"walls_below_grade_nr", "C-0.119", "1.85"},  {"floors_steel_joist_nr", "U-0.038", "6.03"},
      {"slab_on_grade_unheated_nr", "F-0.730", "removed"}, {"walls_steel_framed_sh", "U-0.124", "1.53"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.construction);
    // The two spaces before and the one after pin the whole name in its column, so a longer name
    // that contains this one does not match. Only the first match is used, so the construction's
    // table row must be the first place where the name stands like this.
    size_t line = w.out.find(std::string("  ") + r.construction + " ");
    ASSERT_NE(line, std::string::npos) << w.out;
    // Cut to this one line, so that a value from another construction's row cannot satisfy the
    // checks. The double spaces around the value make it a whole column, not a part of a longer
    // number.
    std::string text = w.out.substr(line, w.out.find('\n', line) - line);
    EXPECT_NE(text.find(std::string("  ") + r.table + "  "), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("  ") + r.thickness + "  "), std::string::npos) << text;
    // The tags on both sides mean the value is the entire text of an element. This looks at the
    // whole page and does not tie the value to its construction.
    EXPECT_NE(page.find(std::string(">") + r.table + "<"), std::string::npos);
  }
  // The needles include the column padding, so a change of column width fails here as well as a
  // wrong figure. The skylights are 52.0 m² times 10.764, which is 560 ft², cut to 5 % of the
  // 786.0 m² gross roof: 39.3 m², or 423 ft².
  for (const char* line : {"Units: I-P (areas ft², U-factors Btu/(h·ft²·°F), F-factors Btu/(h·ft·°F), insulation thickness in)",
                           "gross above-grade wall  8561      8561",  // 795.3 m²
                           "skylights               560       423",
                           "WWR total (limit 40 %)  43.0 %    40.0 %",
                           // Curtain wall U 2.555 W/(m²·K), swinging door 3.975: the table's U-0.45 and U-0.700.
                           "fenestr_metal_curtain       0.30 -> 0.45", "opaque_door_swinging        0.317 -> 0.700"})
    EXPECT_NE(w.out.find(line), std::string::npos) << line << "\n" << w.out;
  EXPECT_NE(page.find("8561 ft²"), std::string::npos);
  EXPECT_NE(page.find("Variants: all 4 written variants"), std::string::npos);
  // No metric area or U-factor unit may be left anywhere on the page, captions and notes included.
  EXPECT_EQ(page.find("m²"), std::string::npos);
}

// The JSON holds the figures of the page, in SI whatever the page's units.
TEST(ReportOutputs, JsonValidatesAndHoldsThePageFigures) {
  TempDir dir;
  runExample(dir);
  report::ReportOptions options;
  options.units = report::UnitSystem::ip;
  options.json = "report.json";
  Written w = report(dir, options);
  ASSERT_EQ(w.status, 0) << w.err;
  expectMatchesSchema("report.schema.json", dir / "report.json");

  std::string error;
  // The same folder read straight into the model, so the JSON can be compared with the unrounded
  // doubles and not only with the printed figures written out below.
  std::optional<report::BaselineReport> r = report::readBaselineReport(dir.path(), "job.xml", error);
  ASSERT_TRUE(r) << error;
  Json doc = Json::parse(readFile(dir / "report.json"));
  EXPECT_EQ(doc["schema_version"], report::reportSchemaVersion);
  EXPECT_EQ(doc["units"]["area"], "m2");
  EXPECT_EQ(doc["climate_zone"], "zone5");
  EXPECT_EQ(doc["variant"], "_baseline_000");
  EXPECT_EQ(doc["names"]["checked"], 200);
  EXPECT_EQ(doc["names"]["passed"], true);
  EXPECT_EQ(doc["variants_same"], true);
  ASSERT_EQ(doc["variants"].size(), 4u);
  EXPECT_EQ(doc["variants"][3]["suffix"], "_baseline_270");
  EXPECT_EQ(doc["variants"][3]["rotation"], 270);
  EXPECT_EQ(doc["variants"][3]["same"], true);
  // Rounded to the decimals the page shows, since the exact double is not the point here: 342.0 of
  // 795.3 m² is 0.430, and 40 % of 795.3 is 318.1.
  EXPECT_EQ(fmt::format("{:.1f}", doc["proposed"]["gross_wall"].get<double>()), "795.3");
  EXPECT_EQ(fmt::format("{:.1f}", doc["baseline"]["glazing"].get<double>()), "318.1");
  EXPECT_EQ(fmt::format("{:.3f}", doc["proposed"]["window_wall_ratio"].get<double>()), "0.430");
  EXPECT_DOUBLE_EQ(doc["baseline"]["skylight_roof_ratio"].get<double>(), *report::skylightRoofRatio(r->baseline));
  // The JSON lists the sectors in the model's index order. A sector for which the model has no
  // ratio must come out as null; a 0 would claim a wall without windows.
  for (int s = 0; s < sectorCount; ++s) {
    const Json& sector = doc["baseline"]["sectors"][s];
    EXPECT_EQ(sector["sector"], report::sectorName(s));
    EXPECT_DOUBLE_EQ(sector["glazing"].get<double>(), r->baseline.glazingBySector[s]);
    std::optional<double> ratio = report::windowWallRatio(r->baseline, s);
    if (ratio)
      EXPECT_DOUBLE_EQ(sector["window_wall_ratio"].get<double>(), *ratio);
    else
      EXPECT_TRUE(sector["window_wall_ratio"].is_null());
  }

  // An ASSERT, because the loop indexes both lists with the same i and relies on equal length and
  // order.
  ASSERT_EQ(doc["opaque_constructions"].size(), r->opaque.size());
  for (size_t i = 0; i < r->opaque.size(); ++i) {
    const Json& c = doc["opaque_constructions"][i];
    const report::OpaqueCheck& check = r->opaque[i];
    SCOPED_TRACE(check.name);
    EXPECT_EQ(c["name"], check.name);
    // Compared exactly: the JSON must hold the table's own figure, not the value computed from the
    // layers, which agrees with it only to four significant digits.
    EXPECT_EQ(c["table_value"].get<double>(), std::stod(check.tableText));
    EXPECT_EQ(c["matches"], true);
    // Null exactly when the model has no thickness, so a script can tell that apart from a
    // thickness of zero.
    EXPECT_EQ(c["insulation_thickness"].is_null(), !check.insulationThickness);
  }
  // Fixed positions are used here and for the windows below; the name is checked first, so a
  // changed order shows up as a wrong name before the figures confuse.
  const Json& wall = doc["opaque_constructions"][1];
  EXPECT_EQ(wall["name"], "walls_steel_framed_nr");
  EXPECT_EQ(wall["requirement"], "U");
  EXPECT_EQ(wall["table_value"], 0.363);
  EXPECT_EQ(fmt::format("{:.4f}", wall["insulation_thickness"].get<double>()), "0.0855");
  EXPECT_EQ(doc["opaque_constructions"][2]["requirement"], "C");

  ASSERT_EQ(doc["window_constructions"].size(), r->windows.size());
  const Json& curtain = doc["window_constructions"][0];
  EXPECT_EQ(curtain["name"], "curtainwall_glazing_fmc_nr");
  EXPECT_EQ(curtain["proposed"]["u_factor"], 1.7);
  EXPECT_EQ(curtain["baseline"]["u_factor"], 2.555);
  EXPECT_EQ(curtain["baseline"]["shgc"], 0.4);
  EXPECT_EQ(curtain["baseline"]["transmission_total"], 40);
  EXPECT_EQ(curtain["table"]["shgc"], 0.4);
  const Json& door = doc["window_constructions"][1];
  EXPECT_EQ(door["row"], "opaque_door_swinging");
  // The opaque door's row has no solar heat gain limit, and the JSON says so with null instead of
  // leaving the key out or writing 0.
  EXPECT_TRUE(door["table"]["shgc"].is_null());
  EXPECT_EQ(doc["log"]["found"], true);
  EXPECT_TRUE(doc["events"].empty());
}

// Events with texts of any kind (quotes, tabs, backslashes, letters beyond
// ASCII) and of codes this qorbb does not know give JSON that parses and
// validates.
TEST(ReportOutputs, JsonEventsOfAnyText) {
  TempDir dir;
  runExample(dir);
  std::string log = readFile(dir / "baseline_log.xml");
  size_t end = log.find("</log>");
  ASSERT_NE(end, std::string::npos);
  // Inserted before the closing tag so the events stay inside the root element. The tab is written
  // as a character reference because an XML parser turns a literal tab in an attribute into a
  // space. The second event has neither data nor a known code.
  log.insert(end, " <evn id=\"2015\" data1=\"a &quot;wall&quot;&#9;\\ é\" data2=\"0.3\" data3=\"0.7\"/>\n <evn id=\"7777\"/>\n");
  writeFile(dir / "baseline_log.xml", log);

  report::ReportOptions options;
  // A dash sends the JSON to standard output in place of a file.
  options.json = "-";
  Written w = report(dir, options);
  ASSERT_EQ(w.status, 0) << w.err;
  // The schema check takes a file, so the captured output is saved first.
  writeFile(dir / "out.json", w.out);
  expectMatchesSchema("report.schema.json", dir / "out.json");
  Json doc = Json::parse(w.out);  // standard output holds the JSON alone
  // The example's own run reports no events, so the two found are the inserted ones, in the order
  // they stand in the log.
  ASSERT_EQ(doc["events"].size(), 2u);
  const Json& event = doc["events"][0];
  EXPECT_EQ(event["code"], 2015);
  EXPECT_EQ(event["name"], "insulationNotNeeded");
  EXPECT_EQ(event["severity"], "warning");
  EXPECT_EQ(event["arguments"][0], "a \"wall\"\t\\ é");
  EXPECT_EQ(event["arguments"][1], "0.3");
  EXPECT_EQ(event["text"],
            "construction \"a \"wall\"\t\\ é\" already has a resistance of 0.3 m2K/W, more than the required 0.7; no "
            "insulation is added");
  EXPECT_EQ(doc["events"][1]["text"], "an event this qorbb does not know");
  EXPECT_EQ(doc["events"][1]["code"], 7777);
  // An unknown code still gives a complete entry: null for the name, a fallback text, the severity
  // warning and an empty argument list, so readers need no special case for missing keys.
  EXPECT_TRUE(doc["events"][1]["name"].is_null());
  EXPECT_EQ(doc["events"][1]["severity"], "warning");
  EXPECT_TRUE(doc["events"][1]["arguments"].empty());
}

// ---- PDF ---------------------------------------------------------------------

#ifndef _WIN32
bool onPath(const char* program) {
  // The shell's exit status is 0 only when it finds the program. The name goes into the command
  // unquoted, so pass plain program names only.
  return std::system(fmt::format("command -v {} >/dev/null 2>&1", program).c_str()) == 0;
}

// Runs a shell command and gives its standard output.
std::string output(const std::string& command, const TempDir& dir) {
  // Each call overwrites the same file, which is why the text is returned as a copy. Standard
  // error is mixed in, so a failure message shows the tool's own complaint. A failed command is
  // recorded but does not stop the caller, which still gets whatever was written.
  std::string file = (dir / "command.out").string();
  int raw = std::system((command + " >'" + file + "' 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command << "\n" << readFile(file);
  return readFile(file);
}
#endif

TEST(ReportOutputs, PdfOfTheExample) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows build prints no PDF: it runs Chromium on Linux only";
#else
  if (!onPath("chromium") && !onPath("chromium-browser")) GTEST_SKIP() << "chromium is not installed";
  // Without Chromium the test is skipped, but once Chromium is there, missing PDF tools are a
  // failure, so the checks cannot silently drop out.
  if (!onPath("pdftotext") || !onPath("pdfinfo")) GTEST_FAIL() << "poppler-utils is not installed (scripts/setup-deps)";
  // The figures may stand on any page of the PDF; the firstPage texts must be on page 1.
  struct Case {
    report::UnitSystem units;
    std::string job;
    std::vector<std::string> figures;
    std::vector<std::string> firstPage;  // besides the summary's headings and the sector chart
  };
  const std::vector<std::string> first2007 = {"Table 5.5-5", "ASHRAE 90.1-2007", "limit 40 %", "43.0 % → 40.0 %"};
  const Case cases[] = {
      {report::UnitSystem::si, "job.xml", {"795.3", "43.0 % → 40.0 %", "6.6 % → 5.0 %", "U-0.363", "F-1.263", "0.085"},
       first2007},
      {report::UnitSystem::ip, "job.xml", {"8561 ft²", "43.0 % → 40.0 %", "U-0.064", "U-0.048", "F-0.730", "3.36"},
       first2007},
      // The stable baseline's readings do not push the chart off the first page.
      {report::UnitSystem::si, "job-2019.xml", {"Read as the Appendix G stable baseline"},
       {"Table G3.4-5", "ASHRAE 90.1-2019 Appendix G", "limit 40 %", "6.6 % → 3.0 %"}},
  };
  // The browser keeps nothing in the user's home: a home of its own goes
  // with the scratch folder.
  TempDir home;
  // Points HOME at the empty folder and puts it back on destruction, so an ASSERT that leaves the
  // test early restores it too. It is declared after the folder and therefore destroyed before it,
  // so HOME never names a removed folder.
  struct HomeFor {
    explicit HomeFor(const fs::path& home) {
      // Copied, because setenv may invalidate the pointer getenv gave. It stays empty when HOME
      // was not set, and the destructor then unsets HOME rather than leaving it blank.
      if (const char* own = std::getenv("HOME")) saved = own;
      ::setenv("HOME", home.c_str(), 1);
    }
    ~HomeFor() { saved ? ::setenv("HOME", saved->c_str(), 1) : ::unsetenv("HOME"); }
    std::optional<std::string> saved;
  } inHome(home.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units == report::UnitSystem::si ? "si " + c.job : "ip " + c.job);
    TempDir dir;
    runExample(dir, {}, c.job);
    report::ReportOptions options;
    options.job = c.job;
    options.units = c.units;
    options.pdf = "report.pdf";
    Written w = report(dir, options);
    // Checked before the status, so a print that failed is also held to leaving the home folder
    // empty.
    EXPECT_TRUE(fs::is_empty(home.path())) << "the browser wrote into the home folder";
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_NE(w.out.find("Report PDF: "), std::string::npos);
    std::string pdf = (dir / "report.pdf").string();
    EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
    std::string info = output("pdfinfo '" + pdf + "'", dir);
    // Every page carries the job and its number in the footer.
    size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info;
    // Skips the six characters of the label; atoi passes over the padding and stops at the line's
    // end.
    const int pages = std::atoi(info.c_str() + pagesAt + 6);
    EXPECT_GE(pages, 5) << info;
    // Setting first and last page to the same number extracts that page alone, so a footer missing
    // on one page is not hidden by the others.
    for (int page = 1; page <= pages; ++page) {
      std::string text = output(fmt::format("pdftotext -f {0} -l {0} -layout '{1}' -", page, pdf), dir);
      EXPECT_NE(text.find(fmt::format("Page {} of {}", page, pages)), std::string::npos) << text;
      EXPECT_NE(text.find("Baseline report: " + c.job), std::string::npos) << text;
    }
    // Page 1 stands alone: what applies, what changed, every check, the events and the first chart.
    std::string first = output("pdftotext -f 1 -l 1 -layout '" + pdf + "' -", dir);
    std::vector<std::string> parts = {"What applies", "What the baseline changed", "Checks", "Events of the run",
                                      "The run reported no events.", "Window-to-wall ratio by compass sector",
                                      "north_east"};
    parts.insert(parts.end(), c.firstPage.begin(), c.firstPage.end());
    for (const std::string& part : parts) EXPECT_NE(first.find(part), std::string::npos) << part << "\n" << first;
    EXPECT_EQ(first.find("FAILED"), std::string::npos) << first;
    EXPECT_NE(info.find("841.92 x 594.96 pts (A4)"), std::string::npos) << info;  // landscape
    std::string text = output("pdftotext -layout '" + pdf + "' -", dir);
    for (const std::string& figure : c.figures) EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
    EXPECT_NE(text.find("All 8 baseline opaque constructions give their table value"), std::string::npos);
    EXPECT_NE(text.find("All 200 part and border names"), std::string::npos) << text;
  }
#endif
}

TEST(ReportOutputs, JsonListsNamesThatDoNotResolve) {
  TempDir dir;
  runExample(dir);
  std::string zones = readFile(dir / "zones_baseline_180.xml");
  std::string from = R"(building_part_name="internal_glazed_door_fme_sh")";
  ASSERT_NE(zones.find(from), std::string::npos);
  // Only the first occurrence, in one variant, is renamed after the run. The border separates two
  // blocks, and its name is looked up in the material file of each, so one edit gives the two
  // entries expected below.
  writeFile(dir / "zones_baseline_180.xml", zones.replace(zones.find(from), from.size(), R"(building_part_name="gone")"));
  report::ReportOptions options;
  options.json = "report.json";
  Written w = report(dir, options);
  // An unresolved name fails the check within the report, yet the command still succeeds and
  // writes its files.
  ASSERT_EQ(w.status, 0) << w.err;
  expectMatchesSchema("report.schema.json", dir / "report.json");
  Json names = Json::parse(readFile(dir / "report.json"))["names"];
  EXPECT_EQ(names["passed"], false);
  EXPECT_EQ(names["unresolved"],
            Json::parse(R"([{"file": "zones_baseline_180.xml", "element": "border", "position": 3,
                             "block": "office_ground", "name": "gone", "material_file": "materials_office_baseline.xml"},
                            {"file": "zones_baseline_180.xml", "element": "border", "position": 3,
                             "block": "storage", "name": "gone", "material_file": "materials_storage_baseline.xml"}])"));
}

TEST(ReportOutputs, PdfWithoutChromiumSaysSo) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows build prints no PDF: it runs Chromium on Linux only";
#else
  TempDir dir;
  runExample(dir);
  const char* path = std::getenv("PATH");
  std::string saved = path ? path : "";
  // The folder does not exist, so no program can be found through the PATH. The old value was
  // copied before this call, since the variable belongs to the whole process and later tests need
  // it.
  setenv("PATH", (dir / "empty").string().c_str(), 1);
  report::ReportOptions options;
  options.pdf = "report.pdf";
  Written w = report(dir, options);
  // Restored before any expectation runs, so a failing check cannot leave the PATH broken.
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(w.status, 1);
  EXPECT_NE(w.err.find("Chromium is not installed (no chromium or chromium-browser on the PATH"), std::string::npos)
      << w.err;
  // A failed print must leave no file behind that could be taken for a report.
  EXPECT_FALSE(fs::exists(dir / "report.pdf"));
#endif
}

}  // namespace
}  // namespace qorbb::test
