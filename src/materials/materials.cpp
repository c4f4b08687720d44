/*
 * Parses a material file on its first request and indexes its named materials and constructions; a
 * later request for the same path text gets the stored list position from the run state's map.
 */
#include "materials/materials.h"

#include "run/events.h"
#include "run/output_guard.h"
#include "run/run_state.h"

namespace qorbb {

bool readMaterialFile(RunState& state, const std::string& path, int& index) {
  index = -1;
  std::vector<MUTData>& list = state.materialFiles;
  auto& byPath = state.materialIndexByPath;
  if (auto it = byPath.find(path); it != byPath.end()) {
    index = it->second;
    return false;
  }

  MUTData mut;
  mut.load(path);
  // A path that fails enters neither list nor map, so asking again parses and reports again.
  if (!mut.hasDocument()) {
    reportEvent(Event::materialFileUnreadable, {path});
    return true;
  }
  rememberInputFile(state.inputFiles, path);
  Element root = mut.rootElement("mutdata");
  if (getAttribute(findChild(root, "version"), "value") != "5") reportEvent(Event::materialVersionDiffers, {path, "5"});

  for (Element m = findChild(findChild(root, "materials"), "material"); m; m = findNextSibling(m, "material")) {
    std::string name = getAttribute(m, "name");
    if (!name.empty()) mut.materials[name] = m;
  }
  for (Element p = firstChildElement(findChild(root, "building_parts")); p; p = nextSiblingElement(p)) {
    std::string name = getAttribute(p, "name");
    if (!name.empty()) mut.parts[name].element = p;
  }

  // Taken before the push, the size is the new entry's position: with two files held, index
  // becomes 2.
  index = static_cast<int>(list.size());
  byPath.emplace(path, index);
  list.push_back(std::move(mut));
  return false;
}

}  // namespace qorbb
