// The eight compass sectors of 45 degrees each, sector s starting at s * 45
// degrees clockwise from north, and how a direction is shared between the
// two sectors it lies between.
#pragma once

#include <array>

#include "rules/vocabulary.h"

namespace qorbb {

using SectorArray = std::array<double, sectorCount>;

// A direction between sector first (at first * 45 degrees) and the next one,
// second; the weights are the shares of each, summing to 1.
struct SectorSplit {
  double azimuth = 0;  // in [0, 360)
  int first = 0;
  int second = 1;
  double firstWeight = 1;
  double secondWeight = 0;
};

// The split of any azimuth in degrees: whole turns off, then into [0, 360),
// so -30 lies at 330 between north_west and north. NaN and the infinities
// lie at north.
SectorSplit splitAzimuth(double azimuth);

// The azimuth of a part facing the compass sector and turned by rotate
// degrees on top of it.
inline double sectorAzimuth(int sector, double rotate) { return sector * 45.0 + rotate; }

}  // namespace qorbb
