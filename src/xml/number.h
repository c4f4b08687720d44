// Numbers as the model files carry them: read with the longest leading decimal
// number of the text (an empty or non-numeric text reads as 0), written with
// "%.10g". Both are independent of the process locale.
#pragma once

#include <string>
#include <string_view>

namespace qorbb {

// The number at the start of text, as the C library's atof reads it in the
// "C" locale: leading blanks skipped, the longest decimal prefix taken.
double parseNumber(std::string_view text);

// The value formatted with "%.10g" in the "C" locale.
std::string formatNumber(double value);

// The value rounded to a whole number and printed in fixed notation ("%.0f").
std::string formatWholeNumber(double value);

// The integer printed with "%d".
std::string formatInteger(long long value);

// An angle reduced by whole turns: x - q * 360 with q = trunc(x / 360). Keeps
// the sign of x. Defined for every double: infinities and NaN give 0.
double reduceAngle(double degrees);

// The variant file name of a path: the suffix goes just before the extension
// of the file name, or at the end when the file name has no extension. Only
// "/" separates folders. An empty path stays empty.
std::string variantFileName(const std::string& path, const std::string& suffix);

}  // namespace qorbb
