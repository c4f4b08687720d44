// The report page: self-contained, escaped, and showing the example's figures
// when a real browser renders it.
#include <gtest/gtest.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "drawing.h"
#include "import.h"
#include "report_command.h"
#include "report_model.h"
#include "example_run.h"
#include "support/xml_reader.h"

namespace qorbb::test {
namespace {

// Expects runExample to have filled dir first, because the command reports on the written baseline
// files. The page is also left in dir as report.html, where the browser test loads it. The status
// check is an EXPECT because ASSERT macros cannot be used in a function that returns a value.
std::string writePage(const TempDir& dir) {
  std::ostringstream out, err;
  EXPECT_EQ(report::runReportCommand({"job.xml", dir.path().string(), "report.html"}, out, err), 0) << err.str();
  return readFile(dir / "report.html");
}

TEST(ReportPage, FetchesNothingAndRunsNoScript) {
  TempDir dir;
  runExample(dir);
  std::string page = writePage(dir);
  for (const char* needle : {"<script", "src=", "href=", "<link", "@import", "url(", "http:", "https:"})
    EXPECT_EQ(page.find(needle), std::string::npos) << needle;
  // An empty page would pass the absence checks above, so the drawing and both limit texts must be
  // there too.
  EXPECT_NE(page.find("<svg"), std::string::npos);
  EXPECT_NE(page.find("limit 40 %"), std::string::npos);
  EXPECT_NE(page.find("limit 5 %"), std::string::npos);
}

TEST(ReportPage, TextFromTheInputFilesIsEscaped) {
  TempDir dir;
  // The WC window of the storage hall under a name that is markup.
  const std::string name = "&lt;script&gt;alert(1)&lt;/script&gt;";
  // The part and its construction are matched by name, so both files get the same edit. The XML
  // reader turns the entities into real angle brackets, which the page then has to escape again.
  runExample(dir, {{"storage.xml", "name=\"window_wc\"", "name=\"" + name + "\""},
                   {"materials_storage.xml", "name=\"window_wc\"", "name=\"" + name + "\""}});
  std::string page = writePage(dir);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // Proves that the name did reach the page, with its baseline suffix and with the slash escaped
  // as well.
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;&#x2F;script&gt;_fnm_sh"), std::string::npos);
}

// ---- in a browser ----------------------------------------------------------

std::string chromium() {
  // The first name the shell can resolve wins; an empty result makes the caller skip.
  for (const char* name : {"chromium", "chromium-browser"}) {
    std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return name;
  }
  return {};
}

// Runs the browser headless on the page with a profile of its own; stdout goes to the named file.
int runBrowser(const std::string& browser, const TempDir& dir, const std::string& flags, const std::string& out) {
  std::string command = "timeout 120 " + browser + " --headless --no-sandbox --disable-gpu --disable-dev-shm-usage" +
                        " --user-data-dir='" + (dir / "profile").string() + "' " + flags + " 'file://" +
                        (dir / "report.html").string() + "' >'" + (dir / out).string() + "' 2>'" +
                        (dir / "browser.log").string() + "'";
  return std::system(command.c_str());
}

unsigned bigEndian(const std::string& bytes, size_t at) {
  unsigned v = 0;
  // The cast keeps bytes of 0x80 and above from being sign-extended over the higher bits. Bytes 00
  // 00 04 B0 give 4 * 256 + 176 = 1200.
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Everything between tags, entities as the browser serialised them; the
// style sheet left out.
std::string textOf(std::string dom) {
  size_t style = dom.find("<style>");
  // The closing style tag stays and is dropped by the loop below.
  if (style != std::string::npos) dom.erase(style, dom.find("</style>") - style);
  std::string text;
  bool inTag = false;
  for (char c : dom) {
    // Testing '<' before the append and '>' after it drops both brackets: "a<b>c" becomes "ac",
    // with no separator between neighbouring elements.
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  return text;
}

TEST(ReportPage, ExampleInHeadlessChromium) {
#ifdef _WIN32
  GTEST_SKIP() << "the page is checked in a browser by the Linux suite; no Windows browser runs here";
#endif
  std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
  TempDir dir;
  runExample(dir);
  writePage(dir);

  ASSERT_EQ(runBrowser(browser, dir, "'--screenshot=" + (dir / "shot.png").string() + "' --window-size=1200,2000",
                       "screenshot.out"),
            0)
      << readFile(dir / "browser.log");
  std::string png = readFile(dir / "shot.png");
  ASSERT_GT(png.size(), 20000u) << "a nearly empty screenshot";
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(bigEndian(png, 16), 1200u);
  EXPECT_EQ(bigEndian(png, 20), 2000u);

  ASSERT_EQ(runBrowser(browser, dir, "--dump-dom", "dom.html"), 0) << readFile(dir / "browser.log");
  std::string dom = readFile(dir / "dom.html");
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  EXPECT_NE(dom.find("<svg"), std::string::npos);
  std::string text = textOf(dom);
  // The example's README: glazing 342.0 of 795.3 gross wall, 43.0 % -> 40 %;
  // skylights 52 on 786 gross roof, 6.6 % -> 5 %; insulation thicknesses.
  for (const char* figure : {"342.0", "795.3", "43.0 % → 40.0 %", "52.0", "786.0", "6.6 % → 5.0 %", "318.1",
                             "walls_steel_framed_nr", "0.085", "roofs_ins_above_deck_sh", "0.046",
                             "slab_on_grade_unheated_sh", "removed", "curtainwall_glazing_fmc_nr", "2.555",
                             "All 8 baseline opaque constructions give their table value to four significant digits.",
                             "The run reported no events.", "limit 40 %", "limit 5 %"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure;
  EXPECT_EQ(text.find("differs"), std::string::npos);
}

// What a reviewer reads off the page in a browser: the edition and table as
// the standard prints them, the line each chart holds the ratios to, a
// stale baseline named at the top, the skylight rows only with skylights.
TEST(ReportPage, WhatTheReviewerReadsInHeadlessChromium) {
#ifdef _WIN32
  GTEST_SKIP() << "the page is checked in a browser by the Linux suite; no Windows browser runs here";
#endif
  std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
  const std::string office = "<building ashraeoccupation=\"nonresidential\"";
  const std::string storage = "<building ashraeoccupation=\"semiheated\"";
  auto typed = [](const std::string& building, const std::string& type) {
    return building + " building_area_type=\"" + type + "\"";
  };
  struct Case {
    const char* what;
    std::string job;
    std::vector<Edit> edits;
    bool inputChangedAfterRun = false;
    bool allowStale = false;
    int status = 0;
    std::vector<std::string> present, absent;
    // The job edited after the run, its time then put back before the
    // run's: only what the written files show tells the baseline is stale.
    std::vector<Edit> jobAfterRun = {};
  };
  const Edit rotationOff{"job.xml", "<rotate_building value=\"true\"/>", "<rotate_building value=\"false\"/>"};
  const Edit rotationOn{"job.xml", "<rotate_building value=\"false\"/>", "<rotate_building value=\"true\"/>"};
  const Case cases[] = {
      {"90.1-2007, the edition its settings do not name",
       "job.xml",
       {},
       false,
       false,
       0,
       {"ASHRAE 90.1-2007", "Table 5.5-5 Building Envelope Requirements for Climate Zone 5 (A, B, C)", "limit 40 %",
        "(settings table table_5_5_5)", "Skylight area over roof area 0.071 selects the _2to5 skylight rows.",
        // Solar transmissions total/direct, proposed and baseline, with one decimal.
        "35.0/29.0", "40.0/33.0", "solar transmission total/direct %"},
       {"target", "Stale baseline", "has no skylights"}},
      {"2019 with two building area types: each type's target, no 40 %",
       "job-2019.xml",
       {{"office_ground.xml", office, typed(office, "Office 5,000 to 50,000 sq ft")},
        {"office_upper.xml", office, typed(office, "Office 5,000 to 50,000 sq ft")},
        {"storage.xml", storage, typed(storage, "Warehouse (nonrefrigerated)")}},
       false,
       false,
       0,
       {"ASHRAE 90.1-2019 Appendix G",
        "Table G3.4-5 Performance Rating Method Building Envelope Requirements for Climate Zone 5 (A, B, C)",
        "target 31 % (Office 5,000 to 50,000 sq ft)", "target 6 % (Warehouse (nonrefrigerated))",
        "Window-to-wall ratio by building area type", "target 31 %", "target 6 %"},
       {"limit 40 %", "other blocks"}},
      {"2019 with one typed block: its target, and the 40 % of the others",
       "job-2019.xml",
       {{"storage.xml", storage, typed(storage, "Warehouse (nonrefrigerated)")}},
       false,
       false,
       0,
       {"target 6 % (Warehouse (nonrefrigerated))", "limit 40 %", "other blocks"},
       {"target 31 %"}},
      {"a building without skylights",
       "job.xml",
       {{"office_upper.xml",
         "<building_part name=\"skylight_glass\" ashraetype=\"skylcurbglass\" area=\"24\" orientation=\"roof\" "
         "tilt=\"90\" lowest_level=\"7.3\" highest_level=\"7.8\"/>",
         ""},
        {"storage.xml",
         "<building_part name=\"skylight_dome\" ashraetype=\"skylcurbplastic\" area=\"24\" orientation=\"roof\" "
         "tilt=\"90\" lowest_level=\"6.3\" highest_level=\"6.8\"/>",
         ""},
        {"storage.xml",
         "<building_part name=\"rooflight_sloped\" area=\"4\" orientation=\"south\" tilt=\"60\" "
         "lowest_level=\"6\" highest_level=\"6.9\"/>",
         ""}},
       false,
       false,
       0,
       {"The building has no skylights."},
       {"skylight rows", "_0to2", "_2to5"}},
      {"a settings file changed after the run: refused",
       "job.xml",
       {},
       true,
       false,
       1,
       {"Stale baseline.", "settings.xml changed at", "run the job again"},
       {}},
      {"a settings file changed after the run, --allow-stale: reported, still named stale",
       "job.xml",
       {},
       true,
       true,
       0,
       {"Stale baseline.", "settings.xml changed at"},
       {}},
      {"rotation turned off in the job after a rotated run: the rotated variants are read, and named",
       "job.xml",
       {},
       false,
       false,
       1,
       {"Stale baseline.", "the job asks for the single variant zones_baseline.xml, but the run wrote the rotated "
        "variants (zones_baseline_000.xml, zones_baseline_090.xml, zones_baseline_180.xml, zones_baseline_270.xml)",
        "run the job again"},
       {"changed at"},
       {rotationOff}},
      {"rotation turned on in the job after a single-variant run",
       "job.xml",
       {rotationOff},
       false,
       true,
       0,
       {"Stale baseline.", "the job asks for the four rotated variants", "but the run wrote the single variant "
        "zones_baseline.xml: the baseline was made with rotation off"},
       {"changed at"},
       {rotationOn}},
      {"climate zone changed in the job after the run: the baseline carries zone 5's values",
       "job.xml",
       {},
       false,
       false,
       1,
       {"Stale baseline.", "do not carry the values of the job's climate zone (zone7, settings table table_5_5_7)",
        "carries those of zone5 (settings table table_5_5_5)", "the baseline was made for another climate zone",
        "Table 5.5-7 Building Envelope Requirements for Climate Zone 7"},
       {"changed at"},
       {{"job.xml", "<climatezone value=\"zone5\"/>", "<climatezone value=\"zone7\"/>"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    runExample(dir, c.edits, c.job);
    for (const Edit& e : c.jobAfterRun) {
      const std::filesystem::path file = dir / e.file;
      const std::filesystem::file_time_type ran = std::filesystem::last_write_time(file);
      std::string text = readFile(file);
      ASSERT_NE(text.find(e.from), std::string::npos) << e.from;
      writeFile(file, text.replace(text.find(e.from), e.from.size(), e.to));
      std::filesystem::last_write_time(file, ran);
    }
    const bool stale = c.inputChangedAfterRun || !c.jobAfterRun.empty();
    if (c.inputChangedAfterRun)
      std::filesystem::last_write_time(dir / "settings.xml",
                                       std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    report::ReportOptions options{c.job, dir.path().string(), "report.html"};
    options.allowStale = c.allowStale;
    options.json = "report.json";
    std::ostringstream out, err;
    EXPECT_EQ(report::runReportCommand(options, out, err), c.status) << err.str();
    EXPECT_EQ(out.str().find("STALE BASELINE: settings.xml changed at") != std::string::npos, c.inputChangedAfterRun)
        << out.str();
    EXPECT_EQ(err.str().find("the written baseline is stale") != std::string::npos, c.status != 0) << err.str();
    nlohmann::json json = nlohmann::json::parse(readFile(dir / "report.json"));
    EXPECT_EQ(json["stale"]["stale"], stale);
    EXPECT_EQ(json["stale"]["reasons"].size(), stale ? 1u : 0u) << json["stale"];
    EXPECT_EQ(json["checks"][0]["passed"], !stale);
    EXPECT_EQ(out.str().find("STALE BASELINE: ") != std::string::npos, stale) << out.str();

    ASSERT_EQ(runBrowser(browser, dir, "--dump-dom", "dom.html"), 0) << readFile(dir / "browser.log");
    std::string text = textOf(readFile(dir / "dom.html"));
    for (const std::string& t : c.present) EXPECT_NE(text.find(t), std::string::npos) << t;
    for (const std::string& t : c.absent) EXPECT_EQ(text.find(t), std::string::npos) << t;
  }
}

using Json = nlohmann::ordered_json;

// Splits CSV text (quoted fields, doubled quotes, CRLF line ends) into rows.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') rows.back().back() += text[++i];
      else if (c == '"') quoted = false;
      else rows.back().back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

// The proposed opaque constructions beside the baseline, by hand from their
// layers; every window, door and skylight part with its change, alike on the
// page, in the JSON and in the CSV.
TEST(ReportPage, ProposedBesideBaselineAndEachOpening) {
  TempDir dir;
  // The name a modeller knows the curtain wall by, with a comma and quotes.
  runExample(dir, {{"materials_office.xml", "<window name=\"curtainwall_glazing\" ",
                    "<window name=\"curtainwall_glazing\" description=\"Curtain wall, &quot;CW-1&quot;\" "}});
  report::ReportOptions options{"job.xml", dir.path().string(), "report.html"};
  options.json = "report.json";
  options.csv = "openings.csv";
  std::ostringstream out, err;
  ASSERT_EQ(report::runReportCommand(options, out, err), 0) << err.str();
  // In the file's order of fields, which the CSV keeps.
  Json json = Json::parse(readFile(dir / "report.json"));

  // U = 1 / (Rsi + Rse + sum of thickness / conductivity): the wall 0.13 + 0.04 +
  // 0.09/0.77 + 0.12/0.036 + 2 x 0.0125/0.25; the roof 0.10 + 0.04 + 0.008/0.23 +
  // 0.14/0.023 + 0.0009/50; the below-grade wall without surface resistances.
  struct Row {
    const char* name;
    const char* occupancy;
    double proposed;
    const char* page;  // the row as the browser shows its text
  };
  const Row rows[] = {
      {"ext_wall_office", "nonresidential", 1 / (0.17 + 0.09 / 0.77 + 0.12 / 0.036 + 0.025 / 0.25),
       "ext_wall_officewalls_steel_framednonresidentialU-0.2688U-0.363U-0.363walls_steel_framed_nr"},
      {"roof_office", "nonresidential", 1 / (0.14 + 0.008 / 0.23 + 0.14 / 0.023 + 0.0009 / 50),
       "roof_officeroofs_ins_above_decknonresidentialU-0.1597U-0.273U-0.273roofs_ins_above_deck_nr"},
      {"basement_wall", "nonresidential", 0.4046, "basement_wallwalls_below_gradenonresidentialC-0.4046C-0.676C-0.676"},
      {"ext_wall_storage", "semiheated", 0.3599, "ext_wall_storagewalls_steel_framedsemiheatedU-0.3599U-0.704U-0.704"},
  };
  const Json& proposed = json["proposed_opaque_constructions"];
  EXPECT_EQ(proposed.size(), 8u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto found = std::find_if(proposed.begin(), proposed.end(), [&](const Json& p) {
      return p["name"] == row.name && p["occupancy"] == row.occupancy;
    });
    ASSERT_NE(found, proposed.end());
    EXPECT_TRUE(report::sameAtFourDigits((*found)["proposed"].get<double>(), row.proposed)) << (*found)["proposed"];
    EXPECT_FALSE((*found)["given_u_factor"].get<bool>());
  }

  // Every window, door and skylight part of the three blocks; the CSV holds
  // the JSON's rows, field by field.
  const Json& openings = json["openings"];
  std::map<std::string, int> kinds;
  for (const Json& o : openings) ++kinds[o["kind"].get<std::string>()];
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"door", 3}, {"skylight", 3}, {"window", 13}}));
  std::vector<std::vector<std::string>> csv = csvRows(readFile(dir / "openings.csv"));
  ASSERT_EQ(csv.size(), openings.size() + 1);
  std::vector<std::string> keys;
  for (const auto& item : openings[0].items()) keys.push_back(item.key());
  EXPECT_EQ(csv[0], keys);
  for (size_t i = 0; i < openings.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(csv[i + 1].size(), keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
      const Json& v = openings[i][keys[k]];
      if (v.is_null()) EXPECT_EQ(csv[i + 1][k], "");
      else if (v.is_string()) EXPECT_EQ(csv[i + 1][k], v.get<std::string>());
      else EXPECT_EQ(std::stod(csv[i + 1][k]), v.get<double>()) << keys[k];
    }
  }
  const Json& curtain = openings[0];
  EXPECT_EQ(curtain["description"], "Curtain wall, \"CW-1\"");
  EXPECT_EQ(curtain["orientation"], "south");
  EXPECT_EQ(curtain["proposed_area"], 86.4);
  // The south sector: glazing cut to 40 % of the building's gross wall, walls grown.
  EXPECT_NEAR(curtain["factor"].get<double>(), json["sector_factors"][4]["window_factor"].get<double>(), 1e-9);
  EXPECT_GT(json["sector_factors"][4]["wall_factor"].get<double>(), 1);

#ifndef _WIN32
  std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
  ASSERT_EQ(runBrowser(browser, dir, "--dump-dom", "dom.html"), 0) << readFile(dir / "browser.log");
  std::string text = textOf(readFile(dir / "dom.html"));
  for (const Row& row : rows) EXPECT_NE(text.find(row.page), std::string::npos) << row.page;
  EXPECT_NE(text.find("office_groundcurtainwall_glazingwindowfenestr_metal_curtainsouth86.480.40.930"
                      "curtainwall_glazing_fmc_nr"),
            std::string::npos);
  // The name the modeller knows, beside the id of the proposed construction.
  EXPECT_NE(text.find("curtainwall_glazing_fmc_nrcurtainwall_glazing Curtain wall, \"CW-1\"fenestr_metal_curtain"),
            std::string::npos);
  EXPECT_NE(text.find("19 parts; the factor is the baseline area over the proposed one."), std::string::npos);
#endif
}

// The drawings of a dumped page, each with its variant, turn and the
// polygons of each class it draws.
struct DrawnSvg {
  std::string variant, turn;
  int windows = -1;  // as the drawing counts them
  std::map<std::string, int> polygons;
};

std::vector<DrawnSvg> drawingsOf(const std::string& dom) {
  std::vector<DrawnSvg> out;
  auto attribute = [](const std::string& tag, const std::string& name) {
    size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return std::string();
    at += name.size() + 3;
    return tag.substr(at, tag.find('"', at) - at);
  };
  for (size_t at = dom.find("<svg class=\"drawing"); at != std::string::npos; at = dom.find("<svg class=\"drawing", at + 1)) {
    std::string tag = dom.substr(at, dom.find('>', at) - at);
    std::string body = dom.substr(at, dom.find("</svg>", at) - at);
    DrawnSvg d{attribute(tag, "data-variant"), attribute(tag, "data-turn"), std::stoi(attribute(tag, "data-windows")), {}};
    for (size_t p = body.find("<polygon class=\""); p != std::string::npos; p = body.find("<polygon class=\"", p + 1)) {
      size_t start = p + 16;
      ++d.polygons[body.substr(start, body.find('"', start) - start)];
    }
    for (size_t p = body.find("<path class=\""); p != std::string::npos; p = body.find("<path class=\"", p + 1)) {
      size_t start = p + 13;
      ++d.polygons[body.substr(start, body.find('"', start) - start)];
    }
    out.push_back(std::move(d));
  }
  return out;
}

// The north arrow of an imported model points at true north as the import
// reads the building's coordinates: a campus azimuth A turns the model's +y
// axis A degrees clockwise from north, so north is +y turned back by A. It
// is the same in every drawing: a variant turns its building, not north.
TEST(ReportDrawing, TheNorthArrowFollowsTheModelAzimuth) {
  for (double azimuth : {0.0, 90.0, 30.0, -45.0}) {
    SCOPED_TRACE(azimuth);
    TempDir dir;
    std::string gbxml = readFile(fixturePath("export/gable_box.xml"));
    const std::string given = "<CADModelAzimuth>0</CADModelAzimuth>";
    ASSERT_NE(gbxml.find(given), std::string::npos);
    gbxml.replace(gbxml.find(given), given.size(), fmt::format("<CADModelAzimuth>{:g}</CADModelAzimuth>", azimuth));
    writeFile(dir / "box.xml", gbxml);
    import::ImportOptions options;
    options.input = dir / "box.xml";
    options.outputFolder = dir / "model";
    options.climateZone = "zone4";
    options.settings = std::filesystem::path(QORBB_SETTINGS_DIR) / "settings-90.1-2019-si.xml";
    import::ImportResult imported = import::importGbxml(options);
    ASSERT_EQ(imported.status, 0) << imported.message;
    {
      ScopedCwd cwd(dir / "model");
      ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
    }
    std::string error;
    std::optional<report::BaselineReport> r = report::readBaselineReport(dir / "model", "job.xml", error);
    ASSERT_TRUE(r) << error;
    report::BuildingDrawings drawings = report::drawBuilding(dir / "model", *r);
    ASSERT_TRUE(drawings.fromGeometry) << drawings.why;
    // North in gbXML coordinates, seen from the south-west and above as the
    // drawing projects it: x to the right and down, y to the left and down.
    const double a = azimuth * 3.14159265358979323846 / 180, c = std::cos(3.14159265358979323846 / 6), h = 0.5;
    const double northX = -std::sin(a), northY = std::cos(a);
    double screenX = (northX - northY) * c, screenY = -(northX + northY) * h;
    const double length = std::hypot(screenX, screenY);
    screenX /= length, screenY /= length;
    std::vector<const report::Drawing*> all;
    for (const report::Drawing& d : drawings.main) all.push_back(&d);
    for (const report::Drawing& d : drawings.variants) all.push_back(&d);
    ASSERT_EQ(all.size(), 2u + r->variants.size());
    for (const report::Drawing* d : all) {
      SCOPED_TRACE(d->label);
      // The drawing is a well-formed SVG element whose north arrow is a
      // group of class "north" that starts with the arrow's line.
      std::optional<XmlElement> svg = parseXml(d->svg);
      ASSERT_TRUE(svg) << d->svg;
      const XmlElement* line = nullptr;
      for (const XmlElement* g : svg->descendants("g"))
        if (g->attribute("class") == "north" && !g->children.empty() && g->children.front().name == "line")
          line = &g->children.front();
      ASSERT_TRUE(line) << d->svg;
      const double dx = std::stod(line->attribute("x2")) - std::stod(line->attribute("x1")),
                   dy = std::stod(line->attribute("y2")) - std::stod(line->attribute("y1"));
      EXPECT_NEAR(dx / std::hypot(dx, dy), screenX, 0.01);
      EXPECT_NEAR(dy / std::hypot(dx, dy), screenY, 0.01);
    }
  }
}

// The building drawn, proposed beside baseline and every variant turned: an
// imported building from its polygons, every window drawn once per drawing;
// the example, which has no polygons, as a compass rose of its ratios.
TEST(ReportPage, TheBuildingDrawnPerVariant) {
#ifdef _WIN32
  GTEST_SKIP() << "the page is checked in a browser by the Linux suite; no Windows browser runs here";
#else
  std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
  struct Case {
    const char* what;
    bool imported;
    std::vector<std::string> main;  // the variants of the drawings before the variants' own
  };
  const Case cases[] = {
      {"an imported office from its gbXML polygons", true, {"", "_baseline_000"}},
      {"the example, without polygons, as a compass rose", false, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::path folder = dir.path();
    if (c.imported) {
      import::ImportOptions options;
      options.input = fixturePath("gbxml/TwoStoryOffice_Trane.xml");
      options.outputFolder = folder = dir / "model";
      options.climateZone = "zone4";
      options.settings = std::filesystem::path(QORBB_SETTINGS_DIR) / "settings-90.1-2019-si.xml";
      import::ImportResult imported = import::importGbxml(options);
      ASSERT_EQ(imported.status, 0) << imported.message;
      ScopedCwd cwd(folder);
      ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
    } else {
      runExample(dir);
    }
    report::ReportOptions options{"job.xml", folder.string(), "report.html"};
    options.json = "report.json";
    std::ostringstream out, err;
    ASSERT_EQ(report::runReportCommand(options, out, err), 0) << err.str();
    Json json = Json::parse(readFile(folder / "report.json"));
    int windows = 0;
    for (const Json& o : json["openings"]) windows += o["kind"] == "window";
    ASSERT_GT(windows, 0);

    std::string command = "timeout 120 " + browser + " --headless --no-sandbox --disable-gpu --disable-dev-shm-usage" +
                          " --user-data-dir=" + (dir / "profile").string() + " --dump-dom file://" +
                          (folder / "report.html").string() + " >" + (dir / "dom.html").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<DrawnSvg> drawn = drawingsOf(readFile(dir / "dom.html"));
    const std::vector<std::string> variants = {"_baseline_000", "_baseline_090", "_baseline_180", "_baseline_270"};
    ASSERT_EQ(drawn.size(), c.main.size() + variants.size());
    // The JSON names the same drawings with the same counts.
    EXPECT_EQ(json["drawing"]["from_geometry"], c.imported);
    ASSERT_EQ(json["drawing"]["drawings"].size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      const Json& d = json["drawing"]["drawings"][i];
      EXPECT_EQ(d["windows"].get<int>(), drawn[i].windows);
      EXPECT_EQ(d["variant"].is_null() ? std::string() : d["variant"].get<std::string>(), drawn[i].variant);
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
      SCOPED_TRACE(i);
      const DrawnSvg& d = drawn[i];
      const bool variant = i >= c.main.size();
      EXPECT_EQ(d.variant, variant ? variants[i - c.main.size()] : c.main[i]);
      EXPECT_EQ(d.turn, variant ? std::to_string(90 * (i - c.main.size())) : "0");
      // Every window part of the model, once in every drawing.
      EXPECT_EQ(d.windows, windows);
      if (c.imported) {
        EXPECT_EQ(d.polygons.at("window"), windows);
        EXPECT_GT(d.polygons.at("wall"), 0);
        EXPECT_GT(d.polygons.at("roof"), 0);
      } else {
        // A wedge per sector with glazing: the baseline's, and beside it on the main rose the proposed.
        EXPECT_EQ(d.polygons.at("baseline"), 6);
        EXPECT_EQ(d.polygons.count("proposed") ? d.polygons.at("proposed") : 0, variant ? 0 : 6);
      }
    }
  }
#endif
}


// What the import did, shown from the record it left in the model folder: the
// page's Import section, a line of the text summary and the summary in the
// JSON; a model without a record shows none of them.
TEST(ReportPage, TheImportSectionShowsTheRecord) {
#ifdef _WIN32
  GTEST_SKIP() << "the page is checked in a browser by the Linux suite; no Windows browser runs here";
#else
  std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
  for (bool imported : {true, false}) {
    SCOPED_TRACE(imported ? "an imported office" : "the example, never imported");
    TempDir dir;
    std::filesystem::path folder = dir.path();
    if (imported) {
      import::ImportOptions options;
      options.input = fixturePath("gbxml/TwoStoryOffice_Trane.xml");
      options.outputFolder = folder = dir / "model";
      options.climateZone = "zone4";
      options.settings = std::filesystem::path(QORBB_SETTINGS_DIR) / "settings-90.1-2019-si.xml";
      import::ImportResult result = import::importGbxml(options);
      ASSERT_EQ(result.status, 0) << result.message;
      ScopedCwd cwd(folder);
      ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
    } else {
      runExample(dir);
    }
    report::ReportOptions options{"job.xml", folder.string(), (dir / "report.html").string()};
    options.json = "report.json";
    std::ostringstream out, err;
    ASSERT_EQ(report::runReportCommand(options, out, err), 0) << err.str();
    ASSERT_EQ(runBrowser(browser, dir, "--dump-dom", "dom.html"), 0)
        << readFile(dir / "browser.log");
    const std::string dom = readFile(dir / "dom.html");
    const size_t at = dom.find("<section class=\"sheet\" id=\"import\">");
    const Json json = Json::parse(readFile(folder / "report.json"));
    if (!imported) {
      EXPECT_EQ(at, std::string::npos);
      EXPECT_EQ(out.str().find("Imported:"), std::string::npos);
      EXPECT_TRUE(json["import_summary"].is_null());
      continue;
    }
    ASSERT_NE(at, std::string::npos);
    const std::string section = dom.substr(at, dom.find("</section>", at) - at);
    // After the first page, before the drawing.
    EXPECT_LT(dom.find("<section class=\"first\">"), at);
    EXPECT_GT(dom.find("id=\"drawing\""), at);
    const Json record = Json::parse(readFile(folder / "import_record.json"));
    const Json& summary = record["summary"];
    EXPECT_EQ(json["import_summary"], summary);
    EXPECT_NE(section.find("<code>" + record["source"]["path"].get<std::string>() + "</code>"), std::string::npos);
    // Every type read, with its count and area; every warning and stand-in.
    for (const char* group : {"surfaces", "openings"})
      for (const Json& r : summary["read"][group])
        EXPECT_NE(section.find(fmt::format("<td>{}</td><td class=\"num\">{}</td><td class=\"num\">{:.1f}</td>",
                                           r["type"].get<std::string>(), r["count"].get<int>(), r["area"].get<double>())),
                  std::string::npos)
            << group << " " << r["type"];
    EXPECT_NE(section.find("<td>ExteriorWall</td><td class=\"num\">46</td>"), std::string::npos);
    for (const Json& w : summary["warnings"])
      EXPECT_NE(section.find("<code>" + w["id"].get<std::string>() + "</code>"), std::string::npos) << w["id"];
    ASSERT_FALSE(summary["warnings"].empty());
    ASSERT_FALSE(summary["stand_ins"].empty());
    EXPECT_NE(section.find("opn-w69"), std::string::npos);
    // Skipped parts, one row per type and reason: every id in it.
    ASSERT_FALSE(summary["skipped"].empty());
    for (const Json& k : summary["skipped"])
      EXPECT_NE(section.find(k["id"].get<std::string>()), std::string::npos) << k["id"];
    EXPECT_NE(section.find("<td>surface</td><td>Shade</td><td class=\"num\">148</td>"), std::string::npos);
    EXPECT_NE(section.find("<h3>Reclassified by geometry</h3>\n<p>Nothing.</p>"), std::string::npos);
    // One short line in the terminal.
    EXPECT_NE(out.str().find("\nImported: "), std::string::npos) << out.str();
  }
#endif
}

}  // namespace
}  // namespace qorbb::test
