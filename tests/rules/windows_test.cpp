// The solar transmissions of a baseline window construction.
#include "rules/windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qorbb {
namespace {

// Ordered comparisons with NaN are false, so a check like ratio > 1 lets it through; the nan rows
// below catch that.
constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

// The ratio is direct over total, 45 / 60 = 0.75. It falls back to 1.0 when the total is absent,
// nearly zero or NaN, or when the quotient is outside 0 to 1: -6 / 60 gives 1.0, not 0. An
// infinite total gives 1 / inf = 0, which is in range.
TEST(DirectTransmissionRatio, KeepsTheProposedShareOfDirectTransmission) {
  struct Case {
    std::optional<double> total;
    double direct;
    double ratio;
  } cases[] = {
      {60, 45, 0.75},     {60, 0, 0.0},       {std::nullopt, 45, 1.0}, {0, 45, 1.0},  {1e-11, 0, 1.0},
      {60, 90, 1.0},      {60, -6, 1.0},      {nan, 1, 1.0},           {60, nan, 1.0}, {inf, 1, 0.0},
      {60, inf, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.total ? *c.total : -1) << " / " << c.direct);
    EXPECT_DOUBLE_EQ(directTransmissionRatio(c.total, c.direct), c.ratio);
  }
}

// The total is 100 times the SHGC, and the direct part is that total times the ratio: 0.25 gives
// 25, then 25 * 0.75 = 18.75.
TEST(BaselineTransmissions, TheShgcInPercentWithTheProposedDirectShare) {
  struct Case {
    std::optional<double> total;
    double direct;
    double shgc;
    double baselineTotal, baselineDirect;
  } cases[] = {
      {60, 45, 0.25, 25, 18.75},
      {std::nullopt, 45, 0.4, 40, 40},
      {0, 0, 0.4, 40, 40},
      {60, 90, 0.4, 40, 40},
      {60, 45, 0, 0, 0},
      {60, 45, -0.1, -10, -7.5},  // the table's text, not checked here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "SHGC " << c.shgc);
    WindowTransmissions t = baselineTransmissions(c.total, c.direct, c.shgc);
    EXPECT_EQ(t.outcome, WindowTransmissions::Outcome::set);
    EXPECT_DOUBLE_EQ(t.total, c.baselineTotal);
    EXPECT_DOUBLE_EQ(t.direct, c.baselineDirect);
  }
}

// 1e307 is itself finite, but times 100 it exceeds the largest double, about 1.8e308, so the
// percent value has to be checked too.
TEST(BaselineTransmissions, ShgcWithoutAFiniteTransmissionIsRefused) {
  for (double shgc : {nan, inf, -inf, 1e307, -1e307}) {
    SCOPED_TRACE(shgc);
    EXPECT_EQ(baselineTransmissions(60, 45, shgc).outcome, WindowTransmissions::Outcome::nonFinite);
  }
}

}  // namespace
}  // namespace qorbb
