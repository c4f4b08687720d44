// The baseline construction pass: every material document receives the
// template materials, one sized copy of every opaque template per occupancy
// it serves, and the baseline copies of its window constructions.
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

  for (MUTData& mut : state.materialFiles) {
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
  }
  return failed;
}

}  // namespace qorbb
