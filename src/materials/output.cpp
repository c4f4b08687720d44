// Writing the baseline material files: what no written geometry or zone file
// refers to is removed, and every document is saved once.
#include <set>

#include "materials/materials.h"
#include "xml/number.h"

namespace qorbb {

void pruneMaterialFiles(std::vector<MUTData>& materialFiles) {
  for (MUTData& mut : materialFiles) {
    Element root = mut.rootElement("mutdata");
    Element parts = findChild(root, "building_parts");
    for (Element part = firstChildElement(parts); part;) {
      Element next = nextSiblingElement(part);
      std::string name = getAttribute(part, "name");
      if (!name.empty() && !mut.usedPartNames.contains(name)) removeElement(part);
      part = next;
    }

    std::set<std::string> usedMaterials;
    for (Element part = firstChildElement(parts); part; part = nextSiblingElement(part)) {
      Element layers = findChild(part, "layers");
      for (Element layer = findChild(layers, "layer"); layer; layer = findNextSibling(layer, "layer")) {
        std::string material = getAttribute(layer, "material");
        if (!material.empty()) usedMaterials.insert(std::move(material));
      }
    }

    Element materials = findChild(root, "materials");
    for (Element m = findChild(materials, "material"); m;) {
      Element next = findNextSibling(m, "material");
      std::string name = getAttribute(m, "name");
      if (!name.empty() && !usedMaterials.contains(name)) removeElement(m);
      m = next;
    }
  }
}

bool saveMaterialFiles(const std::vector<MUTData>& materialFiles, const std::string& singleSuffix, ModelFiles& files,
                       EventSink& events) {
  bool failed = false;
  for (const MUTData& mut : materialFiles) {
    std::string name = variantFileName(mut.path(), singleSuffix);
    if (!files.save(mut, name)) {
      events.report(Event::outputNotSaved, {name});
      failed = true;
    }
  }
  return failed;
}

}  // namespace qorbb
