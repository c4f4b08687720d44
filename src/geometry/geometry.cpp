// Reading the geometry file of one thermal block: its occupancy, its
// material file, and every building part matched, classified and accounted.
#include "geometry/geometry.h"

#include <cmath>
#include <optional>

#include "events/model_file.h"
#include "materials/materials.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb {
namespace {

namespace geometryFile = names::geometry;

// A geometry file carries no version that is checked.
constexpr ModelFileKind geometryFileKind{geometryFile::root, Event::geometryFileUnreadable, std::nullopt};

// Enters the construction's use by a part of the block.
void enterUse(PartEntry& entry, MUTData& mut, const VUTData& record, AshraeType type) {
  entry.ashraeTypes.insert(type);
  entry.occupancies.insert(record.occupancy);
  entry.fenestrationGroups.insert(record.fenestrationGroup);
  mut.occupancies.insert(record.occupancy);
}

// An existing part where existing parts get the baseline assemblies: classed
// and its construction's use entered, but in no area sum. A part whose
// construction or class cannot be found stays as it is, as every existing
// part does otherwise.
void readExistingPart(VUTData& record, MUTData& mut, Element part) {
  auto found = mut.parts.find(getAttribute(part, geometryFile::name));
  if (found == mut.parts.end()) return;
  AshraeType type = classifyPart(part, found->second.element);
  if (type == ashrae::none) return;
  enterUse(found->second, mut, record, type);
  record.classifiedParts.push_back({part, type, true});
}

// Matches every building part of the document with a construction of its
// material file, classifies it and adds it to the area sums. Failed when a
// part has no construction or no class. Existing parts are passed over, or
// classed without sums when classExisting.
Status readBuildingParts(VUTData& record, MUTData& mut, AreaSummary& summary, bool classExisting,
                         EventSink& events) {
  Status status = Status::ok;
  Element parts =
      findChild(findChild(record.rootElement(geometryFile::root), geometryFile::building), geometryFile::buildingParts);

  for (Element part = findChild(parts, geometryFile::buildingPart); part;
       part = findNextSibling(part, geometryFile::buildingPart)) {
    if (getAttribute(part, geometryFile::ashraeExisting) == geometryFile::trueText) {
      if (classExisting) readExistingPart(record, mut, part);
      continue;
    }
    std::string name = getAttribute(part, geometryFile::name);
    auto found = mut.parts.find(name);
    if (found == mut.parts.end()) {
      events.reportOnce(Event::partWithoutConstruction, {record.path(), name});
      status = Status::failed;
      continue;
    }
    PartEntry& entry = found->second;
    AshraeType type = classifyPart(part, entry.element);
    if (type == ashrae::none) {
      events.reportOnce(Event::partNotClassified, {record.path(), name});
      status = Status::failed;
      continue;
    }
    enterUse(entry, mut, record, type);

    double area = parseNumber(getAttribute(part, geometryFile::area));
    // An area that is no finite number adds to no sum, like an absent one.
    if (!std::isfinite(area)) area = 0;
    accountPart(part, entry.element, type, area, summary, record.ownSectorAreas, record.windowLowestBySector,
                record.windowHighestBySector, events);
    if (isSkylightType(type)) record.skylightArea += area;
    if (type == ashrae::wall) record.ownWallArea += area;
    if (isVerticalFenestration(type)) record.ownWindowArea += area;
    if (type == ashrae::doorSwinging || type == ashrae::doorNonSwinging) record.ownDoorArea += area;
    if (type == ashrae::roof) record.ownRoofArea += area;
    record.classifiedParts.push_back({part, type});
  }
  return status;
}

}  // namespace

Status readGeometryFile(Geometries& model, const Settings& settings, const std::string& path, int& index,
                        ModelFiles& files, EventSink& events) {
  VUTData record;
  const std::optional<Element> opened = openModelFile(record, path, geometryFileKind, files, events);
  if (!opened) return Status::failed;
  const Element root = *opened;
  std::string occupancy = getAttribute(findChild(root, geometryFile::building), geometryFile::ashraeOccupation);
  if (!isOccupancyName(occupancy)) {
    events.reportOnce(Event::occupancyUnknown, {path});
    occupancy = "nonresidential";
  }
  record.occupancy = occupancy;

  // The building area type decides the group whose windows share one
  // baseline window-to-wall ratio, in an edition that has such a table.
  std::string areaType = getAttribute(findChild(root, geometryFile::building), geometryFile::buildingAreaType);
  const std::vector<BuildingAreaType>& areaTypes = settings.buildingAreaTypes;
  if (!areaType.empty() && !areaTypes.empty()) {
    if (std::optional<BuildingAreaType> type = findBuildingAreaType(areaTypes, areaType)) {
      record.buildingAreaType = type->name;
      if (!isAllOthers(type->name)) record.fenestrationGroup = type->name;
    } else {
      events.reportOnce(Event::buildingAreaTypeUnknown, {path, areaType});
    }
  }

  std::string materialPath = getAttribute(findChild(root, geometryFile::io), geometryFile::parts);
  if (materialPath.empty()) {
    events.report(Event::geometryNamesNoMaterials, {path});
    return Status::failed;
  }
  int materialIndex = -1;
  if (readMaterialFile(model.materialFiles, model.materialIndexByPath, materialPath, materialIndex, files, events) ==
      Status::failed)
    return Status::failed;
  record.materialIndex = materialIndex;

  std::vector<VUTData>& list = model.geometries;
  index = static_cast<int>(list.size());
  list.push_back(std::move(record));
  return readBuildingParts(list.back(), model.materialFiles[materialIndex], model.areas, settings.stableBaseline,
                           events);
}

}  // namespace qorbb
