#include "xml/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qorbb {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isDigit(char c, int base) {
  return (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Whether the number text [first, last) (digits, a point, an exponent) is out
// of range above (true) or below: the place of its first non-zero digit plus
// its exponent. A value out of range is far from 1 either way.
bool aboveRange(const char* first, const char* last, int base) {
  long long place = 0;
  bool seen = false, point = false;
  const char* p = first;
  for (; p != last && (isDigit(*p, base) || *p == '.'); ++p) {
    if (*p == '.') {
      point = true;
    } else if (!seen && *p != '0') {
      seen = true;
      if (point) break;
    } else if (!seen && point) {
      --place;
    }
    if (seen && !point) ++place;
  }
  const char mark = base == 16 ? 'p' : 'e';
  while (p != last && *p != mark && *p != mark - 'a' + 'A') ++p;
  long long exponent = 0;
  if (p != last) {
    bool negative = ++p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+')) ++p;
    for (; p != last && *p >= '0' && *p <= '9'; ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1000000LL);
    if (negative) exponent = -exponent;
  }
  return (base == 16 ? place * 4 : place) + exponent > 0;
}

// What strtod reads from the text in the "C" locale, without strtod, whose
// reading follows the process locale (and differs between C libraries):
// blanks, one sign, then a decimal or "0x" hexadecimal number, inf or nan.
double readNumber(std::string_view text) {
  const char* p = text.data();
  const char* last = p + text.size();
  while (p != last && isBlank(*p)) ++p;
  bool negative = p != last && *p == '-';
  if (p != last && (*p == '-' || *p == '+')) ++p;
  if (p == last || *p == '-' || *p == '+') return 0.0;
  double value = 0;
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // Without hexadecimal digits after it, "0x" is the number 0.
    const char* digits = p + 2;
    if (digits != last && *digits != '-') {
      auto [end, ec] = std::from_chars(digits, last, value, std::chars_format::hex);
      if (ec == std::errc::result_out_of_range)
        value = aboveRange(digits, end, 16) ? std::numeric_limits<double>::infinity() : 0.0;
      else if (ec != std::errc())
        value = 0;
    }
  } else {
    auto [end, ec] = std::from_chars(p, last, value);
    if (ec == std::errc::invalid_argument) return 0.0;
    if (ec == std::errc::result_out_of_range)
      value = aboveRange(p, end, 10) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

double parseNumber(std::string_view text) {
  if (text.empty()) return 0.0;
  // Plain decimal texts, nearly every number of a model, are read with
  // from_chars at once. Blanks, a plus sign, hexadecimal, inf, nan and
  // values out of range take the longer way.
  const char* first = text.data();
  const char* last = first + text.size();
  const char* digits = *first == '-' ? first + 1 : first;
  if (digits != last && ((*digits >= '0' && *digits <= '9') || *digits == '.')) {
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && (end == last || (*end != 'x' && *end != 'X'))) return value;
  }
  return readNumber(text);
}

std::string formatNumber(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  return std::string(buffer, result.ptr);
}

std::string formatWholeNumber(double value) {
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
  if (result.ec != std::errc()) return formatNumber(value);
  return std::string(buffer, result.ptr);
}

std::string formatInteger(long long value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double reduceAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  double turns = std::trunc(degrees / 360.0);
  // Within the 32-bit range of whole turns the subtraction is the plain
  // one; beyond it fmod gives the same kind of remainder without overflow.
  if (std::fabs(turns) < 2147483647.0) return degrees - turns * 360.0;
  return std::fmod(degrees, 360.0);
}

std::string variantFileName(const std::string& path, const std::string& suffix) {
  if (path.empty()) return path;
  std::string::size_type dot = path.rfind('.');
  std::string::size_type slash = path.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    std::string result;
    result.reserve(path.size() + suffix.size());
    result.append(path, 0, dot).append(suffix).append(path, dot, std::string::npos);
    return result;
  }
  return path + suffix;
}

}  // namespace qorbb
