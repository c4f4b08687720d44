// The baseline limits on fenestration area: vertical fenestration at most
// 40 % of the gross wall area, skylights at most 5 % of the gross roof area.
// The walls of each sector take up what its windows lose, the roofs what the
// skylights lose; every classified part gets its baseline construction name.
#include "geometry/geometry.h"
#include "rules/settings.h"
#include "run/events.h"
#include "run/run_state.h"
#include "xml/number.h"

namespace qorbb {
namespace {

constexpr double windowShare = 0.4;
constexpr double skylightShare = 0.05;

Element partsElement(const VUTData& record) {
  return findChild(findChild(record.rootElement("vutdata"), "building"), "building_parts");
}

bool writeArea(Element part, double area) {
  std::string text = formatNumber(area);
  return setAttribute(part, "area", text) && getAttribute(part, "area") == text;
}

void reportAreaNotWritten(Element part) { reportEvent(Event::partAreaNotRewritten, {documentName(part), getAttribute(part, "name")}); }

}  // namespace

AreaLimits computeAreaLimits(const AreaSummary& s) {
  AreaLimits limits;
  const double wall = s.wallArea, window = s.windowArea;
  if (window > noArea) {
    if (wall < noArea) {
      limits.windowFactor = windowShare;
    } else if (window / (wall + window) > windowShare) {
      limits.windowFactor = ((wall + window) * windowShare) / window;
      for (int sector = 0; sector < sectorCount; ++sector) {
        double ws = s.wallAreaBySector[sector], gs = s.windowAreaBySector[sector];
        limits.wallFactors[sector] =
            (ws < noArea || gs < noArea) ? 0 : (ws + (1 - limits.windowFactor) * gs) / ws;
      }
    }
  }
  const double roof = s.roofArea, skylight = s.skylightArea;
  if (skylight > noArea) {
    if (roof < noArea) {
      limits.skylightFactor = skylightShare;
    } else if (skylight / (roof + skylight) > skylightShare) {
      limits.skylightFactor = ((roof + skylight) * skylightShare) / skylight;
      limits.roofFactor = ((roof + skylight) * (1 - skylightShare)) / roof;
    }
  }
  return limits;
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
  double area = parseNumber(getAttribute(part, "area"));
  double f1 = wallFactors[split.first], f2 = wallFactors[split.second];
  if (f1 * area < noArea && f2 * area < noArea) return false;
  // A sector without a factor neither gives nor takes area.
  double g1 = f1 != 0 ? f1 : 1, g2 = f2 != 0 ? f2 : 1;
  double scaled = area * (split.firstWeight * g1 + split.secondWeight * g2);
  if (scaled >= noArea && writeArea(part, scaled)) return false;
  reportAreaNotWritten(part);
  return true;
}

bool adjustParts(VUTData& record, const AreaLimits& limits) {
  bool failed = false;
  for (const ClassifiedPart& classified : record.classifiedParts) {
    Element part = classified.element;
    AshraeType type = classified.ashraeType;
    if (isOpaqueType(type)) {
      setAttribute(part, "name", classPartName(type, record.occupancy));
    } else {
      setAttribute(part, "name", extendPartName(getAttribute(part, "name"), record.occupancy, rowName(type)));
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

void addSectorWalls(VUTData& record, double windowFactor) {
  Element parts = partsElement(record);
  const AreaSummary& summary = runState().areas;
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

void addSkylightRoof(VUTData& record, double skylightFactor) {
  // The roof takes up what this document's own skylights lose, so that the
  // building as a whole gains 95 % of its skylight area as roof, however
  // many blocks it has. A document without skylights gains nothing.
  if (record.skylightArea < noArea) return;
  const AreaSummary& summary = runState().areas;
  Element roof = appendNewChild(partsElement(record), "building_part");
  setAttribute(roof, "name", classPartName(ashrae::roof, record.occupancy));
  setAttribute(roof, "orientation", "roof");
  setAttribute(roof, "area", formatNumber((1 - skylightFactor) * record.skylightArea));
  setAttribute(roof, "lowest_level", formatNumber(summary.topLevel));
  setAttribute(roof, "highest_level", formatNumber(summary.topLevel));
}

}  // namespace qorbb
