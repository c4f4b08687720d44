// Applying the limits on fenestration area to a geometry document: every
// classified part gets its baseline construction name and its scaled area.
// Blocks of a building area type get the type's window-to-wall ratio, more
// or less than proposed, from the groups computed once the model is read.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "geometry/geometry.h"
#include "settings/settings_file.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb {
namespace {

namespace geometryFile = names::geometry;

// Names an opaque part after the template of its class, sized for the
// occupancy. A class the settings hold no template of would leave the part
// naming a construction that no material file gets: reported once per
// document and class, and failed.
Status nameOpaquePart(const Settings& settings, Element part, AshraeType type, const std::string& occupancy,
                      EventSink& events) {
  setAttribute(part, geometryFile::name, classPartName(settings, type, occupancy, events));
  if (hasPartTemplate(settings, className(type))) return Status::ok;
  events.reportOnce(Event::classWithoutTemplate, {documentName(part), className(type)});
  return Status::failed;
}

Element partsElement(const VUTData& record) {
  return findChild(findChild(record.rootElement(geometryFile::root), geometryFile::building),
                   geometryFile::buildingParts);
}

// False when the area is no finite number or the attribute was not written.
bool writeArea(Element part, double area) {
  if (!std::isfinite(area)) return false;
  std::string text = formatNumber(area);
  return setAttribute(part, geometryFile::area, text) && getAttribute(part, geometryFile::area) == text;
}

void reportAreaNotWritten(Element part, EventSink& events) {
  events.report(Event::partAreaNotRewritten, {documentName(part), getAttribute(part, geometryFile::name)});
}

Status scaleArea(Element part, double factor, EventSink& events) {
  std::string text = getAttribute(part, geometryFile::area);
  if (text.empty() || !writeArea(part, parseNumber(text) * factor)) {
    reportAreaNotWritten(part, events);
    return Status::failed;
  }
  return Status::ok;
}

Status scaleWallArea(Element part, const SectorArray& wallFactors, EventSink& events) {
  SectorSplit split;
  if (!sectorSplit(part, split, events)) return Status::ok;
  WallScaling scaling = scaledWallArea(parseNumber(getAttribute(part, geometryFile::area)), split, wallFactors);
  if (scaling.outcome == WallScaling::Outcome::unchanged) return Status::ok;
  if (scaling.outcome == WallScaling::Outcome::scaled && writeArea(part, scaling.area)) return Status::ok;
  reportAreaNotWritten(part, events);
  return Status::failed;
}

// The factor of a part lying between two sectors: the weighted factors of
// both. A part without a sector takes the group's overall factor.
double sectorFactor(Element part, const SectorArray& factors, double overall) {
  SectorSplit split;
  if (!sectorSplitSilently(part, split)) return overall;
  return split.firstWeight * factors[split.first] + split.secondWeight * factors[split.second];
}

// Scales a window or wall of a block of a building area type by its sectors'
// factors. A wall of a sector glazed whole keeps no area.
Status scaleBySectors(Element part, const SectorArray& factors, double overall, EventSink& events) {
  std::string text = getAttribute(part, geometryFile::area);
  double factor = sectorFactor(part, factors, overall);
  if (factor == 1) return Status::ok;
  double scaled = parseNumber(text) * factor;
  if (scaled < noArea) scaled = 0;
  if (text.empty() || !std::isfinite(scaled) || !writeArea(part, scaled)) {
    reportAreaNotWritten(part, events);
    return Status::failed;
  }
  return Status::ok;
}

// Gives every classified part its baseline name and scales its area. Failed
// when an area could not be rewritten or a class has no template.
Status adjustParts(const Settings& settings, const FenestrationRows& rowOf, VUTData& record, const AreaLimits& limits,
                   const WindowsToRatio* group, EventSink& events) {
  Status status = Status::ok;
  // A part of the group without a sector takes its windows' overall factor.
  const double overall = group && group->proposedRatio > 0 ? group->baselineRatio / group->proposedRatio : 1;
  for (const ClassifiedPart& classified : record.classifiedParts) {
    Element part = classified.element;
    AshraeType type = classified.ashraeType;
    if (isOpaqueType(type)) {
      status |= nameOpaquePart(settings, part, type, record.occupancy, events);
    } else {
      setAttribute(part, geometryFile::name,
                   extendPartName(settings, getAttribute(part, geometryFile::name), record.occupancy,
                                  rowOf(type, record.fenestrationGroup, record.occupancy), events));
    }
    // An existing part keeps its area.
    if (classified.existing) continue;

    // A part has one class: at most one scaling applies to it.
    if (group) {
      if (isVerticalFenestration(type)) status |= scaleBySectors(part, group->windowFactors, overall, events);
      if (type == ashrae::wall) status |= scaleBySectors(part, group->wallFactors, 1, events);
    } else if (limits.windowFactor > 0) {
      if (isVerticalFenestration(type)) status |= scaleArea(part, limits.windowFactor, events);
      if (type == ashrae::wall) status |= scaleWallArea(part, limits.wallFactors, events);
    }
    if (limits.skylightFactor > 0) {
      if (isSkylightType(type)) status |= scaleArea(part, limits.skylightFactor, events);
      if (type == ashrae::roof && limits.roofFactor > 1) status |= scaleArea(part, limits.roofFactor, events);
    }
  }
  return status;
}

// Appends a wall of the given area to a sector that has none, spanning the
// levels of the sector's windows. Failed when its class has no template.
Status appendSectorWall(const Settings& settings, VUTData& record, Element parts, int sector, double area,
                        EventSink& events) {
  Element wall = appendNewChild(parts, geometryFile::buildingPart);
  Status status = nameOpaquePart(settings, wall, ashrae::wall, record.occupancy, events);
  setAttribute(wall, geometryFile::orientation, compassName(sector));
  setAttribute(wall, geometryFile::area, formatNumber(area));
  setAttribute(wall, geometryFile::lowestLevel, formatNumber(record.windowLowestBySector[sector]));
  setAttribute(wall, geometryFile::highestLevel, formatNumber(record.windowHighestBySector[sector]));
  return status;
}

Status addSectorWalls(const Settings& settings, VUTData& record, const AreaSummary& summary, double windowFactor,
                      EventSink& events) {
  Status status = Status::ok;
  Element parts = partsElement(record);
  for (int sector = 0; sector < sectorCount; ++sector) {
    double lost = record.ownSectorAreas.window[sector];
    if (!(lost >= noArea && summary.wallAreaBySector[sector] < noArea)) continue;
    status |= appendSectorWall(settings, record, parts, sector, (1 - windowFactor) * lost, events);
  }
  return status;
}

Status addGroupSectorWalls(const Settings& settings, VUTData& record, const WindowsToRatio& group, EventSink& events) {
  Status status = Status::ok;
  Element parts = partsElement(record);
  for (int sector = 0; sector < sectorCount; ++sector) {
    // Only a sector without walls gains wall; each block the share that its
    // own windows there give up.
    double lost = (1 - group.windowFactors[sector]) * record.ownSectorAreas.window[sector];
    if (group.addedWall[sector] < noArea || lost < noArea) continue;
    status |= appendSectorWall(settings, record, parts, sector, lost, events);
  }
  return status;
}

// The new windows of a block whose group had none: in every sector where the
// block has walls, the group's added share of them, spanning the levels of
// those walls and built from the window template's baseline copy.
void appendGroupWindows(const Settings& settings, const FenestrationRows& rowOf, VUTData& record,
                        const WindowsToRatio& group, EventSink& events) {
  SectorArray lowest = VUTData::filled(1e10), highest = VUTData::filled(-1e10);
  for (const ClassifiedPart& classified : record.classifiedParts) {
    SectorSplit split;
    if (classified.ashraeType != ashrae::wall || classified.existing ||
        !sectorSplitSilently(classified.element, split))
      continue;
    for (int s : {split.first, split.second}) {
      for (auto [attribute, level, lower] : {std::tuple{geometryFile::lowestLevel, &lowest, true},
                                             std::tuple{geometryFile::highestLevel, &highest, false}}) {
        std::string text = getAttribute(classified.element, attribute);
        double v = text.empty() ? NAN : parseNumber(text);
        if (std::isfinite(v) && (lower ? v < (*level)[s] : v > (*level)[s])) (*level)[s] = v;
      }
    }
  }
  const std::string name = extendPartName(settings, settings.windowTemplateName, record.occupancy,
                                          rowOf(settings.windowTemplateClass, record.fenestrationGroup,
                                                record.occupancy), events);
  Element parts = partsElement(record);
  for (int sector = 0; sector < sectorCount; ++sector) {
    const double area = group.addedWindowShare * record.ownSectorAreas.wall[sector];
    if (area < noArea) continue;
    Element window = appendNewChild(parts, geometryFile::buildingPart);
    setAttribute(window, geometryFile::name, name);
    setAttribute(window, geometryFile::orientation, compassName(sector));
    setAttribute(window, geometryFile::area, formatNumber(area));
    setAttribute(window, geometryFile::lowestLevel, formatNumber(lowest[sector]));
    setAttribute(window, geometryFile::highestLevel, formatNumber(highest[sector]));
  }
}

// A share as the events show it: percent, to a thousandth.
std::string percentText(double share) { return formatNumber(std::round(share * 100000) / 1000) + " %"; }

Status addSkylightRoof(const Settings& settings, VUTData& record, const AreaSummary& summary, double skylightFactor,
                       EventSink& events) {
  // The roof takes up what this document's own skylights lose, so that the
  // building as a whole gains 95 % of its skylight area as roof, however
  // many blocks it has. A document without skylights gains nothing.
  if (record.skylightArea < noArea) return Status::ok;
  Element roof = appendNewChild(partsElement(record), geometryFile::buildingPart);
  Status status = nameOpaquePart(settings, roof, ashrae::roof, record.occupancy, events);
  setAttribute(roof, geometryFile::orientation, "roof");
  setAttribute(roof, geometryFile::area, formatNumber((1 - skylightFactor) * record.skylightArea));
  setAttribute(roof, geometryFile::lowestLevel, formatNumber(summary.topLevel));
  setAttribute(roof, geometryFile::highestLevel, formatNumber(summary.topLevel));
  return status;
}

}  // namespace

Status applyAreaLimits(const Settings& settings, const FenestrationRows& rowOf, VUTData& record,
                       const AreaSummary& summary, const AreaLimits& limits, EventSink& events,
                       const WindowsToRatio* group) {
  if (adjustParts(settings, rowOf, record, limits, group, events) == Status::failed) return Status::failed;
  Status status = Status::ok;
  if (group) {
    status = addGroupSectorWalls(settings, record, *group, events);
    if (group->addedWindowShare > 0) appendGroupWindows(settings, rowOf, record, *group, events);
  } else if (limits.windowFactor > 0) {
    status = addSectorWalls(settings, record, summary, limits.windowFactor, events);
  }
  if (limits.skylightFactor > 0 && summary.roofArea < noArea) {
    status |= addSkylightRoof(settings, record, summary, limits.skylightFactor, events);
  }
  return status;
}

namespace {

// Adds the walls, windows and (where they count) doors of a block to sums.
void addBlockAreas(AreaSummary& sums, const VUTData& record, double door) {
  sums.wallArea += record.ownWallArea;
  sums.windowArea += record.ownWindowArea;
  sums.doorArea += door;
  for (int s = 0; s < sectorCount; ++s) {
    sums.wallAreaBySector[s] += record.ownSectorAreas.wall[s];
    sums.windowAreaBySector[s] += record.ownSectorAreas.window[s];
  }
}

// Area scaled by a limit's factor; as it is when the factor is 0 (no cut).
double limited(double area, double factor) { return factor > 0 ? area * factor : area; }

// The stable baseline's sums: the 40 % cut of each conditioning category's
// blocks without a type, the skylight cut of each segment, and the baseline
// window-to-wall ratio of each category over all its blocks, typed or not.
void computeCategoriesAndSegments(const Geometries& model, const Settings& settings,
                                  BaselineFenestration& fenestration) {
  std::map<std::string, std::pair<double, double>, std::less<>> category;  // baseline windows, gross wall
  for (const VUTData& record : model.geometries) {
    auto& [windows, gross] = category[record.occupancy];
    gross += record.ownWallArea + record.ownWindowArea + record.ownDoorArea;
    auto typed = fenestration.typedGroups.find(record.fenestrationGroup);
    if (typed != fenestration.typedGroups.end()) {
      windows += blockBaselineWindows(record.ownSectorAreas, record.ownWindowArea, typed->second);
    }
  }
  for (const auto& [occupancy, sums] : fenestration.untypedByCategory) {
    category[occupancy].first += limited(sums.windowArea, computeAreaLimits(sums).windowFactor);
  }
  for (const auto& [occupancy, sums] : category) {
    fenestration.categoryWindowRatio[occupancy] = sums.second >= noArea ? sums.first / sums.second : 0;
  }

  double skylight = 0, baselineSkylight = 0, roof = 0;
  for (const auto& [name, segment] : fenestration.roofSegments) {
    skylight += segment.skylightArea;
    roof += segment.roofArea;
    baselineSkylight +=
        limited(segment.skylightArea, computeAreaLimits(segment, settings.skylightLimit).skylightFactor);
  }
  fenestration.skylightShare = skylight <= noArea ? 0
                               : roof < noArea    ? settings.skylightLimit
                                                  : baselineSkylight / (roof + skylight);
}

}  // namespace

BaselineFenestration computeBaselineFenestration(const Geometries& model, const Settings& settings,
                                                 EventSink& events) {
  BaselineFenestration fenestration;
  const bool stable = settings.stableBaseline;
  std::map<std::string, SectorAreas, std::less<>> typed;
  AreaSummary& untyped = fenestration.untypedAreas;
  bool anyTyped = false;
  for (const VUTData& record : model.geometries) {
    // Opaque doors count in the gross wall under the stable baseline only.
    const double door = stable ? record.ownDoorArea : 0;
    if (stable) {
      AreaSummary& segment = fenestration.roofSegments[record.fenestrationGroup];
      segment.roofArea += record.ownRoofArea;
      segment.skylightArea += record.skylightArea;
    }
    if (record.fenestrationGroup.empty()) {
      addBlockAreas(untyped, record, door);
      if (stable) addBlockAreas(fenestration.untypedByCategory[record.occupancy], record, door);
      continue;
    }
    anyTyped = true;
    SectorAreas& group = typed[record.fenestrationGroup];
    for (int s = 0; s < sectorCount; ++s) {
      group.wall[s] += record.ownSectorAreas.wall[s];
      group.window[s] += record.ownSectorAreas.window[s];
    }
    group.door += door;
  }
  // Without building area types the blocks without one are the building,
  // with its sums as read.
  const AreaSummary& areas = model.areas;
  if (!anyTyped) {
    const double door = untyped.doorArea;
    untyped = areas;
    untyped.doorArea = door;
  }
  untyped.roofArea = areas.roofArea;
  untyped.skylightArea = areas.skylightArea;
  untyped.topLevel = areas.topLevel;
  untyped.skylightRoofRatio = areas.skylightRoofRatio;
  fenestration.skylightRoofRatio = areas.skylightRoofRatio;
  fenestration.stableBaseline = stable;

  for (const auto& [name, groupAreas] : typed) {
    double target = findBuildingAreaType(settings.buildingAreaTypes, name)->windowWallRatio;
    WindowsToRatio result = windowsToRatio(groupAreas, target);
    // The stable baseline glazes a type's blocks whatever the proposed
    // design has, with the window template where the settings give one.
    if (result.noWindows && stable && !settings.windowTemplateName.empty())
      result = windowsOnBareWalls(groupAreas, target);
    // A group without windows that gains none (no template, or no wall of
    // a compass sector to put them in) says so.
    if (result.noWindows && !(result.addedWindowShare > 0)) {
      events.report(Event::fenestrationGroupWithoutWindows, {name});
    }
    if (result.targetMissed) {
      events.report(Event::fenestrationRatioNotReached, {name, percentText(target), percentText(result.baselineRatio)});
    }
    fenestration.typedGroups.emplace(name, result);
  }

  // The 40 % cut of the blocks without a type: the lesser of proposed and
  // 40 %, all of it when they have glass and no wall.
  fenestration.untypedWindowRatio =
      baselineShare(untyped.windowArea, untyped.wallArea + untyped.doorArea, windowShare);
  fenestration.skylightShare = baselineShare(areas.skylightArea, areas.roofArea, settings.skylightLimit);
  if (stable) computeCategoriesAndSegments(model, settings, fenestration);
  return fenestration;
}

AreaSummary blockAreaSummary(const Settings& settings, const BaselineFenestration& fenestration,
                             const AreaSummary& areas, const VUTData& record) {
  if (!settings.stableBaseline) return fenestration.untypedAreas;
  AreaSummary summary;
  if (auto category = fenestration.untypedByCategory.find(record.occupancy);
      category != fenestration.untypedByCategory.end()) {
    summary = category->second;
  }
  if (auto segment = fenestration.roofSegments.find(record.fenestrationGroup);
      segment != fenestration.roofSegments.end()) {
    summary.roofArea = segment->second.roofArea;
    summary.skylightArea = segment->second.skylightArea;
  }
  summary.topLevel = areas.topLevel;
  summary.skylightRoofRatio = areas.skylightRoofRatio;
  return summary;
}

FenestrationRows fenestrationRows(const ClimateTable& table, const BaselineFenestration& fenestration) {
  return [&table, &fenestration](AshraeType code, std::string_view group, std::string_view occupancy) {
    double ratio = fenestration.skylightShare;
    if (isVerticalFenestration(code) && fenestration.stableBaseline) {
      auto category = fenestration.categoryWindowRatio.find(occupancy);
      ratio = category != fenestration.categoryWindowRatio.end() ? category->second : 0;
    } else if (isVerticalFenestration(code)) {
      auto typed = fenestration.typedGroups.find(group);
      ratio = typed != fenestration.typedGroups.end() ? typed->second.baselineRatio : fenestration.untypedWindowRatio;
    }
    return fenestrationRowName(table, code, rowName(code, fenestration.skylightRoofRatio), ratio);
  };
}

std::vector<PartEntry> windowTemplateUses(const Geometries& model, const BaselineFenestration& fenestration,
                                          const Settings& settings, Element windowTemplate) {
  std::vector<PartEntry> uses(model.materialFiles.size());
  for (const VUTData& record : model.geometries) {
    auto group = fenestration.typedGroups.find(record.fenestrationGroup);
    if (group == fenestration.typedGroups.end() || !(group->second.addedWindowShare > 0)) continue;
    if (record.materialIndex < 0 || static_cast<std::size_t>(record.materialIndex) >= uses.size()) continue;
    PartEntry& entry = uses[static_cast<std::size_t>(record.materialIndex)];
    entry.element = windowTemplate;
    entry.ashraeTypes.insert(settings.windowTemplateClass);
    entry.occupancies.insert(record.occupancy);
    entry.fenestrationGroups.insert(record.fenestrationGroup);
  }
  return uses;
}

}  // namespace qorbb
