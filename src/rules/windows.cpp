#include "rules/windows.h"

#include <cmath>

namespace qorbb {

double directTransmissionRatio(std::optional<double> total, double direct) {
  if (!total) return 1;
  double ratio = 1;
  if (*total > 1e-10) {
    ratio = direct / *total;
    if (ratio < 0) ratio = 1;
  }
  if (!(ratio <= 1)) return 1;
  return ratio;
}

WindowTransmissions baselineTransmissions(std::optional<double> proposedTotal, double proposedDirect, double shgc) {
  double total = shgc * 100;
  // The ratio lies in [0, 1]: the direct part is finite when the total is.
  if (!std::isfinite(total)) return {WindowTransmissions::Outcome::nonFinite, 0, 0};
  double ratio = directTransmissionRatio(proposedTotal, proposedDirect);
  return {WindowTransmissions::Outcome::set, total, ratio * total};
}

}  // namespace qorbb
