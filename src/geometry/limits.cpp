// Applying the limits on fenestration area to a geometry document: every
// classified part gets its baseline construction name and its scaled area.
#include "geometry/geometry.h"
#include "run/events.h"
#include "run/settings_file.h"
#include "xml/number.h"

namespace qorbb {
namespace {

Element partsElement(const VUTData& record) {
  return findChild(findChild(record.rootElement("vutdata"), "building"), "building_parts");
}

bool writeArea(Element part, double area) {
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

// Gives every classified part its baseline name and scales its area. True
// when an area could not be rewritten.
bool adjustParts(VUTData& record, const AreaLimits& limits, double skylightRoofRatio) {
  bool failed = false;
  for (const ClassifiedPart& classified : record.classifiedParts) {
    Element part = classified.element;
    AshraeType type = classified.ashraeType;
    if (isOpaqueType(type)) {
      setAttribute(part, "name", classPartName(type, record.occupancy));
    } else {
      setAttribute(part, "name",
                   extendPartName(getAttribute(part, "name"), record.occupancy, rowName(type, skylightRoofRatio)));
    }

    bool scaleFailed = false;
    if (limits.windowFactor > 0) {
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

void addSectorWalls(VUTData& record, const AreaSummary& summary, double windowFactor) {
  Element parts = partsElement(record);
  for (int sector = 0; sector < sectorCount; ++sector) {
    double lost = record.windowAreaBySector[sector];
    if (!(lost >= noArea && summary.wallAreaBySector[sector] < noArea)) continue;
    Element wall = appendNewChild(parts, "building_part");
    setAttribute(wall, "name", classPartName(ashrae::wall, record.occupancy));
    setAttribute(wall, "orientation", compassName(sector));
    setAttribute(wall, "area", formatNumber((1 - windowFactor) * lost));
    setAttribute(wall, "lowest_level", formatNumber(record.windowLowestBySector[sector]));
    setAttribute(wall, "highest_level", formatNumber(record.windowHighestBySector[sector]));
  }
}

void addSkylightRoof(VUTData& record, const AreaSummary& summary, double skylightFactor) {
  // The roof takes up what this document's own skylights lose, so that the
  // building as a whole gains 95 % of its skylight area as roof, however
  // many blocks it has. A document without skylights gains nothing.
  if (record.skylightArea < noArea) return;
  Element roof = appendNewChild(partsElement(record), "building_part");
  setAttribute(roof, "name", classPartName(ashrae::roof, record.occupancy));
  setAttribute(roof, "orientation", "roof");
  setAttribute(roof, "area", formatNumber((1 - skylightFactor) * record.skylightArea));
  setAttribute(roof, "lowest_level", formatNumber(summary.topLevel));
  setAttribute(roof, "highest_level", formatNumber(summary.topLevel));
}

}  // namespace

bool applyAreaLimits(VUTData& record, const AreaSummary& summary, const AreaLimits& limits) {
  if (adjustParts(record, limits, summary.skylightRoofRatio)) return true;
  if (limits.windowFactor > 0) addSectorWalls(record, summary, limits.windowFactor);
  if (limits.skylightFactor > 0 && summary.roofArea < noArea) addSkylightRoof(record, summary, limits.skylightFactor);
  return false;
}

}  // namespace qorbb
