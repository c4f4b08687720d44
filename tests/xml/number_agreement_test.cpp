// parseNumber reads every text exactly as strtod does in the "C" locale,
// whichever way it takes through the text.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "xml/number.h"

namespace qorbb {
namespace {

#ifdef _WIN32
// MinGW-w64's own strtod (msvcrt's reads neither hexadecimal nor inf); the
// tests run in the "C" locale.
extern "C" double __mingw_strtod(const char*, char**);
// Without a conversion strtod gives +0, whatever sign the text begins with.
double reference(const std::string& text) {
  char* end = nullptr;
  double value = __mingw_strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : value;
}
#else
double reference(const std::string& text) {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(text.c_str(), nullptr, c);
}
#endif

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(NumberAgreement, MatchesStrtodOnEdgeTexts) {
  const char* texts[] = {
      "0", "-0", "12.5", "-3.25", ".5", "-.5", "5.", ".", "-", "-.", "1e", "1e+", "1e5", "1E-5", "2.5e+3x",
      "0x10", "0X1p3", "-0x1A", "0x", "1e400", "-1e400", "1e-400", "4.9e-324", "2.2250738585072011e-308",
      "1.7976931348623157e308", "1.7976931348623159e308", "000012.50", "12,5", "7abc", "inf", "-infinity", "nan",
      "  3", "+4", "\t-1", "0.1000000000000000055511151231257827", "9007199254740993",
      "123456789012345678901234567890123456789012345678901234567890123456789012345", "1_000", "3.14.15", "--1",
      "+-1", "-+1", "0x-1", "-0x", "0xg", " \n+0x.8p1", "0x1p-1080", "-0x1p1080", "0x1e400", "0x1p-1074",
      "1e99999999999999999999", "1e-99999999999999999999", "0.0000e999", "-infinit", "nanx", "\v\f\r5"};
  for (const char* t : texts) {
    EXPECT_TRUE(sameBits(parseNumber(t), reference(t))) << '"' << t << "\" gave " << parseNumber(t);
  }
}

TEST(NumberAgreement, MatchesStrtodOnManyFormattedValues) {
  // A fixed sequence of values written the ways model files write them.
  std::uint64_t state = 42;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state;
  };
  const char* formats[] = {"%.2f", "%.10g", "%.17g", "%g", "%.3e"};
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = next();
    double magnitude = static_cast<double>(bits >> 11) * 0x1.0p-53 * 1e4;
    if (bits & 1) magnitude = -magnitude;
    if (i % 7 == 0) magnitude *= 1e-9;
    char text[64];
    std::snprintf(text, sizeof text, formats[i % 5], magnitude);
    ASSERT_TRUE(sameBits(parseNumber(text), reference(text))) << text;
  }
}

}  // namespace
}  // namespace qorbb
