// The values of the settings file that the rules take: surface resistances,
// part-name extensions, the slab F-factor table and the climate tables. The
// construction templates stay in the settings document: the baseline copies
// each of them, whole and as written, into the material documents.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/fenestration.h"
#include "rules/insulation.h"
#include "rules/part_names.h"
#include "rules/vocabulary.h"

namespace qorbb {

// The F-factor table "table_a6_3": its pairs in file order, and how many of
// its pairs lack an "f" or an "r" text.
struct SlabTable {
  std::vector<FFactorPair> pairs;
  int incompletePairs = 0;
};

// A row of a climate table: its element name and the texts of the columns
// the baseline reads, as written (an absent column reads as empty).
struct ClimateRow {
  std::string name;
  std::map<std::string, std::string, std::less<>> values;
};

// The rows of a climate table that carry a window-to-wall or skylight-to-roof
// band, in table order.
struct BandRows {
  std::vector<std::string> names;
  std::vector<Band> bands;
};

// A climate table, its rows in file order. Only the first row of a name
// counts for a lookup; the band rows are every row with a band.
struct ClimateTable {
  std::string name;
  std::vector<ClimateRow> rows;
  BandRows windowBands, skylightBands;

  // The first row of that name; null when there is none.
  const ClimateRow* row(std::string_view rowName) const {
    for (const ClimateRow& r : rows) {
      if (r.name == rowName) return &r;
    }
    return nullptr;
  }
  // The text of the column in the first row of that name; empty when either
  // is missing.
  std::string value(std::string_view rowName, std::string_view column) const {
    const ClimateRow* r = row(rowName);
    if (!r) return {};
    auto it = r->values.find(column);
    return it == r->values.end() ? std::string() : it->second;
  }
};

struct Settings {
  SurfaceResistances surfaces;
  // The text of "roof_solar_abs" as written.
  std::string roofSolarAbsorptance;
  PartNameExtensions extensions;
  // None when the settings have no "table_a6_3".
  std::optional<SlabTable> slabTable;
  // The climate tables of the zones, by table name; a table the settings
  // lack is not in the map.
  std::map<std::string, ClimateTable, std::less<>> climateTables;
  // The names of the opaque construction templates ("wall" under
  // "part_templates" "building_parts"), in file order.
  std::vector<std::string> partTemplateNames;
  // What an edition adds: its name, the share of the gross roof that
  // skylights may take, and the baseline window-to-wall ratio of each
  // building area type (none: every block is cut to 40 %).
  std::string edition;
  double skylightLimit = 0.05;
  std::vector<BuildingAreaType> buildingAreaTypes;
  // The reading of the Appendix G stable baseline ("stable_baseline" with
  // value "true"): opaque doors count in the gross wall; the 40 % limit and
  // the window band go by conditioning category (the occupancy); skylights
  // are limited per building segment (the blocks of one building area type,
  // and the blocks without one); existing parts get the baseline assemblies;
  // a group of a type without windows gets the window template's.
  bool stableBaseline = false;
  // The name of the window construction template ("window" under the
  // templates' "building_parts"); empty when the settings have none.
  std::string windowTemplateName;
  // Its vertical fenestration class (its "ashraetype"; metal framing, other,
  // when it names none).
  AshraeType windowTemplateClass = 11;
  // The surface of the baseline roofs ("roof_surface": "solar_reflectance"
  // and "thermal_emittance", fractions), written on every baseline roof
  // construction; empty texts when the settings give none.
  std::string roofSolarReflectance, roofThermalEmittance;
};

// The climate table row of a baseline class: its own row (ownRow, the row
// the vocabulary names for the class) where the table has one or where it
// has no banded rows of the kind; else, for vertical glazing, the banded row
// that the baseline window-to-wall ratio selects and, for a skylight, the
// one the baseline skylight share of the gross roof selects. Any other
// class keeps its own row.
std::string fenestrationRowName(const ClimateTable& table, AshraeType code, const std::string& ownRow,
                                double baselineRatio);

}  // namespace qorbb
