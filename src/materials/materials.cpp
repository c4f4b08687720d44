#include "materials/materials.h"

#include "xml/format_names.h"

namespace qorbb {
namespace {

namespace materialFile = names::material;

}  // namespace

bool readMaterialFile(std::vector<MUTData>& list, MaterialIndex& byPath, const std::string& path, int& index,
                      ModelFiles& files, EventSink& events) {
  index = -1;
  if (auto it = byPath.find(path); it != byPath.end()) {
    index = it->second;
    return false;
  }

  MUTData mut;
  const std::string opened = files.located(path);
  mut.load(opened, path);
  if (!mut.hasDocument()) {
    events.report(Event::materialFileUnreadable, {path});
    return true;
  }
  files.entered(opened);
  Element root = mut.rootElement(materialFile::root);
  if (getAttribute(findChild(root, materialFile::version), materialFile::value) != materialFile::supportedVersion) {
    events.report(Event::materialVersionDiffers, {path, std::string(materialFile::supportedVersion)});
  }

  for (Element m = findChild(findChild(root, materialFile::materials), materialFile::material); m;
       m = findNextSibling(m, materialFile::material)) {
    std::string name = getAttribute(m, materialFile::name);
    if (!name.empty()) mut.materials[name] = m;
  }
  for (Element p = firstChildElement(findChild(root, materialFile::buildingParts)); p; p = nextSiblingElement(p)) {
    std::string name = getAttribute(p, materialFile::name);
    if (!name.empty()) mut.parts[name].element = p;
  }

  index = static_cast<int>(list.size());
  byPath.emplace(path, index);
  list.push_back(std::move(mut));
  return false;
}

}  // namespace qorbb
