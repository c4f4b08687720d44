// The unit factors: the derived ones against their published figures, and
// each rounded figure the gbXML import converts with against the exact
// factor it rounds.
#include "rules/units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qorbb {
namespace {

TEST(Units, DerivedFactorsGiveThePublishedFigures) {
  struct Case {
    const char* name;
    double factor;
    double published;
    double tolerance;
  } cases[] = {
      {"ft2", units::squareMetresPerSquareFoot, 0.09290304, 1e-17},
      {"Btu/h", units::wattsPerBtuPerHour, 0.29307107017, 1e-11},
      {"U Btu/(h ft2 F)", units::uFactorSiPerIp, 5.678263341, 1e-9},
      {"F Btu/(h ft F)", units::fFactorSiPerIp, 1.730734666, 1e-9},
      {"Btu/(lb F)", units::specificHeatSiPerIp, 4186.8, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.factor, c.published, c.tolerance) << c.name;
}

// A rounded figure lies within one unit of its last digit of the exact
// factor (but one); a slip of a digit in one of them would move every value the import
// converts with it.
TEST(Units, RoundedFiguresRoundTheExactFactors) {
  constexpr double foot3 = units::metresPerFoot * units::metresPerFoot * units::metresPerFoot;
  constexpr double inch3 = units::metresPerInch * units::metresPerInch * units::metresPerInch;
  struct Case {
    const char* name;
    double rounded;
    double exact;
    double lastDigit;
  } cases[] = {
      {"R-value", units::rounded::rValueSiPerIp, 1 / units::uFactorSiPerIp, 1e-7},
      // Ten digits whose last is one above the exact factor's 0.1761101837.
      {"named R-value", units::rounded::namedRValueSiPerIp, 1 / units::uFactorSiPerIp, 2e-10},
      {"U-factor", units::rounded::uFactorSiPerIp, units::uFactorSiPerIp, 1e-6},
      {"conductivity", units::rounded::conductivitySiPerIp, units::fFactorSiPerIp, 1e-6},
      {"conductivity per inch", units::rounded::conductivitySiPerIpInch, units::fFactorSiPerIp / 12, 1e-7},
      {"density lb/ft3", units::rounded::densitySiPerIp, units::kilogramsPerPound / foot3, 1e-8},
      {"density lb/in3", units::rounded::densitySiPerIpInch, units::kilogramsPerPound / inch3, 1e-5},
  };
  for (const Case& c : cases) EXPECT_LE(std::fabs(c.rounded - c.exact), c.lastDigit) << c.name;
}

}  // namespace
}  // namespace qorbb
