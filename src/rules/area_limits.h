// The baseline limits on fenestration area: vertical fenestration at most
// 40 % of the gross wall area, skylights at most 5 % of the gross roof area.
// The walls of each sector take up what its windows lose, the roofs what the
// skylights lose.
#pragma once

#include "rules/sectors.h"

namespace qorbb {

// Areas below this count as none.
inline constexpr double noArea = 0.000001;

// Vertical fenestration may take at most this share of the gross wall.
inline constexpr double windowShare = 0.4;

// Building-wide area sums of the parts read.
struct AreaSummary {
  SectorArray wallAreaBySector{};
  double wallArea = 0;
  SectorArray windowAreaBySector{};
  double windowArea = 0;
  // Opaque doors where they count in the gross wall (the stable baseline):
  // part of the wall that the windows are measured against, never glazed.
  double doorArea = 0;
  double roofArea = 0;
  double skylightArea = 0;
  double topLevel = -1e10;
  double skylightRoofRatio = 1.0;
};

// The factors that bring the areas down to the limits; 0 where nothing is
// scaled. A wall factor is 0 for a sector without walls or without windows.
struct AreaLimits {
  double windowFactor = 0;
  SectorArray wallFactors{};
  double skylightFactor = 0;
  double roofFactor = 0;
};

// Windows at most 40 % of the gross wall, skylights at most the share of the
// gross roof (5 % unless the settings say otherwise).
AreaLimits computeAreaLimits(const AreaSummary& summary, double skylightShare = 0.05);

// Skylight area over roof area; 1 for a building without roof area.
double skylightRoofRatio(double roofArea, double skylightArea);

// What the limits make of the area of a wall whose direction is split.
struct WallScaling {
  enum class Outcome {
    unchanged,  // neither sector scales it: the area stays as written
    scaled,     // area is the new area
    vanishes,   // the scaled area is no area at all (or not a number)
  };
  Outcome outcome = Outcome::unchanged;
  double area = 0;
};

// The area of a wall scaled by the factors of its two sectors, each in its
// share; a sector without a factor neither gives nor takes area.
WallScaling scaledWallArea(double area, const SectorSplit& split, const SectorArray& wallFactors);

}  // namespace qorbb
