/*
 * Loads a material file into a shared list and indexes its named materials and constructions by
 * name. A path text already in byPath returns its stored position without parsing; a new one is
 * opened, indexed and appended.
 */
#include "materials/materials.h"

#include <optional>

#include "events/model_file.h"
#include "xml/format_names.h"

namespace qorbb {
namespace {

namespace materialFile = names::material;

constexpr ModelFileKind materialFileKind{
    materialFile::root, Event::materialFileUnreadable,
    VersionCheck{materialFile::supportedVersion, Event::materialVersionDiffers}};

}  // namespace

Status readMaterialFile(std::vector<MUTData>& list, MaterialIndex& byPath, const std::string& path, int& index,
                        ModelFiles& files, EventSink& events) {
  index = -1;
  if (auto it = byPath.find(path); it != byPath.end()) {
    index = it->second;
    return Status::ok;
  }

  MUTData mut;
  const std::optional<Element> opened = openModelFile(mut, path, materialFileKind, files, events);
  if (!opened) return Status::failed;
  const Element root = *opened;

  for (Element m = findChild(findChild(root, materialFile::materials), materialFile::material); m;
       m = findNextSibling(m, materialFile::material)) {
    std::string name = getAttribute(m, materialFile::name);
    if (!name.empty()) mut.materials[name] = m;
  }
  for (Element p = firstChildElement(findChild(root, materialFile::buildingParts)); p; p = nextSiblingElement(p)) {
    std::string name = getAttribute(p, materialFile::name);
    // A repeated name keeps the last element; unnamed constructions get no entry.
    if (!name.empty()) mut.parts[name].element = p;
  }

  // Taken before the push, so the first file gets 0. A failed open has already returned with index
  // -1 and nothing entered, so a later call tries the path again.
  index = static_cast<int>(list.size());
  byPath.emplace(path, index);
  list.push_back(std::move(mut));
  return Status::ok;
}

}  // namespace qorbb
