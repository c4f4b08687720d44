// Sizing the baseline insulation: the thickness that makes an opaque
// template meet the climate table's U-factor, and for unheated slabs the
// R-value that gives the table's F-factor.
#include <cmath>

#include "materials/materials.h"
#include "rules/settings.h"
#include "run/events.h"
#include "run/run_state.h"
#include "xml/number.h"

namespace qorbb {
namespace {

constexpr double smallestFactor = 0.001;       // usable U- and F-factor; needed resistance
constexpr double reportedSurplus = -0.001;     // R-value or surplus reported below this
constexpr double smallestConductivity = 0.00001;

struct TablePoint {
  double f;
  double r;
};

// Conductivity of a material of the file; 0 when missing.
double conductivity(const MUTData& mut, const std::string& material) {
  auto it = mut.materials.find(material);
  if (it == mut.materials.end()) return 0;
  return parseNumber(getAttribute(it->second, "thermal_conductivity"));
}

// The climate table's element name as events carry it: empty when missing.
std::string tableName(Element table) { return elementName(table); }

}  // namespace

double slabInsulationResistance(double fFactor) {
  Element pairs = findChild(ashraeTables(), "table_a6_3");
  if (!pairs) {
    reportEventOnce(Event::slabTableMissing);
    return 0;
  }
  TablePoint lower{-100, 0}, upper{100, 0};
  for (Element pair = findChild(pairs, "pair"); pair; pair = findNextSibling(pair, "pair")) {
    std::string fText = getAttribute(pair, "f"), rText = getAttribute(pair, "r");
    if (fText.empty() || rText.empty()) {
      reportEvent(Event::slabPairIncomplete);
      continue;
    }
    double f = parseNumber(fText), r = parseNumber(rText);
    if (fFactor >= f && f > lower.f) lower = {f, r};
    if (f >= fFactor && f < upper.f) upper = {f, r};
  }
  bool outside = false;
  if (lower.f <= -100) {
    lower = {fFactor, upper.r};
    outside = true;
  }
  if (upper.f >= 100) {
    upper = {fFactor, lower.r};
    outside = true;
  }
  if (outside) reportEvent(Event::fFactorOutsideTable, {formatNumber(fFactor)});
  double span = upper.f - lower.f;
  if (!(std::fabs(span) >= smallestFactor)) return (upper.r + lower.r) * 0.5;
  return lower.r + (upper.r - lower.r) * (fFactor - lower.f) / span;
}

double slabInsulationThickness(const MUTData& mut, const std::string& occupancy) {
  Element table = climateTable();
  const std::string& column = uColumn(occupancy);
  double fFactor = parseNumber(getAttribute(findChild(table, "slab_on_grade_unheated"), column));
  if (!(fFactor >= smallestFactor)) {
    reportEvent(Event::climateValueMissing, {tableName(table), "slab_on_grade_unheated", column});
    return 0;
  }
  double r = slabInsulationResistance(fFactor);
  if (r < reportedSurplus) reportEvent(Event::slabResistanceBelowZero);
  if (r > smallestFactor) {
    double k = conductivity(mut, "bb_insulation");
    if (k >= smallestConductivity && std::isfinite(k * r)) return k * r;
    reportEvent(Event::insulationWithoutConductivity, {"slab_on_grade_unheated"});
  }
  return 0;
}

double insulationThickness(Element wallTemplate, const MUTData& mut, const std::string& occupancy) {
  const RunState& state = runState();
  std::string name = getAttribute(wallTemplate, "name");
  if (name == "slab_on_grade_unheated") return slabInsulationThickness(mut, occupancy);

  double sum = 0;
  Element layers = findChild(wallTemplate, "layers");
  for (Element layer = findChild(layers, "layer"); layer; layer = findNextSibling(layer, "layer")) {
    std::string material = getAttribute(layer, "material");
    if (material == "bb_insulation") continue;
    double t = parseNumber(getAttribute(layer, "thickness"));
    double k = conductivity(mut, material);
    if (k >= smallestConductivity) {
      sum += t / k;
    } else {
      reportEventOnce(Event::materialWithoutConductivity, {mut.path(), material});
    }
  }

  if (name == "walls_steel_framed") {
    sum += state.wallExtRes;
    sum += state.wallIntRes;
  } else if (name == "roofs_ins_above_deck") {
    sum += state.roofExtRes;
    sum += state.roofIntRes;
  } else if (name == "floors_steel_joist") {
    sum += state.floorExtRes;
    sum += state.floorIntRes;
  }

  Element table = climateTable();
  const std::string& column = uColumn(occupancy);
  double u = parseNumber(getAttribute(findChild(table, name), column));
  if (!(u > smallestFactor)) {
    reportEvent(Event::climateValueMissing, {tableName(table), name, column});
    return 0;
  }
  double required = 1 / u;
  double missing = required - sum;
  if (missing < reportedSurplus) reportEvent(Event::insulationNotNeeded, {name, formatNumber(sum), formatNumber(required)});
  if (missing > smallestFactor) {
    double k = conductivity(mut, "bb_insulation");
    if (k >= smallestConductivity && std::isfinite(k * missing)) return k * missing;
    reportEvent(Event::insulationWithoutConductivity, {name});
  }
  return 0;
}

}  // namespace qorbb
