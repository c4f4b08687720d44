// Baseline fenestration of the stable baseline, worked by hand: windows
// brought to a building area type's ratio sector by sector, the band that
// selects a table row, the skylight share.
#include <gtest/gtest.h>

#include <cmath>

#include "rules/fenestration.h"
#include "rules/settings.h"

namespace qorbb::test {
namespace {

constexpr int north = 0, east = 2, south = 4, southWest = 5;

struct Sector {
  int sector;
  double wall, window;
  double baselineWindow, baselineWall;  // hand-computed
  double addedWall = 0;
};

TEST(WindowsToRatio, EverySectorTakesOrGivesItsShare) {
  struct Case {
    const char* what;
    double target;
    std::vector<Sector> sectors;
    double baselineRatio;
    bool missed;
  };
  const Case cases[] = {
      {"office over 50,000 ft2, 30 % proposed: 40 %", 0.40, {{south, 70, 30, 40, 60}}, 0.40, false},
      {"stand-alone retail, 30 % proposed: 11 %", 0.11, {{south, 70, 30, 11, 89}}, 0.11, false},
      // 8 of 100 m2 to 19: every window x 2.375, each sector's walls give
      // what its windows take.
      {"small office, 8 % proposed: 19 %", 0.19,
       {{south, 44, 6, 14.25, 35.75}, {north, 28, 2, 4.75, 25.25}, {east, 20, 0, 0, 20}}, 0.19, false},
      // 26 of 100 m2 to 40 would glaze the south 27.7 of its 20 m2: the south
      // is glazed whole and the north takes the other 20.
      {"a sector that would overflow", 0.40, {{south, 2, 18, 20, 0}, {north, 72, 8, 20, 60}}, 0.40, false},
      // Only the south has windows and it holds 10 m2 of the 40 wanted.
      {"a target the sectors cannot hold", 0.40, {{south, 5, 5, 10, 0}, {north, 90, 0, 0, 90}}, 0.10, true},
      // Glass only in the south-west: the windows it loses become new wall.
      {"a sector without walls", 0.11, {{southWest, 0, 30, 11, 0, 19}, {south, 70, 0, 0, 70}}, 0.11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SectorAreas areas;
    for (const Sector& s : c.sectors) {
      areas.wall[s.sector] = s.wall;
      areas.window[s.sector] = s.window;
    }
    WindowsToRatio result = windowsToRatio(areas, c.target);
    EXPECT_FALSE(result.noWindows);
    EXPECT_EQ(result.targetMissed, c.missed);
    EXPECT_NEAR(result.baselineRatio, c.baselineRatio, 1e-12);
    for (const Sector& s : c.sectors) {
      SCOPED_TRACE(s.sector);
      EXPECT_NEAR(s.window * result.windowFactors[s.sector], s.baselineWindow, 1e-9);
      EXPECT_NEAR(s.wall * result.wallFactors[s.sector], s.baselineWall, 1e-9);
      EXPECT_NEAR(result.addedWall[s.sector], s.addedWall, 1e-9);
      // The gross wall of the sector stays what it was.
      EXPECT_NEAR(s.window * result.windowFactors[s.sector] + s.wall * result.wallFactors[s.sector] +
                      result.addedWall[s.sector],
                  s.wall + s.window, 1e-9);
    }
  }
}

TEST(WindowsToRatio, AGroupWithoutWindowsGetsNone) {
  SectorAreas areas;
  areas.wall[north] = 100;
  areas.window[north] = 0.0000009;  // a trace counts as none
  WindowsToRatio result = windowsToRatio(areas, 0.31);
  EXPECT_TRUE(result.noWindows);
  EXPECT_FALSE(result.targetMissed);
  for (int s = 0; s < sectorCount; ++s) {
    EXPECT_EQ(result.windowFactors[s], 1);
    EXPECT_EQ(result.wallFactors[s], 1);
    EXPECT_EQ(result.addedWall[s], 0);
  }
}

TEST(WindowsToRatio, AreasThatAreNotNumbersLeaveTheGroupAsProposed) {
  SectorAreas areas;
  areas.wall[north] = 50;
  areas.window[north] = std::nan("");
  WindowsToRatio result = windowsToRatio(areas, 0.31);
  EXPECT_FALSE(result.noWindows);
  EXPECT_FALSE(result.targetMissed);
  EXPECT_EQ(result.windowFactors[north], 1);
  EXPECT_EQ(result.wallFactors[north], 1);
  EXPECT_EQ(result.baselineRatio, 0);
}

TEST(FenestrationBands, TheBandOfARatioSelectsItsRow) {
  const std::vector<Band> vertical = {{0, 10}, {10, 20}, {20, 30}, {30, 40}};
  const std::vector<Band> skylight = {{0, 2}, {2, 100}};
  struct Case {
    const std::vector<Band>* bands;
    double ratio;
    int band;
  } cases[] = {
      {&vertical, 0, 0},    {&vertical, 0.07, 0}, {&vertical, 0.10, 0}, {&vertical, 0.1000001, 1},
      {&vertical, 0.19, 1}, {&vertical, 0.24, 2}, {&vertical, 0.31, 3}, {&vertical, 0.40, 3},
      {&vertical, 0.55, 3}, {&skylight, 0.02, 0}, {&skylight, 0.025, 1}, {&skylight, 0.03, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(bandOf(*c.bands, c.ratio), c.band) << c.ratio;
  // Bands in any order: the lowest band that holds the ratio.
  EXPECT_EQ(bandOf({{20, 30}, {0, 10}, {10, 20}}, 0.15), 2);
  EXPECT_EQ(bandOf({}, 0.15), -1);
}

TEST(FenestrationBands, ARatioAtABandsTopStaysInItWhateverTheLastDigit) {
  // Area sums come out a unit or two in the last place off: 0.1 * 3 is
  // 0.30000000000000004. Such a ratio lies at the band's top, not in the
  // next band; a thousandth of a percent above the top is the next band.
  const std::vector<Band> vertical = {{0, 10}, {10, 20}, {20, 30}, {30, 40}};
  const std::vector<Band> skylight = {{0, 2}, {2, 100}};
  struct Case {
    const std::vector<Band>* bands;
    double ratio;
    int band;
  } cases[] = {
      {&vertical, 0.1 * 3, 2},               {&vertical, 0.20000000000000007, 1},
      {&vertical, 0.10000000000000002, 0},   {&vertical, std::nextafter(0.3, 1.0), 2},
      {&vertical, 0.20001, 2},               {&skylight, std::nextafter(0.02, 1.0), 0},
      {&skylight, 0.02001, 1},               {&vertical, std::nextafter(0.4, 1.0), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(bandOf(*c.bands, c.ratio), c.band) << c.ratio;
}

TEST(FenestrationBands, AGroupBroughtToATypesRatioTakesThatRatiosBand) {
  // Every ratio of the building area type table that is a band's top
  // (Retail (strip mall) 0.2) must give the row of that band once the
  // group's windows are scaled to it, whatever its walls.
  const std::vector<Band> vertical = {{0, 10}, {10, 20}, {20, 30}, {30, 40}};
  const double walls[][2] = {{287.9, 72.5}, {215.44631576, 38.12102923}, {664.9, 251.1}, {1.1, 0.7}, {100, 50}};
  for (const auto& [wall, window] : walls) {
    for (double target : {0.1, 0.2, 0.3}) {
      SectorAreas areas;
      areas.wall[north] = wall;
      areas.window[north] = window;
      areas.wall[south] = wall / 3;
      areas.window[south] = window * 1.7;
      WindowsToRatio result = windowsToRatio(areas, target);
      EXPECT_EQ(bandOf(vertical, result.baselineRatio), bandOf(vertical, target))
          << wall << " " << window << " " << target << " reached " << result.baselineRatio;
    }
  }
}

// Which row of the climate table a baseline class takes: its own row where
// the table has one, else the band its baseline ratio falls in; a class that
// is no fenestration, or a table without bands of the kind, keeps its own.
TEST(FenestrationRowName, OwnRowOrTheBandOfTheBaselineRatio) {
  auto bands = [](std::vector<std::string> names, std::vector<Band> bands) {
    return BandRows{std::move(names), std::move(bands)};
  };
  ClimateTable banded{"table_g3_4",
                      {{"fenestr_mfother", {}}, {"fv_0_10", {}}, {"fv_10_20", {}}, {"fv_20_30", {}},
                       {"fv_30_40", {}}, {"sky_0_2", {}}, {"sky_2_100", {}}},
                      bands({"fv_0_10", "fv_10_20", "fv_20_30", "fv_30_40"}, {{0, 10}, {10, 20}, {20, 30}, {30, 40}}),
                      bands({"sky_0_2", "sky_2_100"}, {{0, 2}, {2, 100}})};
  ClimateTable windowsOnly = banded;
  windowsOnly.skylightBands = {};
  const ClimateTable plain{"table_5_5_5", {{"fenestr_nonmetal", {}}, {"skylight_curb_glass_0_2", {}}}, {}, {}};
  constexpr AshraeType wall = 2, mfother = 8, nonmetal = 11, curbGlass = 12, sloped = 14;
  struct Case {
    const char* name;
    const ClimateTable* table;
    AshraeType code;
    const char* ownRow;
    double ratio;
    const char* row;
  } cases[] = {
      {"a wall keeps its row, banded table or not", &banded, wall, "walls_steel_framed", 0.25, "walls_steel_framed"},
      {"glazing with its own row in the table", &banded, mfother, "fenestr_mfother", 0.25, "fenestr_mfother"},
      {"glazing without: the band of its ratio", &banded, nonmetal, "fenestr_nonmetal", 0.25, "fv_20_30"},
      {"no glazing at all: the lowest band", &banded, nonmetal, "fenestr_nonmetal", 0, "fv_0_10"},
      {"at a band's top: that band", &banded, nonmetal, "fenestr_nonmetal", 0.1, "fv_0_10"},
      {"at the top, a unit off in the last place", &banded, nonmetal, "fenestr_nonmetal", 0.1 * 3, "fv_20_30"},
      {"just above a top: the next band", &banded, nonmetal, "fenestr_nonmetal", 0.20001, "fv_20_30"},
      {"at the highest top", &banded, nonmetal, "fenestr_nonmetal", 0.4, "fv_30_40"},
      {"beyond the highest band: the highest", &banded, nonmetal, "fenestr_nonmetal", 0.8, "fv_30_40"},
      {"a skylight at the top of its lowest band", &banded, curbGlass, "skylight_curb_glass_0_2", 0.02, "sky_0_2"},
      {"a skylight above it", &banded, sloped, "skylight_sloped_2_5", 0.03, "sky_2_100"},
      {"a skylight, the table banding only windows", &windowsOnly, curbGlass, "skylight_curb_glass_0_2", 0.03,
       "skylight_curb_glass_0_2"},
      {"a table without bands: the own row, also a missing one", &plain, mfother, "fenestr_mfother", 0.25,
       "fenestr_mfother"},
      {"a table without bands, a row it has", &plain, nonmetal, "fenestr_nonmetal", 0.25, "fenestr_nonmetal"},
      {"no own row and no table row: the band", &banded, nonmetal, "", 0.15, "fv_10_20"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fenestrationRowName(*c.table, c.code, c.ownRow, c.ratio), c.row) << c.name;
  }
}

TEST(FenestrationBands, OnlyWholeBandTextsRead) {
  ASSERT_TRUE(parseBand("10-20"));
  EXPECT_EQ(parseBand("10-20")->low, 10);
  EXPECT_EQ(parseBand("2-100")->high, 100);
  EXPECT_EQ(parseBand("0.5-2.5")->high, 2.5);
  for (const char* text : {"", "10", "10-", "-20", "20-10", "10-10", "a-b", "10-20x", " 10-20", "-5-10", "10--20"}) {
    EXPECT_FALSE(parseBand(text)) << text;
  }
}

TEST(BuildingAreaTypes, NamesMatchIgnoringCase) {
  const std::vector<BuildingAreaType> table = {{"All others", 0.4}, {"Office > 50,000 sq ft", 0.4},
                                               {"Retail (stand alone)", 0.11}};
  ASSERT_TRUE(findBuildingAreaType(table, "office > 50,000 SQ FT"));
  EXPECT_EQ(findBuildingAreaType(table, "retail (STAND ALONE)")->name, "Retail (stand alone)");
  EXPECT_EQ(findBuildingAreaType(table, "Retail (stand alone)")->windowWallRatio, 0.11);
  EXPECT_FALSE(findBuildingAreaType(table, "Retail"));
  EXPECT_FALSE(findBuildingAreaType(table, "Retail (stand alone) "));
  EXPECT_TRUE(isAllOthers("ALL OTHERS"));
  EXPECT_FALSE(isAllOthers("All"));
}

TEST(SkylightShare, TheLesserOfProposedAndTheLimit) {
  struct Case {
    double skylight, roof, limit, share;
  } cases[] = {
      {4, 96, 0.03, 0.03},      // 4 % cut to 3 %
      {2.5, 97.5, 0.03, 0.025}, // 2.5 % kept
      {6, 94, 0.05, 0.05},      // the 5 % of 90.1-2007
      {10, 0, 0.03, 0.03},      // no roof: the limit
      {0, 100, 0.03, 0},        // no skylights
  };
  for (const Case& c : cases) EXPECT_NEAR(baselineShare(c.skylight, c.roof, c.limit), c.share, 1e-12);
}

}  // namespace
}  // namespace qorbb::test
