// Writing the baseline material files: what no written geometry or zone file
// refers to is removed, and every document is saved once.
#include <set>

#include "materials/materials.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb {
namespace {

namespace materialFile = names::material;

}  // namespace

// Must run after the geometry is written, since writeBaselineGeometry enters used names through
// markUsedPartNames. The parts and materials maps are not updated, so their entries for removed
// elements must not be used afterwards.
void pruneMaterialFiles(std::vector<MUTData>& materialFiles) {
  for (MUTData& mut : materialFiles) {
    Element root = mut.rootElement(materialFile::root);
    Element parts = findChild(root, materialFile::buildingParts);
    for (Element part = firstChildElement(parts); part;) {
      // Fetched before the removal, which would take the part out of its sibling chain.
      Element next = nextSiblingElement(part);
      std::string name = getAttribute(part, materialFile::name);
      // Unnamed constructions stay, as no reference by name can be checked for them.
      if (!name.empty() && !mut.usedPartNames.contains(name)) removeElement(part);
      part = next;
    }

    // Gathered only from the constructions left: a material layered solely in a removed one goes
    // too.
    std::set<std::string> usedMaterials;
    for (Element part = firstChildElement(parts); part; part = nextSiblingElement(part)) {
      Element layers = findChild(part, materialFile::layers);
      for (Element layer = findChild(layers, materialFile::layer); layer;
           layer = findNextSibling(layer, materialFile::layer)) {
        std::string material = getAttribute(layer, materialFile::material);
        if (!material.empty()) usedMaterials.insert(std::move(material));
      }
    }

    Element materials = findChild(root, materialFile::materials);
    for (Element m = findChild(materials, materialFile::material); m;) {
      Element next = findNextSibling(m, materialFile::material);
      std::string name = getAttribute(m, materialFile::name);
      if (!name.empty() && !usedMaterials.contains(name)) removeElement(m);
      m = next;
    }
  }
}

Status saveMaterialFiles(const std::vector<MUTData>& materialFiles, const std::string& singleSuffix, ModelFiles& files,
                         EventSink& events) {
  Status status = Status::ok;
  for (const MUTData& mut : materialFiles) {
    // The suffix must be the one rewriteIoPaths used for the "parts" path, or the written geometry
    // points at another file name.
    std::string name = variantFileName(mut.path(), singleSuffix);
    // One failed save does not stop the others, but the result stays failed.
    if (!files.save(mut, name)) {
      events.report(Event::outputNotSaved, {name});
      status = Status::failed;
    }
  }
  return status;
}

}  // namespace qorbb
