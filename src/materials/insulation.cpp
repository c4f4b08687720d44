// Sizing the baseline insulation of a template in a material file: the
// numbers come from the template's layers, the file's materials, the
// settings and the climate table; the rules size the layer.
#include "materials/materials.h"

#include <cmath>

#include "rules/insulation.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb {
namespace {

namespace materialFile = names::material;

// Conductivity of a material of the file; 0 when missing.
double conductivity(const MUTData& mut, const std::string& material) {
  auto it = mut.materials.find(material);
  if (it == mut.materials.end()) return 0;
  return parseNumber(getAttribute(it->second, materialFile::thermalConductivity));
}

// The R-value of the settings' F-factor table for the F-factor; 0 without
// a table (event 1060, once a run). Every use of the table reports its
// incomplete pairs (1061 each) and an F-factor outside it (2002).
double slabInsulationResistance(const Settings& settings, double fFactor, EventSink& events) {
  if (!settings.slabTable) {
    events.reportOnce(Event::slabTableMissing);
    return 0;
  }
  for (int i = 0; i < settings.slabTable->incompletePairs; ++i) events.report(Event::slabPairIncomplete);
  SlabResistance r = slabInsulationResistance(fFactor, settings.slabTable->pairs);
  if (r.outcome == SlabResistance::Outcome::outsideTable) {
    events.report(Event::fFactorOutsideTable, {formatNumber(fFactor)});
  }
  return r.resistance;
}

}  // namespace

double slabInsulationThickness(const Settings& settings, const ClimateTable& table, const MUTData& mut,
                               const std::string& occupancy, EventSink& events) {
  const std::string& column = uColumn(occupancy);
  double fFactor = parseNumber(table.value("slab_on_grade_unheated", column));
  if (!isUsableFFactor(fFactor)) {
    events.report(Event::climateValueMissing, {table.name, "slab_on_grade_unheated", column});
    return 0;
  }
  double r = slabInsulationResistance(settings, fFactor, events);
  InsulationSizing sizing = sizeSlabInsulation(r, conductivity(mut, std::string(materialFile::baselineInsulation)));
  switch (sizing.outcome) {
    case InsulationOutcome::sized: return sizing.thickness;
    case InsulationOutcome::surplus: events.report(Event::slabResistanceBelowZero); break;
    case InsulationOutcome::noConductivity:
      events.report(Event::insulationWithoutConductivity, {"slab_on_grade_unheated"});
      break;
    case InsulationOutcome::notNeeded:
    case InsulationOutcome::noRequirement: break;
  }
  return 0;
}

double insulationThickness(const Settings& settings, const ClimateTable& table, Element wallTemplate,
                           const MUTData& mut, const std::string& occupancy, EventSink& events) {
  std::string name = getAttribute(wallTemplate, materialFile::name);
  if (name == "slab_on_grade_unheated") return slabInsulationThickness(settings, table, mut, occupancy, events);

  double layers = 0;
  Element list = findChild(wallTemplate, materialFile::layers);
  for (Element layer = findChild(list, materialFile::layer); layer;
       layer = findNextSibling(layer, materialFile::layer)) {
    std::string material = getAttribute(layer, materialFile::material);
    if (material == materialFile::baselineInsulation) continue;
    double t = parseNumber(getAttribute(layer, materialFile::thickness));
    double k = conductivity(mut, material);
    if (isUsableConductivity(k)) {
      // A thickness that reads as no finite number counts as an absent one.
      if (std::isfinite(t / k)) layers += t / k;
    } else {
      events.reportOnce(Event::materialWithoutConductivity, {mut.path(), material});
    }
  }
  double others = withSurfaceResistances(layers, settings.surfaces, name);

  const std::string& column = uColumn(occupancy);
  double u = parseNumber(table.value(name, column));
  InsulationSizing sizing = sizeInsulation(u, others, conductivity(mut, std::string(materialFile::baselineInsulation)));
  switch (sizing.outcome) {
    case InsulationOutcome::sized: return sizing.thickness;
    case InsulationOutcome::noRequirement:
      events.report(Event::climateValueMissing, {table.name, name, column});
      break;
    case InsulationOutcome::surplus:
      events.report(Event::insulationNotNeeded, {name, formatNumber(others), formatNumber(sizing.required)});
      break;
    case InsulationOutcome::noConductivity: events.report(Event::insulationWithoutConductivity, {name}); break;
    case InsulationOutcome::notNeeded: break;
  }
  return 0;
}

}  // namespace qorbb
