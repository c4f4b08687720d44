#include "materials/materials.h"


namespace qorbb {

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
  Element root = mut.rootElement("mutdata");
  if (getAttribute(findChild(root, "version"), "value") != "5") events.report(Event::materialVersionDiffers, {path, "5"});

  for (Element m = findChild(findChild(root, "materials"), "material"); m; m = findNextSibling(m, "material")) {
    std::string name = getAttribute(m, "name");
    if (!name.empty()) mut.materials[name] = m;
  }
  for (Element p = firstChildElement(findChild(root, "building_parts")); p; p = nextSiblingElement(p)) {
    std::string name = getAttribute(p, "name");
    if (!name.empty()) mut.parts[name].element = p;
  }

  index = static_cast<int>(list.size());
  byPath.emplace(path, index);
  list.push_back(std::move(mut));
  return false;
}

}  // namespace qorbb
