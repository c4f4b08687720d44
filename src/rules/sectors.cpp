/*
 * Shares a direction linearly between the two sectors around it, after bringing it into one turn.
 */
#include "rules/sectors.h"

#include <cmath>

#include "xml/number.h"

namespace qorbb {

SectorSplit splitAzimuth(double azimuth) {
  SectorSplit split;
  double a = reduceAngle(azimuth);
  if (a < 0) a += 360;
  if (!(a < 360)) a = 0;  // -1e-20 + 360 rounds up to 360
  split.azimuth = a;
  split.first = static_cast<int>(a / 45);
  if (split.first > 7) split.first = 7;
  split.second = split.first + 1 == sectorCount ? 0 : split.first + 1;
  // At 330 degrees first is 7 and second wraps to 0; the weights are 2/3 and 1/3.
  split.secondWeight = std::fabs((split.first * 45 - a) / 45);
  split.firstWeight = 1 - split.secondWeight;
  return split;
}

}  // namespace qorbb
