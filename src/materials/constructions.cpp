// The baseline construction pass: every material document receives the
// template materials, one sized copy of every opaque template per occupancy
// it serves, and the baseline copies of its window constructions.
#include "materials/materials.h"
#include "settings/settings_file.h"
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

bool applyBaselineConstructions(std::vector<MUTData>& materialFiles, const Settings& settings,
                                const CXmlDoc& settingsDocument, const ClimateTable& table,
                                const FenestrationRows& rowOf, const std::vector<PartEntry>& templateWindows,
                                EventSink& events) {
  bool failed = false;
  Element templates = partTemplates(settingsDocument);
  Element templateMaterials = findChild(templates, "materials");
  Element templateParts = findChild(templates, "building_parts");

  for (std::size_t index = 0; index < materialFiles.size(); ++index) {
    MUTData& mut = materialFiles[index];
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
        double thickness = insulationThickness(settings, table, copy, mut, occupancy, events);
        setAttribute(copy, "name", templateName + partNameExtension(settings, occupancy, events));
        if (templateName == className(ashrae::roof)) {
          if (!settings.roofSolarReflectance.empty())
            setAttribute(copy, "solar_reflectance", settings.roofSolarReflectance);
          if (!settings.roofThermalEmittance.empty())
            setAttribute(copy, "thermal_emittance", settings.roofThermalEmittance);
        }
        if (!setInsulationLayer(copy, thickness)) {
          events.report(Event::templateWithoutInsulationLayer, {copyName});
          failed = true;
        }
      }
    }

    for (auto& [name, entry] : mut.parts) {
      if (elementNameIs(entry.element, "window") && buildBaselineWindowParts(settings, table, rowOf, mut, entry, events)) {
        failed = true;
      }
    }
    const PartEntry* added = index < templateWindows.size() ? &templateWindows[index] : nullptr;
    if (added && added->element && buildBaselineWindowParts(settings, table, rowOf, mut, *added, events))
      failed = true;
  }
  return failed;
}

}  // namespace qorbb
