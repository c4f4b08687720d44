// The split of a direction over the two compass sectors it lies between.
#include "rules/sectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qorbb {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// Each sector spans 45 degrees, starting with 0 at north, and the second weight is the distance
// past the first sector's direction divided by 45. For 345 degrees that is 30 / 45 = 2/3 on sector
// 0, after sector 7 at 315. 1e12 leaves 280 after whole turns, 10 past sector 6, so 2/9. NaN and
// the infinities count as north.
TEST(SplitAzimuth, SharesTheDirectionBetweenTwoSectors) {
  struct Case {
    double azimuth;
    // -1e-20 must give 0: adding 360 to it rounds to exactly 360, which lies outside the range.
    double normalised;
    int first, second;
    double firstWeight, secondWeight;
  } cases[] = {
      {0, 0, 0, 1, 1, 0},
      {180, 180, 4, 5, 1, 0},
      {30, 30, 0, 1, 1.0 / 3, 2.0 / 3},
      {315 + 30, 345, 7, 0, 1.0 / 3, 2.0 / 3},
      {90 + 720, 90, 2, 3, 1, 0},
      {270 + 22.5, 292.5, 6, 7, 0.5, 0.5},
      {315 + 45, 0, 0, 1, 1, 0},
      // Negative azimuths lie in [0, 360) like every other.
      {-30, 330, 7, 0, 2.0 / 3, 1.0 / 3},
      {45 - 90, 315, 7, 0, 1, 0},
      {180 - 405, 135, 3, 4, 1, 0},
      {-1e-20, 0, 0, 1, 1, 0},
      // Values that no whole number of turns can hold.
      {1e12, 280, 6, 7, 7.0 / 9, 2.0 / 9},
      {-1e12, 80, 1, 2, 2.0 / 9, 7.0 / 9},
      {std::nan(""), 0, 0, 1, 1, 0},
      {inf, 0, 0, 1, 1, 0},
      {-inf, 0, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "azimuth " << c.azimuth);
    SectorSplit split = splitAzimuth(c.azimuth);
    EXPECT_NEAR(split.azimuth, c.normalised, 1e-9);
    EXPECT_EQ(split.first, c.first);
    EXPECT_EQ(split.second, c.second);
    EXPECT_NEAR(split.firstWeight, c.firstWeight, 1e-12);
    EXPECT_NEAR(split.secondWeight, c.secondWeight, 1e-12);
  }
}

// Checks only the invariants, for rotations at the limits of a double, where an exact result would
// mean little.
TEST(SplitAzimuth, StaysInRangeForAnyAzimuth) {
  for (double rotate : {1e300, -1e300, 1.7976931348623157e308, -4.9e-324, 2147483648e3, 359.9999999999999,
                        -359.99999999999994, 0x1p62}) {
    SCOPED_TRACE(rotate);
    SectorSplit split = splitAzimuth(sectorAzimuth(5, rotate));
    EXPECT_GE(split.azimuth, 0);
    // Strictly below 360, since 360 / 45 would make the first sector 8, past the last index of 7.
    EXPECT_LT(split.azimuth, 360);
    EXPECT_GE(split.first, 0);
    EXPECT_LE(split.first, 7);
    EXPECT_EQ(split.second, (split.first + 1) % 8);
    EXPECT_GE(split.secondWeight, 0);
    EXPECT_LE(split.secondWeight, 1);
    // The weights must add up to 1, or an area split over the two sectors would grow or shrink.
    EXPECT_DOUBLE_EQ(split.firstWeight + split.secondWeight, 1);
  }
}

}  // namespace
}  // namespace qorbb
