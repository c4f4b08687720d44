// The values of the settings file that the rules take: surface resistances,
// part-name extensions and the slab F-factor table. The climate tables and
// the construction templates stay in the settings document, from which the
// baseline copies them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/fenestration.h"
#include "rules/insulation.h"
#include "rules/part_names.h"

namespace qorbb {

// The F-factor table "table_a6_3": its pairs in file order, and how many of
// its pairs lack an "f" or an "r" text.
struct SlabTable {
  std::vector<FFactorPair> pairs;
  int incompletePairs = 0;
};

struct Settings {
  SurfaceResistances surfaces;
  // The text of "roof_solar_abs" as written.
  std::string roofSolarAbsorptance;
  PartNameExtensions extensions;
  // None when the settings have no "table_a6_3".
  std::optional<SlabTable> slabTable;
  // What an edition adds: its name, the share of the gross roof that
  // skylights may take, and the baseline window-to-wall ratio of each
  // building area type (none: every block is cut to 40 %).
  std::string edition;
  double skylightLimit = 0.05;
  std::vector<BuildingAreaType> buildingAreaTypes;
};

}  // namespace qorbb
