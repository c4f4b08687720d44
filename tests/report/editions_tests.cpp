// The report of runs under the other editions: it names the edition, the
// limits that applied and the band each window copy was taken from.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <qorbb/qorbb.h>

#include <sstream>

#include "report_command.h"
#include "support/json_schema.h"
#include "support/test_support.h"

namespace qorbb::test {
namespace {

using Json = nlohmann::json;

// The example office run with one of its edition jobs, or with its office
// floors given a building area type; the report's text and JSON.
struct Reported {
  std::string text;
  Json json;
  std::string page;
};

// Runs the job and then the report on the same folder, in that order, because the report reads the
// files the run writes. The checks are EXPECT and not ASSERT, since ASSERT cannot be used in a
// function that returns a value. The three outputs are returned as copies, so a second call on the
// same folder may overwrite report.json and page.html.
Reported reportOf(const TempDir& dir, const std::string& job) {
  ScopedCwd cwd(dir.path());
  EXPECT_EQ(QORBB_run(job.c_str()), QORBB_OK);
  report::ReportOptions options;
  options.job = job;
  options.folder = dir.path().string();
  options.json = "report.json";
  options.output = "page.html";
  std::ostringstream out, err;
  EXPECT_EQ(report::runReportCommand(options, out, err), 0) << err.str();
  expectMatchesSchema("report.schema.json", dir / "report.json");
  return {out.str(), Json::parse(readFile(dir / "report.json")), readFile(dir / "page.html")};
}

bool hasLine(const std::string& text, const std::string& start) {
  // The leading newline ties the match to the start of a line, so the very first line of the text
  // can never match. The rest of the line after the given start is not compared.
  return text.find("\n" + start) != std::string::npos;
}

TEST(ReportEditions, TheExampleOfficeUnderTheStableBaseline) {
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  Reported r = reportOf(dir, "job-2019.xml");
  EXPECT_TRUE(hasLine(r.text, "Rated against ASHRAE 90.1-2019 Appendix G")) << r.text;
  // The 40 % limit holds for each conditioning category, opaque doors in the
  // gross wall: the office floors are cut to 40 %, the semiheated storage
  // keeps its 5.5 %.
  EXPECT_TRUE(hasLine(r.text, "  WWR total (limit 40 %)  41.9 %    25.9 %")) << r.text;
  EXPECT_TRUE(hasLine(r.text, "  SRR (limit 3 %)         6.6 %     3.0 %")) << r.text;
  EXPECT_TRUE(hasLine(r.text, "  curtainwall_glazing_fv40_nr    fenestr_vertical_30to40 (WWR 30-40 %)  1.7 -> 3.237  "
                              "0.35 -> 0.39"))
      << r.text;
  EXPECT_TRUE(hasLine(r.text, "  skylight_glass_sky100_nr       skylight_2to100 (SRR 2-100 %)  ")) << r.text;
  EXPECT_EQ(r.json["edition"], "90.1-2019 Appendix G");
  EXPECT_EQ(r.json["limits"]["skylight_roof"], 0.03);
  EXPECT_EQ(r.json["limits"]["window_wall"], 0.4);
  EXPECT_TRUE(r.json["limits"]["building_area_types"].empty());
  int banded = 0;
  for (const Json& w : r.json["window_constructions"]) {
    if (w["band"].is_null()) {
      EXPECT_EQ(w["row"].get<std::string>().rfind("opaque_door", 0), 0u) << w["row"];
      continue;
    }
    ++banded;
    // The band of each category's building-wide ratio: 40 % of the offices'
    // gross wall, 5.5 % of the storage's.
    const bool skylight = w["row"].get<std::string>().rfind("skylight", 0) == 0;
    const bool semiheated = w["occupancy"] == "semiheated";
    EXPECT_EQ(w["band"]["of"], skylight ? "gross_roof" : "gross_wall");
    EXPECT_EQ(w["band"]["percent"], skylight ? "2-100" : semiheated ? "0-10" : "30-40") << w["name"];
  }
  EXPECT_EQ(banded, 14);
  EXPECT_NE(r.page.find("ASHRAE 90.1-2019 Appendix G"), std::string::npos);
  EXPECT_NE(r.page.find("limit 3 %"), std::string::npos);
  EXPECT_NE(r.page.find("fenestr_vertical_30to40 (WWR 30-40 %)"), std::string::npos);
  EXPECT_EQ(r.page.find("id=\"area-types\""), std::string::npos);

  // Under 90.1-2010 the limits of 2007 and no bands.
  Reported r2010 = reportOf(dir, "job-2010.xml");
  EXPECT_TRUE(hasLine(r2010.text, "Rated against ASHRAE 90.1-2010")) << r2010.text;
  EXPECT_TRUE(hasLine(r2010.text, "  SRR (limit 5 %)         6.6 %     5.0 %")) << r2010.text;
  for (const Json& w : r2010.json["window_constructions"]) EXPECT_TRUE(w["band"].is_null());
}

TEST(ReportEditions, BuildingAreaTypesAndTheirRatios) {
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  // Both office files get the type. The storage block keeps none, which gives the "other blocks"
  // line below something to cover.
  for (const char* floor : {"office_ground.xml", "office_upper.xml"}) {
    std::string text = readFile(dir / floor);
    const std::string from = "<building ashraeoccupation=\"nonresidential\"";
    // Stops here if the example no longer has this text; otherwise the replace below would be
    // given npos as its position and throw.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), from + " building_area_type=\"Office 5,000 to 50,000 sq ft\"");
    writeFile(dir / floor, text);
  }
  Reported r = reportOf(dir, "job-2022.xml");
  // The blanks straight after "total" show that no single limit is printed once building area
  // types apply; the limits move to the indented lines below it.
  EXPECT_TRUE(hasLine(r.text, "  WWR total  ")) << r.text;
  EXPECT_TRUE(hasLine(r.text, "    Office 5,000 to 50,000 sq ft (ratio 31 %)")) << r.text;
  EXPECT_TRUE(hasLine(r.text, "    other blocks (limit 40 %)")) << r.text;
  const Json& types = r.json["limits"]["building_area_types"];
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0]["name"], "Office 5,000 to 50,000 sq ft");
  EXPECT_EQ(types[0]["window_wall_ratio"], 0.31);
  // The ratio is calculated from the reduced window areas, so it is compared with a tolerance,
  // unlike the table's 0.31 above.
  EXPECT_NEAR(types[0]["baseline_window_wall_ratio"].get<double>(), 0.31, 1e-9);
  EXPECT_NE(r.page.find("<tr><td>Office 5,000 to 50,000 sq ft</td><td class=\"num\">31 %</td>"), std::string::npos)
      << r.page;
  // The office glazing was cut to 31 %: the 30-40 band.
  EXPECT_TRUE(hasLine(r.text, "  curtainwall_glazing_fv40_nr    fenestr_vertical_30to40 (WWR 30-40 %)")) << r.text;
}

TEST(ReportEditions, TheExampleOfficeUnderBothStableBaselineEditionsTypedAndUntyped) {
  // Every assembly gives its table value, every window copy its row, and the
  // readings of the stable baseline are named. Typed: the office floors an
  // office of 31 %, the storage a warehouse of 6 %.
  struct Case {
    const char* job;
    bool typed;
    double baselineGlazing;  // m2 of the gross wall, its opaque doors counted
    const char *officeBand, *storageBand;
  } cases[] = {
      {"job-2019.xml", false, 211.38, "30-40", "0-10"},
      {"job-2022.xml", false, 211.38, "30-40", "0-10"},
      {"job-2019.xml", true, 170.37, "30-40", "0-10"},
      {"job-2022.xml", true, 170.37, "30-40", "0-10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.job) + (c.typed ? " typed" : ""));
    TempDir dir;
    copyFolder(examplePath("office"), dir.path());
    if (c.typed) {
      for (auto [file, type] : {std::pair{"office_ground.xml", "Office 5,000 to 50,000 sq ft"},
                                std::pair{"office_upper.xml", "Office 5,000 to 50,000 sq ft"},
                                std::pair{"storage.xml", "Warehouse (nonrefrigerated)"}}) {
        std::string text = readFile(dir / file);
        const std::string from = "<building ";
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(), from + "building_area_type=\"" + type + "\" ");
        writeFile(dir / file, text);
      }
    }
    Reported r = reportOf(dir, c.job);
    EXPECT_NEAR(r.json["baseline"]["glazing"].get<double>(), c.baselineGlazing, 0.01);
    EXPECT_TRUE(hasLine(r.text, "Read as the Appendix G stable baseline:")) << r.text;
    EXPECT_GE(r.json["stable_baseline_rules"].size(), 6u);
    EXPECT_NE(r.page.find("id=\"stable-baseline\""), std::string::npos);
    for (const Json& o : r.json["opaque_constructions"]) EXPECT_TRUE(o["matches"].get<bool>()) << o["name"];
    for (const Json& w : r.json["window_constructions"]) {
      EXPECT_TRUE(w["matches"].get<bool>()) << w["name"];
      if (w["band"].is_null() || w["band"]["of"] != "gross_wall") continue;
      EXPECT_EQ(w["band"]["percent"], w["occupancy"] == "semiheated" ? c.storageBand : c.officeBand) << w["name"];
    }
    EXPECT_EQ(r.text.find("DIFFERS"), std::string::npos) << r.text;
    EXPECT_TRUE(r.json["names"]["passed"].get<bool>());
  }
  // 2010 reads no stable baseline.
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  EXPECT_TRUE(reportOf(dir, "job-2010.xml").json["stable_baseline_rules"].is_null());
}

// Under the stable baseline the run counts opaque doors in the gross wall
// that the windows are measured against; the report's gross wall and
// window-to-wall ratios count them as the run does, and only there. With
// every block of one building area type, the run's own ratios of the group
// are the building's.
TEST(ReportEditions, OpaqueDoorsInTheGrossWallAsTheRunCountsThem) {
  struct Case {
    const char* job;
    bool stable;
  } cases[] = {{"job.xml", false}, {"job-2010.xml", false}, {"job-2019.xml", true}, {"job-2022.xml", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    TempDir dir;
    copyFolder(examplePath("office"), dir.path());
    if (c.stable) {
      for (const char* file : {"office_ground.xml", "office_upper.xml", "storage.xml"}) {
        std::string text = readFile(dir / file);
        const std::string from = "<building ";
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(), from + "building_area_type=\"Office 5,000 to 50,000 sq ft\" ");
        writeFile(dir / file, text);
      }
    }
    Reported r = reportOf(dir, c.job);
    double doors = 0;
    for (const Json& o : r.json["openings"])
      if (o["kind"] == "door") doors += o["proposed_area"].get<double>();
    ASSERT_GT(doors, 0);
    for (const char* side : {"proposed", "baseline"}) {
      SCOPED_TRACE(side);
      const Json& a = r.json[side];
      EXPECT_NEAR(a["door"].get<double>(), c.stable ? doors : 0, 1e-9);
      const double gross = a["wall"].get<double>() + a["glazing"].get<double>() + a["door"].get<double>();
      EXPECT_NEAR(a["gross_wall"].get<double>(), gross, 1e-9);
      EXPECT_NEAR(a["window_wall_ratio"].get<double>(), a["glazing"].get<double>() / gross, 1e-12);
    }
    if (c.stable) {
      const Json& types = r.json["limits"]["building_area_types"];
      ASSERT_EQ(types.size(), 1u);
      EXPECT_NEAR(r.json["proposed"]["window_wall_ratio"].get<double>(),
                  types[0]["proposed_window_wall_ratio"].get<double>(), 1e-9);
      EXPECT_NEAR(r.json["baseline"]["window_wall_ratio"].get<double>(),
                  types[0]["baseline_window_wall_ratio"].get<double>(), 1e-9);
    }
  }
}

TEST(ReportEditions, EveryAssemblyOfTheExampleMeetsItsTableInEveryZoneOfEveryEdition) {
  // The office (nonresidential) and the storage (semiheated) in every
  // climate table of every shipped file: each baseline assembly gives its
  // table's U, C or F-factor from its layers to four significant digits, and
  // each window copy its row. The one exception is the semiheated roof of
  // the stable baseline's zones 0 and 1, whose bare template is better than
  // the table.
  const std::pair<const char*, std::vector<const char*>> editions[] = {
      {"settings.xml", {"zone1", "zone2", "zone3", "zone4", "zone5", "zone6", "zone7", "zone8"}},
      {"settings-90.1-2010-si.xml", {"zone0", "zone1", "zone2", "zone3", "zone4", "zone5", "zone6", "zone7", "zone8"}},
      {"settings-90.1-2019-si.xml",
       {"zone0", "zone1", "zone2", "zone3a", "zone3b", "zone3c", "zone4", "zone5", "zone6", "zone7", "zone8"}},
      {"settings-90.1-2022-si.xml",
       {"zone0", "zone1", "zone2", "zone3a", "zone3b", "zone3c", "zone4", "zone5", "zone6", "zone7", "zone8"}},
  };
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  for (const auto& [settings, zones] : editions) {
    for (const char* zone : zones) {
      SCOPED_TRACE(std::string(settings) + " " + zone);
      writeFile(dir / "zone.xml", std::string("<butdata><version value=\"2\"/><rotate_building value=\"false\"/>"
                                              "<call_qorcore value=\"false\"/><climatezone value=\"") +
                                      zone + "\"/><input zutfile=\"zones.xml\" settings=\"" + settings +
                                      "\"/><results log=\"zone_log.xml\" ext=\"_zone\"/></butdata>");
      Reported r = reportOf(dir, "zone.xml");
      const bool stable = std::string(settings).find("-2019-") != std::string::npos ||
                          std::string(settings).find("-2022-") != std::string::npos;
      const bool betterRoof = stable && (std::string(zone) == "zone0" || std::string(zone) == "zone1");
      std::vector<std::string> differing;
      for (const Json& o : r.json["opaque_constructions"]) {
        if (!o["matches"].get<bool>()) differing.push_back(o["name"]);
      }
      EXPECT_EQ(differing, betterRoof ? std::vector<std::string>{"roofs_ins_above_deck_sh"} : std::vector<std::string>{});
      EXPECT_GE(r.json["opaque_constructions"].size(), 8u);
      for (const Json& w : r.json["window_constructions"]) EXPECT_TRUE(w["matches"].get<bool>()) << w["name"];
    }
  }
}

}  // namespace
}  // namespace qorbb::test
