// Applying the limits on fenestration area to a geometry document: every
// classified part gets its baseline construction name and its scaled area.
// Blocks of a building area type get the type's window-to-wall ratio, more
// or less than proposed, from the groups computed once the model is read.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "geometry/geometry.h"
#include "run/events.h"
#include "run/run_state.h"
#include "run/settings_file.h"
#include "xml/number.h"

namespace qorbb {
namespace {

// Names an opaque part after the template of its class, sized for the
// occupancy. A class the settings hold no template of would leave the part
// naming a construction that no material file gets: reported once per
// document and class, and true.
bool nameOpaquePart(const Settings& settings, Element part, AshraeType type, const std::string& occupancy) {
  setAttribute(part, "name", classPartName(settings, type, occupancy));
  if (hasPartTemplate(settings, className(type))) return false;
  reportEventOnce(Event::classWithoutTemplate, {documentName(part), className(type)});
  return true;
}

Element partsElement(const VUTData& record) {
  return findChild(findChild(record.rootElement("vutdata"), "building"), "building_parts");
}

// False when the area is no finite number or the attribute was not written.
bool writeArea(Element part, double area) {
  if (!std::isfinite(area)) return false;
  std::string text = formatNumber(area);
  return setAttribute(part, "area", text) && getAttribute(part, "area") == text;
}

void reportAreaNotWritten(Element part) {
  reportEvent(Event::partAreaNotRewritten, {documentName(part), getAttribute(part, "name")});
}

bool scaleArea(Element part, double factor) {
  std::string text = getAttribute(part, "area");
  if (text.empty() || !writeArea(part, parseNumber(text) * factor)) {
    reportAreaNotWritten(part);
    return true;
  }
  return false;
}

bool scaleWallArea(Element part, const SectorArray& wallFactors) {
  SectorSplit split;
  if (!sectorSplit(part, split)) return false;
  WallScaling scaling = scaledWallArea(parseNumber(getAttribute(part, "area")), split, wallFactors);
  if (scaling.outcome == WallScaling::Outcome::unchanged) return false;
  if (scaling.outcome == WallScaling::Outcome::scaled && writeArea(part, scaling.area)) return false;
  reportAreaNotWritten(part);
  return true;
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
bool scaleBySectors(Element part, const SectorArray& factors, double overall) {
  std::string text = getAttribute(part, "area");
  double factor = sectorFactor(part, factors, overall);
  if (factor == 1) return false;
  double scaled = parseNumber(text) * factor;
  if (scaled < noArea) scaled = 0;
  if (text.empty() || !std::isfinite(scaled) || !writeArea(part, scaled)) {
    reportAreaNotWritten(part);
    return true;
  }
  return false;
}

// Gives every classified part its baseline name and scales its area. True
// when an area could not be rewritten.
bool adjustParts(const Settings& settings, const FenestrationRows& rowOf, VUTData& record, const AreaLimits& limits,
                 const WindowsToRatio* group) {
  bool failed = false;
  // A part of the group without a sector takes its windows' overall factor.
  const double overall = group && group->proposedRatio > 0 ? group->baselineRatio / group->proposedRatio : 1;
  for (const ClassifiedPart& classified : record.classifiedParts) {
    Element part = classified.element;
    AshraeType type = classified.ashraeType;
    if (isOpaqueType(type)) {
      if (nameOpaquePart(settings, part, type, record.occupancy)) failed = true;
    } else {
      setAttribute(part, "name", extendPartName(settings, getAttribute(part, "name"), record.occupancy,
                                                rowOf(type, record.fenestrationGroup, record.occupancy)));
    }
    // An existing part keeps its area.
    if (classified.existing) continue;

    bool scaleFailed = false;
    if (group) {
      if (isVerticalFenestration(type)) scaleFailed = scaleBySectors(part, group->windowFactors, overall);
      if (type == ashrae::wall) scaleFailed = scaleBySectors(part, group->wallFactors, 1);
    } else if (limits.windowFactor > 0) {
      if (isVerticalFenestration(type)) scaleFailed = scaleArea(part, limits.windowFactor);
      if (type == ashrae::wall) scaleFailed = scaleWallArea(part, limits.wallFactors);
    }
    if (limits.skylightFactor > 0) {
      if (isSkylightType(type)) scaleFailed = scaleArea(part, limits.skylightFactor);
      if (type == ashrae::roof && limits.roofFactor > 1) scaleFailed = scaleArea(part, limits.roofFactor);
    }
    if (scaleFailed) failed = true;
  }
  return failed;
}

// Appends a wall of the given area to a sector that has none, spanning the
// levels of the sector's windows. True when its class has no template.
bool appendSectorWall(const Settings& settings, VUTData& record, Element parts, int sector, double area) {
  Element wall = appendNewChild(parts, "building_part");
  bool failed = nameOpaquePart(settings, wall, ashrae::wall, record.occupancy);
  setAttribute(wall, "orientation", compassName(sector));
  setAttribute(wall, "area", formatNumber(area));
  setAttribute(wall, "lowest_level", formatNumber(record.windowLowestBySector[sector]));
  setAttribute(wall, "highest_level", formatNumber(record.windowHighestBySector[sector]));
  return failed;
}

bool addSectorWalls(const Settings& settings, VUTData& record, const AreaSummary& summary, double windowFactor) {
  bool failed = false;
  Element parts = partsElement(record);
  for (int sector = 0; sector < sectorCount; ++sector) {
    double lost = record.ownSectorAreas.window[sector];
    if (!(lost >= noArea && summary.wallAreaBySector[sector] < noArea)) continue;
    if (appendSectorWall(settings, record, parts, sector, (1 - windowFactor) * lost)) failed = true;
  }
  return failed;
}

bool addGroupSectorWalls(const Settings& settings, VUTData& record, const WindowsToRatio& group) {
  bool failed = false;
  Element parts = partsElement(record);
  for (int sector = 0; sector < sectorCount; ++sector) {
    // Only a sector without walls gains wall; each block the share that its
    // own windows there give up.
    double lost = (1 - group.windowFactors[sector]) * record.ownSectorAreas.window[sector];
    if (group.addedWall[sector] < noArea || lost < noArea) continue;
    if (appendSectorWall(settings, record, parts, sector, lost)) failed = true;
  }
  return failed;
}

// The new windows of a block whose group had none: in every sector where the
// block has walls, the group's added share of them, spanning the levels of
// those walls and built from the window template's baseline copy.
void appendGroupWindows(const Settings& settings, const FenestrationRows& rowOf, VUTData& record,
                        const WindowsToRatio& group) {
  SectorArray lowest = VUTData::filled(1e10), highest = VUTData::filled(-1e10);
  for (const ClassifiedPart& classified : record.classifiedParts) {
    SectorSplit split;
    if (classified.ashraeType != ashrae::wall || classified.existing ||
        !sectorSplitSilently(classified.element, split))
      continue;
    for (int s : {split.first, split.second}) {
      for (auto [attribute, level, lower] : {std::tuple{"lowest_level", &lowest, true},
                                             std::tuple{"highest_level", &highest, false}}) {
        std::string text = getAttribute(classified.element, attribute);
        double v = text.empty() ? NAN : parseNumber(text);
        if (std::isfinite(v) && (lower ? v < (*level)[s] : v > (*level)[s])) (*level)[s] = v;
      }
    }
  }
  const std::string name = extendPartName(settings, settings.windowTemplateName, record.occupancy,
                                          rowOf(settings.windowTemplateClass, record.fenestrationGroup,
                                                record.occupancy));
  Element parts = partsElement(record);
  for (int sector = 0; sector < sectorCount; ++sector) {
    const double area = group.addedWindowShare * record.ownSectorAreas.wall[sector];
    if (area < noArea) continue;
    Element window = appendNewChild(parts, "building_part");
    setAttribute(window, "name", name);
    setAttribute(window, "orientation", compassName(sector));
    setAttribute(window, "area", formatNumber(area));
    setAttribute(window, "lowest_level", formatNumber(lowest[sector]));
    setAttribute(window, "highest_level", formatNumber(highest[sector]));
  }
}

// A share as the events show it: percent, to a thousandth.
std::string percentText(double share) { return formatNumber(std::round(share * 100000) / 1000) + " %"; }

bool addSkylightRoof(const Settings& settings, VUTData& record, const AreaSummary& summary, double skylightFactor) {
  // The roof takes up what this document's own skylights lose, so that the
  // building as a whole gains 95 % of its skylight area as roof, however
  // many blocks it has. A document without skylights gains nothing.
  if (record.skylightArea < noArea) return false;
  Element roof = appendNewChild(partsElement(record), "building_part");
  bool failed = nameOpaquePart(settings, roof, ashrae::roof, record.occupancy);
  setAttribute(roof, "orientation", "roof");
  setAttribute(roof, "area", formatNumber((1 - skylightFactor) * record.skylightArea));
  setAttribute(roof, "lowest_level", formatNumber(summary.topLevel));
  setAttribute(roof, "highest_level", formatNumber(summary.topLevel));
  return failed;
}

}  // namespace

bool applyAreaLimits(const Settings& settings, const FenestrationRows& rowOf, VUTData& record,
                     const AreaSummary& summary, const AreaLimits& limits, const WindowsToRatio* group) {
  if (adjustParts(settings, rowOf, record, limits, group)) return true;
  bool failed = false;
  if (group) {
    failed = addGroupSectorWalls(settings, record, *group);
    if (group->addedWindowShare > 0) appendGroupWindows(settings, rowOf, record, *group);
  } else if (limits.windowFactor > 0) {
    failed = addSectorWalls(settings, record, summary, limits.windowFactor);
  }
  if (limits.skylightFactor > 0 && summary.roofArea < noArea &&
      addSkylightRoof(settings, record, summary, limits.skylightFactor))
    failed = true;
  return failed;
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
void computeCategoriesAndSegments(RunState& state) {
  std::map<std::string, std::pair<double, double>, std::less<>> category;  // baseline windows, gross wall
  for (const VUTData& record : state.geometries) {
    auto& [windows, gross] = category[record.occupancy];
    gross += record.ownWallArea + record.ownWindowArea + record.ownDoorArea;
    auto typed = state.typedGroups.find(record.fenestrationGroup);
    if (typed != state.typedGroups.end()) {
      windows += blockBaselineWindows(record.ownSectorAreas, record.ownWindowArea, typed->second);
    }
  }
  for (const auto& [occupancy, sums] : state.untypedByCategory) {
    category[occupancy].first += limited(sums.windowArea, computeAreaLimits(sums).windowFactor);
  }
  for (const auto& [occupancy, sums] : category) {
    state.categoryWindowRatio[occupancy] = sums.second >= noArea ? sums.first / sums.second : 0;
  }

  double skylight = 0, baselineSkylight = 0, roof = 0;
  for (const auto& [name, segment] : state.roofSegments) {
    skylight += segment.skylightArea;
    roof += segment.roofArea;
    baselineSkylight +=
        limited(segment.skylightArea, computeAreaLimits(segment, state.settings.skylightLimit).skylightFactor);
  }
  state.baselineSkylightShare = skylight <= noArea ? 0
                                : roof < noArea    ? state.settings.skylightLimit
                                                   : baselineSkylight / (roof + skylight);
}

}  // namespace

void computeBaselineFenestration(RunState& state) {
  state.fenestrationComputed = true;
  const Settings& settings = state.settings;
  const bool stable = settings.stableBaseline;
  std::map<std::string, SectorAreas, std::less<>> typed;
  AreaSummary& untyped = state.untypedAreas;
  untyped = AreaSummary{};
  state.typedGroups.clear();
  state.untypedByCategory.clear();
  state.roofSegments.clear();
  state.categoryWindowRatio.clear();
  bool anyTyped = false;
  for (const VUTData& record : state.geometries) {
    // Opaque doors count in the gross wall under the stable baseline only.
    const double door = stable ? record.ownDoorArea : 0;
    if (stable) {
      AreaSummary& segment = state.roofSegments[record.fenestrationGroup];
      segment.roofArea += record.ownRoofArea;
      segment.skylightArea += record.skylightArea;
    }
    if (record.fenestrationGroup.empty()) {
      addBlockAreas(untyped, record, door);
      if (stable) addBlockAreas(state.untypedByCategory[record.occupancy], record, door);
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
  if (!anyTyped) {
    const double door = untyped.doorArea;
    untyped = state.areas;
    untyped.doorArea = door;
  }
  untyped.roofArea = state.areas.roofArea;
  untyped.skylightArea = state.areas.skylightArea;
  untyped.topLevel = state.areas.topLevel;
  untyped.skylightRoofRatio = state.areas.skylightRoofRatio;

  for (const auto& [name, areas] : typed) {
    double target = findBuildingAreaType(settings.buildingAreaTypes, name)->windowWallRatio;
    WindowsToRatio result = windowsToRatio(areas, target);
    // The stable baseline glazes a type's blocks whatever the proposed
    // design has, with the window template where the settings give one.
    if (result.noWindows && stable && !settings.windowTemplateName.empty()) result = windowsOnBareWalls(areas, target);
    // A group without windows that gains none (no template, or no wall of
    // a compass sector to put them in) says so.
    if (result.noWindows && !(result.addedWindowShare > 0)) {
      reportEvent(Event::fenestrationGroupWithoutWindows, {name});
    }
    if (result.targetMissed) {
      reportEvent(Event::fenestrationRatioNotReached, {name, percentText(target), percentText(result.baselineRatio)});
    }
    state.typedGroups.emplace(name, result);
  }

  // The 40 % cut of the blocks without a type: the lesser of proposed and
  // 40 %, all of it when they have glass and no wall.
  state.untypedWindowRatio = baselineShare(untyped.windowArea, untyped.wallArea + untyped.doorArea, windowShare);
  state.baselineSkylightShare = baselineShare(state.areas.skylightArea, state.areas.roofArea, settings.skylightLimit);
  if (stable) computeCategoriesAndSegments(state);
}

AreaSummary blockAreaSummary(const RunState& state, const VUTData& record) {
  if (!state.settings.stableBaseline) return state.untypedAreas;
  AreaSummary summary;
  if (auto category = state.untypedByCategory.find(record.occupancy); category != state.untypedByCategory.end()) {
    summary = category->second;
  }
  if (auto segment = state.roofSegments.find(record.fenestrationGroup); segment != state.roofSegments.end()) {
    summary.roofArea = segment->second.roofArea;
    summary.skylightArea = segment->second.skylightArea;
  }
  summary.topLevel = state.areas.topLevel;
  summary.skylightRoofRatio = state.areas.skylightRoofRatio;
  return summary;
}

}  // namespace qorbb
