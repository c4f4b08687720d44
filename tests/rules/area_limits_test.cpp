// The limits on fenestration area as numbers: the factors of the limits,
// the scaled area of a wall, the skylight-to-roof ratio.
#include "rules/area_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qorbb {
namespace {

// A factor of 0 in the results means "leave as it is", not "scale to nothing". Half glazed: 50 of
// 100 is over the 40 % limit, so the windows take 0.4 * 100 / 50 = 0.8, and the 10 they lose go to
// the walls, (50 + 10) / 50 = 1.2. Shares exactly at a limit stay unscaled. The skylights follow
// the same pattern with 5 %: 10 of 100 gives 0.05 * 100 / 10 = 0.5.
TEST(ComputeAreaLimits, FactorsBringTheSharesDownToTheLimits) {
  struct Case {
    const char* what;
    double wall, window, roof, skylight;
    int sector;  // where the walls and windows lie
    double windowFactor, wallFactor, skylightFactor, roofFactor;
  };
  const Case cases[] = {
      {"half glazed", 50, 50, 0, 0, 4, 0.8, 1.2, 0, 0},
      {"exactly 40 %", 60, 40, 0, 0, 4, 0, 0, 0, 0},
      {"glass only", 0, 30, 0, 0, 4, 0.4, 0, 0, 0},
      {"no windows", 80, 0, 0, 0, 4, 0, 0, 0, 0},
      {"a trace of window", 80, 0.0000009, 0, 0, 4, 0, 0, 0, 0},
      {"skylights 10 %", 0, 0, 90, 10, 0, 0, 0, 0.5, 0.95 * 100 / 90},
      {"exactly 5 %", 0, 0, 95, 5, 0, 0, 0, 0, 0},
      {"skylights only", 0, 0, 0, 10, 0, 0, 0, 0.05, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AreaSummary s;
    // The summary holds each area twice, as a total and by sector, so both are set together; the
    // window factor and the wall factors would not fit each other otherwise.
    s.wallArea = s.wallAreaBySector[c.sector] = c.wall;
    s.windowArea = s.windowAreaBySector[c.sector] = c.window;
    s.roofArea = c.roof;
    s.skylightArea = c.skylight;
    AreaLimits limits = computeAreaLimits(s);
    EXPECT_NEAR(limits.windowFactor, c.windowFactor, 1e-12);
    for (int sector = 0; sector < sectorCount; ++sector) {
      // Sectors the case does not use must keep factor 0, so a change that spreads one sector's
      // walls over the others shows up here.
      EXPECT_NEAR(limits.wallFactors[sector], sector == c.sector ? c.wallFactor : 0, 1e-12) << sector;
    }
    EXPECT_NEAR(limits.skylightFactor, c.skylightFactor, 1e-12);
    EXPECT_NEAR(limits.roofFactor, c.roofFactor, 1e-12);
  }
}

// The share is taken over the whole building, 60 of 120, which gives the one window factor 0.8.
// The walls are balanced sector by sector: sector 0 loses 0.2 * 40 = 8 of window and its walls
// grow to 48 / 40. Sector 1 has no wall to take up its loss.
TEST(ComputeAreaLimits, SectorsWithoutWallsOrWithoutWindowsAreLeftUnscaled) {
  AreaSummary s;
  s.wallAreaBySector = {40, 0, 20, 0, 0, 0, 0, 0};
  s.windowAreaBySector = {40, 20, 0, 0, 0, 0, 0, 0};
  s.wallArea = 60;
  s.windowArea = 60;
  AreaLimits limits = computeAreaLimits(s);
  EXPECT_NEAR(limits.windowFactor, 0.8, 1e-12);
  EXPECT_NEAR(limits.wallFactors[0], (40 + 0.2 * 40) / 40, 1e-12);
  EXPECT_EQ(limits.wallFactors[1], 0);  // glass only
  EXPECT_EQ(limits.wallFactors[2], 0);  // walls only
}

// The area is split by the weights of the azimuth's two sectors and each share takes its sector's
// factor. At 22.5 degrees that is 10 * (0.5 * 1.5 + 0.5 * 2) = 17.5. At 337.5 degrees sector 7 has
// no factor, so its half stays: 5 + 5 * 1.5 = 12.5.
TEST(ScaledWallArea, EachSectorScalesItsShare) {
  using Outcome = WallScaling::Outcome;
  SectorArray factors{};
  factors[0] = 1.5;
  factors[1] = 2;
  factors[3] = 1e-9;
  struct Case {
    const char* what;
    double area;
    double azimuth;
    Outcome outcome;
    double scaled;
  } cases[] = {
      {"one sector", 10, 0, Outcome::scaled, 15},
      {"half and half", 10, 22.5, Outcome::scaled, 17.5},
      {"a sector without factor keeps its share", 10, 315 + 22.5, Outcome::scaled, 12.5},
      {"neither sector has a factor", 10, 180, Outcome::unchanged, 0},
      {"a factor too small for the area", 10, 135, Outcome::unchanged, 0},
      {"no area", 0, 0, Outcome::unchanged, 0},
      {"negative area", -10, 0, Outcome::unchanged, 0},
      {"a factor that scales it to nothing", 2000, 90.45, Outcome::vanishes, 0},
  };
  // Only the last row reaches sector 2. Its weights are 0.99 and 0.01, so 2000 * (0.99 * 1e-12 +
  // 0.01 * 1e-9) leaves about 2e-8, which counts as vanished.
  factors[2] = 1e-12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WallScaling s = scaledWallArea(c.area, splitAzimuth(c.azimuth), factors);
    EXPECT_EQ(s.outcome, c.outcome);
    // The area is compared for scaled walls only; the 0 in the other rows is a filler.
    if (c.outcome == Outcome::scaled) EXPECT_NEAR(s.area, c.scaled, 1e-12);
  }
  // A NaN area ends as vanished, while an infinite one still counts as scaled.
  EXPECT_EQ(scaledWallArea(std::nan(""), splitAzimuth(0), factors).outcome, Outcome::vanishes);
  EXPECT_EQ(scaledWallArea(std::numeric_limits<double>::infinity(), splitAzimuth(0), factors).outcome,
            Outcome::scaled);
}

// The arguments are roof, then skylight: 2 / 100 = 0.02. A roof of one millionth or less, or a
// negative one, counts as no roof and gives 1.0, which avoids the division and lands in the upper
// skylight band of rowName.
TEST(SkylightRoofRatio, OneWithoutRoof) {
  EXPECT_EQ(skylightRoofRatio(100, 2), 0.02);
  EXPECT_EQ(skylightRoofRatio(0.000002, 0), 0);
  EXPECT_EQ(skylightRoofRatio(0.000001, 5), 1.0);
  EXPECT_EQ(skylightRoofRatio(0, 0), 1.0);
  EXPECT_EQ(skylightRoofRatio(-5, 1), 1.0);
}

}  // namespace
}  // namespace qorbb
