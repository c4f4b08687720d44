// Numbers as the model files carry them, whatever the host's locale.
#include "xml/number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace qorbb {
namespace {

// Leading blanks and a sign are accepted, and reading stops at the first character that cannot
// extend the number: "  -3e2x" gives -300 and "0.5,7" gives 0.5. Text without a number gives 0.
TEST(Number, ParsesTheLongestLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"", 0}, {"abc", 0}, {"12.5", 12.5}, {"  -3e2x", -300}, {"0.5,7", 0.5}, {"+.25", 0.25}};
  for (const Case& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << c.text;
}

TEST(Number, IgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string that the query
  // returned.
  std::string saved = previous ? previous : "C";
  // The last name is the Windows name of the German locale.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") &&
      !std::setlocale(LC_NUMERIC, "German_Germany.1252")) {
    // Failed setlocale calls leave the locale unchanged, so nothing needs restoring before the
    // skip.
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  EXPECT_EQ(parseNumber("0.5"), 0.5);
  EXPECT_EQ(formatNumber(0.5), "0.5");
  // The locale belongs to the whole process, so later tests would otherwise run with a decimal
  // comma.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// Ten significant digits are kept and trailing zeros dropped: 123456789012 rounds to
// 1.234567890e+11 and prints as 1.23456789e+11. Exponents below -4 or from 10 up switch to
// scientific form.
TEST(Number, FormatsLikePercentTenG) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0"},         {1.0 / 3, "0.3333333333"}, {1e10, "1e+10"}, {-1e10, "-1e+10"},
               {25, "25"},       {0.001, "0.001"},          {1e-5, "1e-05"}, {123456789012.0, "1.23456789e+11"},
               {9.5, "9.5"},     {0.08546473278, "0.08546473278"}};
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(Number, WholeNumbersRoundToNearest) {
  EXPECT_EQ(formatWholeNumber(18.75), "19");
  EXPECT_EQ(formatWholeNumber(25), "25");
  EXPECT_EQ(formatWholeNumber(0.4), "0");
}

TEST(Number, ReduceAngleKeepsSignAndIsDefinedEverywhere) {
  EXPECT_EQ(reduceAngle(720 + 90), 90);
  EXPECT_EQ(reduceAngle(-30), -30);
  EXPECT_EQ(reduceAngle(-400), -40);
  EXPECT_EQ(reduceAngle(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(reduceAngle(std::numeric_limits<double>::infinity()), 0);
  // Only the range is checked for so large a value, since its remainder depends on the exact
  // binary value of 1e300.
  double huge = reduceAngle(1e300);
  EXPECT_GE(huge, 0);
  EXPECT_LT(huge, 360);
}

// The suffix goes before the last dot that follows the last "/". A backslash does not end the
// search, so the dot in "dir.x" is used. An empty path stays empty.
TEST(Number, VariantFileNames) {
  struct Case {
    const char* path;
    const char* suffix;
    const char* result;
  } cases[] = {
      {"", "_b", ""},
      {"zones.xml", "_b", "zones_b.xml"},
      {"dir/zones.xml", "_b", "dir/zones_b.xml"},
      {"dir.v2/zones", "_b", "dir.v2/zones_b"},
      {"a.b.c", "_b", "a.b_b.c"},
      {"noext", "_b", "noext_b"},
      {"win\\dir.x\\file", "_b", "win\\dir_b.x\\file"},
  };
  for (const Case& c : cases) EXPECT_EQ(variantFileName(c.path, c.suffix), c.result) << c.path;
}

}  // namespace
}  // namespace qorbb
