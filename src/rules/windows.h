// The solar transmissions of a baseline window construction: the table's
// SHGC as total transmission, the direct part in the proposed proportion.
#pragma once

#include <optional>

namespace qorbb {

// Share of the direct in the total solar transmission, 0 to 1. Without a
// total (no value given), a total of at most 1e-10, a negative share or one
// that is not a number, the direct part is the whole.
double directTransmissionRatio(std::optional<double> total, double direct);

// Transmissions in percent, as the material file carries them.
struct WindowTransmissions {
  enum class Outcome {
    set,        // total and direct are the baseline transmissions
    nonFinite,  // the SHGC gives no finite transmission: nothing to write
  };
  Outcome outcome = Outcome::set;
  double total = 0;
  double direct = 0;
};

// The baseline transmissions of a window whose proposed construction has
// the given total and direct transmissions, for a table SHGC (a fraction).
WindowTransmissions baselineTransmissions(std::optional<double> proposedTotal, double proposedDirect, double shgc);

}  // namespace qorbb
