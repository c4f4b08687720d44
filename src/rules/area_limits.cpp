/*
 * Compares the building's glazing with its permitted share and derives the factors that cut the
 * excess and let the opaque areas grow to match. computeAreaLimits works on finished building
 * sums; scaledWallArea then applies the sector factors to one wall at a time. A factor of 0 marks
 * no scaling, so it must be tested before multiplying.
 */
#include "rules/area_limits.h"

namespace qorbb {

AreaLimits computeAreaLimits(const AreaSummary& s, double skylightShare) {
  AreaLimits limits;
  const double wall = s.wallArea + s.doorArea, window = s.windowArea;
  if (window > noArea) {
    if (wall < noArea) {
      limits.windowFactor = windowShare;
    } else if (window / (wall + window) > windowShare) {
      limits.windowFactor = ((wall + window) * windowShare) / window;
      for (int sector = 0; sector < sectorCount; ++sector) {
        double ws = s.wallAreaBySector[sector], gs = s.windowAreaBySector[sector];
        // Wall 40 and window 60 in one sector give a window factor of 40 / 60 = 0.667; the wall
        // takes up 20 and its factor is 60 / 40 = 1.5.
        limits.wallFactors[sector] =
            (ws < noArea || gs < noArea) ? 0 : (ws + (1 - limits.windowFactor) * gs) / ws;
      }
    }
  }
  const double roof = s.roofArea, skylight = s.skylightArea;
  if (skylight > noArea) {
    if (roof < noArea) {
      limits.skylightFactor = skylightShare;
    } else if (skylight / (roof + skylight) > skylightShare) {
      limits.skylightFactor = ((roof + skylight) * skylightShare) / skylight;
      limits.roofFactor = ((roof + skylight) * (1 - skylightShare)) / roof;
    }
  }
  return limits;
}

double skylightRoofRatio(double roofArea, double skylightArea) {
  return roofArea > noArea ? skylightArea / roofArea : 1.0;
}

WallScaling scaledWallArea(double area, const SectorSplit& split, const SectorArray& wallFactors) {
  double f1 = wallFactors[split.first], f2 = wallFactors[split.second];
  if (f1 * area < noArea && f2 * area < noArea) return {};
  double g1 = f1 != 0 ? f1 : 1, g2 = f2 != 0 ? f2 : 1;
  double scaled = area * (split.firstWeight * g1 + split.secondWeight * g2);
  // Written as a negation so that NaN ends up here too.
  if (!(scaled >= noArea)) return {WallScaling::Outcome::vanishes, scaled};
  return {WallScaling::Outcome::scaled, scaled};
}

}  // namespace qorbb
