#include "xml/number.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace qorbb {
namespace {

// One "C" locale for the life of the process, so that a host's setlocale()
// never turns "0.5" into 0.
locale_t cLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

}  // namespace

double parseNumber(std::string_view text) {
  if (text.empty()) return 0.0;
  // Plain decimal texts, nearly every number of a model, are read with
  // from_chars, which rounds exactly as strtod does. Blanks, a plus sign,
  // hexadecimal, inf, nan and values out of range take the strtod path.
  const char* first = text.data();
  const char* last = first + text.size();
  const char* digits = *first == '-' ? first + 1 : first;
  if (digits != last && ((*digits >= '0' && *digits <= '9') || *digits == '.')) {
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && (end == last || (*end != 'x' && *end != 'X'))) return value;
  }
  // strtod needs a terminated string; attribute texts are short.
  char small[64];
  if (text.size() < sizeof small) {
    text.copy(small, text.size());
    small[text.size()] = '\0';
    return strtod_l(small, nullptr, cLocale());
  }
  std::string buffer(text);
  return strtod_l(buffer.c_str(), nullptr, cLocale());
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
