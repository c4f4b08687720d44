// The baseline construction pass: every material document receives the
// template materials, one sized copy of every opaque template per occupancy
// it serves, and the baseline copies of its window constructions.
#include "geometry/geometry.h"
#include "materials/materials.h"
#include "run/events.h"
#include "run/run_state.h"
#include "run/settings_file.h"
#include "xml/number.h"

namespace qorbb {
namespace {

// Sets the first "bb_insulation" layer of the copy to the thickness, or
// removes it when no insulation is needed. A needed layer stays however thin
// it is: a below-grade wall short of its C-factor by a fraction of a
// millimetre of insulation would otherwise keep the bare template's C-factor.
// False when there is no such layer.
bool setInsulationLayer(Element copy, double thickness) {
  Element layers = findChild(copy, "layers");
  for (Element layer = findChild(layers, "layer"); layer; layer = findNextSibling(layer, "layer")) {
    if (getAttribute(layer, "material") != "bb_insulation") continue;
    if (!(thickness > 0)) {
      removeElement(layer);
    } else {
      setAttribute(layer, "thickness", formatNumber(thickness));
    }
    return true;
  }
  return false;
}

}  // namespace

bool applyBaselineConstructions() {
  RunState& state = runState();
  const Settings& settings = state.settings;
  const ClimateTable& table = climateTable(settings, state.climateZone);
  const FenestrationRows rowOf = fenestrationRows(state);
  bool failed = false;
  Element templates = partTemplates(state.settingsDocument);
  Element templateMaterials = findChild(templates, "materials");
  Element templateParts = findChild(templates, "building_parts");

  // The window template serves the blocks of a type without windows that
  // get them: one use per material file, with their occupancies and groups.
  if (!state.fenestrationComputed) computeBaselineFenestration(state);
  std::vector<PartEntry> templateWindows(state.materialFiles.size());
  for (const VUTData& record : state.geometries) {
    auto group = state.typedGroups.find(record.fenestrationGroup);
    if (group == state.typedGroups.end() || !(group->second.addedWindowShare > 0)) continue;
    PartEntry& entry = templateWindows[record.materialIndex];
    entry.element = findChild(templateParts, "window");
    entry.ashraeTypes.insert(settings.windowTemplateClass);
    entry.occupancies.insert(record.occupancy);
    entry.fenestrationGroups.insert(record.fenestrationGroup);
  }

  for (std::size_t index = 0; index < state.materialFiles.size(); ++index) {
    MUTData& mut = state.materialFiles[index];
    Element root = mut.rootElement("mutdata");
    Element materials = findChild(root, "materials");
    Element parts = findChild(root, "building_parts");

    for (Element m = findChild(templateMaterials, "material"); m; m = findNextSibling(m, "material")) {
      mut.materials[getAttribute(m, "name")] = appendCopy(m, materials);
    }

    for (Element wall = findChild(templateParts, "wall"); wall; wall = findNextSibling(wall, "wall")) {
      std::string templateName = getAttribute(wall, "name");
      for (const std::string& occupancy : mut.occupancies) {
        Element copy = appendCopy(wall, parts);
        // Read from the copy: a document without "building_parts" holds no
        // copy, and the event then names no template.
        std::string copyName = getAttribute(copy, "name");
        double thickness = insulationThickness(settings, table, copy, mut, occupancy);
        setAttribute(copy, "name", templateName + partNameExtension(settings, occupancy));
        if (templateName == className(ashrae::roof)) {
          if (!settings.roofSolarReflectance.empty())
            setAttribute(copy, "solar_reflectance", settings.roofSolarReflectance);
          if (!settings.roofThermalEmittance.empty())
            setAttribute(copy, "thermal_emittance", settings.roofThermalEmittance);
        }
        if (!setInsulationLayer(copy, thickness)) {
          reportEvent(Event::templateWithoutInsulationLayer, {copyName});
          failed = true;
        }
      }
    }

    for (auto& [name, entry] : mut.parts) {
      if (elementNameIs(entry.element, "window") && buildBaselineWindowParts(settings, table, rowOf, mut, entry)) {
        failed = true;
      }
    }
    const PartEntry& added = templateWindows[index];
    if (added.element && buildBaselineWindowParts(settings, table, rowOf, mut, added)) failed = true;
  }
  return failed;
}

}  // namespace qorbb
