// The baseline class of a building part and the building's area sums by
// compass sector.
#include <cmath>

#include "geometry/geometry.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb {
namespace {

namespace geometryFile = names::geometry;
namespace materialFile = names::material;

}  // namespace

Tilt tiltClass(Element part) { return tiltClass(getAttribute(part, geometryFile::tilt)); }

// Any construction element other than a window or a wall ends as ashrae::none, which
// readBuildingParts reports and turns into a failed status.
AshraeType classifyPart(Element part, Element construction) {
  std::string kind = elementName(construction);
  if (kind != materialFile::window && kind != materialFile::wall) return ashrae::none;
  // A window's own class attribute is passed on, but a wall gets an empty string, so that
  // attribute on a wall has no effect.
  return classifyPart(kind, getAttribute(part, geometryFile::orientation), getAttribute(part, geometryFile::tilt),
                      kind == materialFile::window ? getAttribute(part, geometryFile::ashraeType) : std::string());
}

bool sectorSplit(Element part, SectorSplit& split, EventSink& events) {
  if (sectorSplitSilently(part, split)) return true;
  events.report(Event::orientationNotCompass, {documentName(part), getAttribute(part, geometryFile::name),
                                               getAttribute(part, geometryFile::orientation)});
  return false;
}

bool sectorSplitSilently(Element part, SectorSplit& split) {
  // Cleared before the orientation is tested, so a false return never leaves the split of an
  // earlier part behind.
  split = SectorSplit{};
  std::string orientation = getAttribute(part, geometryFile::orientation);
  if (!isCompassName(orientation)) return false;
  std::string rotate = getAttribute(part, geometryFile::rotate);
  // A part without a rotate attribute keeps the plain azimuth of its compass name.
  split = splitAzimuth(sectorAzimuth(compassSector(orientation), rotate.empty() ? 0.0 : parseNumber(rotate)));
  return true;
}

// A class that matches no branch, such as an opaque door, adds to no area here; the caller keeps
// door areas itself.
void accountPart(Element part, Element construction, AshraeType type, double area, AreaSummary& summary,
                 SectorAreas& own, SectorArray& windowLowest, SectorArray& windowHighest, EventSink& events) {
  SectorSplit split;
  if (type == ashrae::roof) {
    summary.roofArea += area;
  } else if (type == ashrae::wall) {
    // Added before the sector is looked up, so a wall without a compass orientation counts in the
    // total but in no sector.
    summary.wallArea += area;
    if (sectorSplit(part, split, events)) {
      // With weights 0.75 and 0.25, a wall of 20 gives 15 to the first sector and 5 to the second.
      const double first = split.firstWeight * area, second = split.secondWeight * area;
      summary.wallAreaBySector[split.first] += first;
      summary.wallAreaBySector[split.second] += second;
      own.wall[split.first] += first;
      own.wall[split.second] += second;
    }
  } else if (isVerticalFenestration(type)) {
    summary.windowArea += area;
    if (sectorSplit(part, split, events)) {
      const int sectors[2] = {split.first, split.second};
      const double shares[2] = {split.firstWeight * area, split.secondWeight * area};
      for (int i = 0; i < 2; ++i) {
        summary.windowAreaBySector[sectors[i]] += shares[i];
        own.window[sectors[i]] += shares[i];
      }
      // A level that reads as no finite number ("inf", "nan") counts as no
      // level: the walls added in its place are written with finite levels.
      std::string highest = getAttribute(part, geometryFile::highestLevel);
      if (!highest.empty()) {
        double v = parseNumber(highest);
        // Levels are not weighted: both sectors take the full value. Starting from -1e10, tops of
        // 3 and then 6 leave 6, up to which appendSectorWall later extends an added wall.
        for (int s : sectors) {
          if (std::isfinite(v) && v > windowHighest[s]) windowHighest[s] = v;
        }
      }
      std::string lowest = getAttribute(part, geometryFile::lowestLevel);
      if (!lowest.empty()) {
        double v = parseNumber(lowest);
        for (int s : sectors) {
          if (std::isfinite(v) && v < windowLowest[s]) windowLowest[s] = v;
        }
      }
    }
  } else if (isSkylightType(type)) {
    summary.skylightArea += area;
  }

  // Tests the construction element, not the class, so a wall construction classed as roof also
  // raises topLevel, the level at which addSkylightRoof places its roof.
  if (elementNameIs(construction, materialFile::wall)) {
    std::string highest = getAttribute(part, geometryFile::highestLevel);
    if (!highest.empty()) {
      double v = parseNumber(highest);
      if (std::isfinite(v) && v > summary.topLevel) summary.topLevel = v;
    }
  }
}

}  // namespace qorbb
