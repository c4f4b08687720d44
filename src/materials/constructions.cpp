// The baseline construction pass: every material document receives the
// template materials, one sized copy of every opaque template per occupancy
// it serves, and the baseline copies of its window constructions.
#include "materials/materials.h"
#include "settings/settings_file.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb {
namespace {

namespace materialFile = names::material;

// Sets the first "bb_insulation" layer of the copy to the thickness, or
// removes it when no insulation is needed. A needed layer stays however thin
// it is: a below-grade wall short of its C-factor by a fraction of a
// millimetre of insulation would otherwise keep the bare template's C-factor.
// False when there is no such layer.
bool setInsulationLayer(Element copy, double thickness) {
  Element layers = findChild(copy, materialFile::layers);
  for (Element layer = findChild(layers, materialFile::layer); layer;
       layer = findNextSibling(layer, materialFile::layer)) {
    if (getAttribute(layer, materialFile::material) != materialFile::baselineInsulation) continue;
    if (!(thickness > 0)) {
      removeElement(layer);
    } else {
      setAttribute(layer, materialFile::thickness, formatNumber(thickness));
    }
    return true;
  }
  return false;
}

}  // namespace

Status applyBaselineConstructions(std::vector<MUTData>& materialFiles, const Settings& settings,
                                  const CXmlDoc& settingsDocument, const ClimateTable& table,
                                  const FenestrationRows& rowOf, const std::vector<PartEntry>& templateWindows,
                                  EventSink& events) {
  Status status = Status::ok;
  Element templates = partTemplates(settingsDocument);
  Element templateMaterials = findChild(templates, materialFile::materials);
  Element templateParts = findChild(templates, materialFile::buildingParts);

  for (std::size_t index = 0; index < materialFiles.size(); ++index) {
    MUTData& mut = materialFiles[index];
    Element root = mut.rootElement(materialFile::root);
    Element materials = findChild(root, materialFile::materials);
    Element parts = findChild(root, materialFile::buildingParts);

    for (Element m = findChild(templateMaterials, materialFile::material); m;
         m = findNextSibling(m, materialFile::material)) {
      mut.materials[getAttribute(m, materialFile::name)] = appendCopy(m, materials);
    }

    for (Element wall = findChild(templateParts, materialFile::wall); wall;
         wall = findNextSibling(wall, materialFile::wall)) {
      std::string templateName = getAttribute(wall, materialFile::name);
      for (const std::string& occupancy : mut.occupancies) {
        Element copy = appendCopy(wall, parts);
        // Read from the copy: a document without "building_parts" holds no
        // copy, and the event then names no template.
        std::string copyName = getAttribute(copy, materialFile::name);
        double thickness = insulationThickness(settings, table, copy, mut, occupancy, events);
        setAttribute(copy, materialFile::name, templateName + partNameExtension(settings, occupancy, events));
        if (templateName == className(ashrae::roof)) {
          if (!settings.roofSolarReflectance.empty())
            setAttribute(copy, materialFile::solarReflectance, settings.roofSolarReflectance);
          if (!settings.roofThermalEmittance.empty())
            setAttribute(copy, materialFile::thermalEmittance, settings.roofThermalEmittance);
        }
        if (!setInsulationLayer(copy, thickness)) {
          events.report(Event::templateWithoutInsulationLayer, {copyName});
          status = Status::failed;
        }
      }
    }

    for (auto& [name, entry] : mut.parts) {
      if (elementNameIs(entry.element, materialFile::window)) {
        status |= buildBaselineWindowParts(settings, table, rowOf, mut, entry, events);
      }
    }
    const PartEntry* added = index < templateWindows.size() ? &templateWindows[index] : nullptr;
    if (added && added->element) status |= buildBaselineWindowParts(settings, table, rowOf, mut, *added, events);
  }
  return status;
}

}  // namespace qorbb
