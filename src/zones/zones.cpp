// Reading the zone file: every thermal block's geometry (and through it the
// material files), then the borders next to semiheated blocks, whose
// constructions the baseline builds in a semiheated variant.
#include "zones/zones.h"

#include <optional>

#include "events/model_file.h"
#include "geometry/geometry.h"
#include "materials/materials.h"
#include "xml/format_names.h"

namespace qorbb {
namespace {

namespace zoneFile = names::zone;
namespace materialFile = names::material;

constexpr ModelFileKind zoneFileKind{zoneFile::root, Event::zoneFileUnreadable,
                                     VersionCheck{zoneFile::supportedVersion, Event::zoneVersionDiffers}};

}  // namespace

Status readZoneFile(Model& model, const Settings& settings, const std::string& path, ModelFiles& files,
                  EventSink& events) {
  ZUTData& zones = model.zones;
  const std::optional<Element> opened = openModelFile(zones, path, zoneFileKind, files, events);
  if (!opened) return Status::failed;
  const Element root = *opened;

  Status status = Status::ok;
  Element block = findChild(findChild(root, zoneFile::thermalBlocks), zoneFile::thermalBlock);
  if (!block) {
    events.report(Event::zoneFileWithoutBlock);
    status = Status::failed;
  }
  for (; block; block = findNextSibling(block, zoneFile::thermalBlock)) {
    std::string input = getAttribute(block, zoneFile::input);
    if (input.empty()) {
      events.report(Event::blockWithoutGeometry);
      status = Status::failed;
      continue;
    }
    int index = 0;
    status |= readGeometryFile(model, settings, input, index, files, events);
    zones.blockIndexByName[getAttribute(block, zoneFile::name)] = index;
  }
  if (status == Status::failed) return status;

  Element borders = findChild(root, zoneFile::thermalBlockConnections);
  for (Element border = findChild(borders, zoneFile::border); border;
       border = findNextSibling(border, zoneFile::border)) {
    AshraeType& borderClass = zones.borderClasses.emplace_back(ashrae::none);
    if (getAttribute(border, zoneFile::ashraeExisting) == zoneFile::trueText) continue;
    const std::string nameA = getAttribute(border, zoneFile::blockA);
    const std::string nameB = getAttribute(border, zoneFile::blockB);
    auto a = zones.blockIndexByName.find(nameA);
    auto b = zones.blockIndexByName.find(nameB);
    if (a == zones.blockIndexByName.end() || b == zones.blockIndexByName.end()) {
      events.report(Event::borderNamesUnknownBlock, {a == zones.blockIndexByName.end() ? nameA : nameB});
      return Status::failed;
    }

    // A block whose geometry file failed keeps the index it was given, which
    // may name no record; only a read that succeeded reaches this point, so
    // every index is valid here.
    const VUTData& blockA = model.geometries[a->second];
    const VUTData& blockB = model.geometries[b->second];
    if (blockA.occupancy != "semiheated" && blockB.occupancy != "semiheated") continue;

    MUTData& ma = model.materialFiles[blockA.materialIndex];
    MUTData& mb = model.materialFiles[blockB.materialIndex];
    ma.occupancies.insert("semiheated");
    mb.occupancies.insert("semiheated");

    // Only a window construction of the first block's file has a semiheated
    // copy built; an opaque partition, or a name that file lacks, keeps its
    // proposed construction in both files. So does a border whose second
    // block's file holds an opaque construction of that name, which would
    // get no copy there.
    std::string partName = getAttribute(border, zoneFile::buildingPartName);
    auto own = ma.parts.find(partName);
    if (own == ma.parts.end() || !elementNameIs(own->second.element, materialFile::window)) continue;
    auto other = mb.parts.find(partName);
    if (other != mb.parts.end() && other->second.element &&
        !elementNameIs(other->second.element, materialFile::window)) {
      continue;
    }
    PartEntry& entryA = own->second;
    PartEntry& entryB = mb.parts[partName];
    entryA.occupancies.insert("semiheated");
    entryB.occupancies.insert("semiheated");
    // Borders are glazed like the blocks without a building area type.
    entryA.fenestrationGroups.insert("");
    entryB.fenestrationGroups.insert("");

    // A door keeps its door class; skylights and a missing or unknown class
    // count as nonmetal-framed fenestration.
    AshraeType cls = inputClassCode(getAttribute(entryA.element, materialFile::ashraeType));
    if (cls != ashrae::doorSwinging && cls != ashrae::doorNonSwinging && !isVerticalFenestration(cls)) {
      cls = ashrae::fenestrNonmetal;
    }
    entryA.ashraeTypes.insert(cls);
    entryB.ashraeTypes.insert(cls);
    borderClass = cls;
  }
  return Status::ok;
}

}  // namespace qorbb
