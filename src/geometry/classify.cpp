// The baseline class of a building part and the building's area sums by
// compass sector.
#include <cmath>

#include "geometry/geometry.h"
#include "run/events.h"
#include "xml/number.h"

namespace qorbb {
namespace {

Tilt tiltOf(std::string_view tilt) {
  if (tilt.empty()) return Tilt::vertical;
  double v = parseNumber(tilt);
  if (v < -30) return Tilt::downward;
  if (v > 30) return Tilt::upward;
  return Tilt::vertical;
}

bool isOneOf(std::string_view text, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (text == n) return true;
  }
  return false;
}

SectorSplit splitAzimuth(double azimuth) {
  SectorSplit split;
  // Whole turns off, then into [0, 360): a part turned to -30 degrees lies
  // at 330, between north_west and north.
  double a = reduceAngle(azimuth);
  if (a < 0) a += 360;
  if (!(a < 360)) a = 0;  // -1e-20 + 360 rounds up to 360
  split.azimuth = a;
  split.first = static_cast<int>(a / 45);
  if (split.first > 7) split.first = 7;
  split.second = split.first + 1 == sectorCount ? 0 : split.first + 1;
  split.secondWeight = std::fabs((split.first * 45 - a) / 45);
  split.firstWeight = 1 - split.secondWeight;
  return split;
}

}  // namespace

Tilt tiltClass(Element part) { return tiltOf(getAttribute(part, "tilt")); }

AshraeType classifyPart(std::string_view constructionKind, std::string_view orientation, std::string_view tilt,
                        std::string_view ashraetype) {
  bool compass = isCompassName(orientation);
  if (constructionKind == "window") {
    if (!ashraetype.empty()) {
      if (AshraeType code = inputClassCode(ashraetype)) return code;
    }
    if (compass) return tiltOf(tilt) == Tilt::upward ? ashrae::skylightWithoutCurb : ashrae::fenestrNonmetal;
    if (orientation == "roof") return ashrae::skylightWithoutCurb;
    return ashrae::none;
  }
  if (constructionKind == "wall") {
    if (compass) {
      switch (tiltOf(tilt)) {
        case Tilt::upward: return ashrae::roof;
        case Tilt::downward: return ashrae::floor;
        case Tilt::vertical: return ashrae::wall;
      }
    }
    if (orientation == "roof") return ashrae::roof;
    if (isOneOf(orientation, {"bw_0_to_1m", "bw_1_to_2m", "bw_gt_2m"})) return ashrae::belowGradeWall;
    if (isOneOf(orientation, {"sog_0_to_1m", "sog_1_to_6m", "sog_gt_6m"})) return ashrae::slab;
    if (isOneOf(orientation, {"bf_0_to_6m", "bf_gt_6m"})) return ashrae::floor;
  }
  return ashrae::none;
}

AshraeType classifyPart(Element part, Element construction) {
  std::string kind = elementName(construction);
  if (kind != "window" && kind != "wall") return ashrae::none;
  return classifyPart(kind, getAttribute(part, "orientation"), getAttribute(part, "tilt"),
                      kind == "window" ? getAttribute(part, "ashraetype") : std::string());
}

bool sectorSplit(Element part, SectorSplit& split) {
  split = SectorSplit{};
  std::string orientation = getAttribute(part, "orientation");
  if (!isCompassName(orientation)) {
    reportEvent(Event::orientationNotCompass, {documentName(part), getAttribute(part, "name"), orientation});
    return false;
  }
  double azimuth = compassSector(orientation) * 45.0;
  std::string rotate = getAttribute(part, "rotate");
  if (!rotate.empty()) azimuth += parseNumber(rotate);
  split = splitAzimuth(azimuth);
  return true;
}

void accountPart(Element part, Element construction, AshraeType type, double area, AreaSummary& summary,
                 SectorArray& windowArea, SectorArray& windowLowest, SectorArray& windowHighest) {
  SectorSplit split;
  if (type == ashrae::roof) {
    summary.roofArea += area;
  } else if (type == ashrae::wall) {
    summary.wallArea += area;
    if (sectorSplit(part, split)) {
      summary.wallAreaBySector[split.first] += split.firstWeight * area;
      summary.wallAreaBySector[split.second] += split.secondWeight * area;
    }
  } else if (isVerticalFenestration(type)) {
    summary.windowArea += area;
    if (sectorSplit(part, split)) {
      const int sectors[2] = {split.first, split.second};
      const double shares[2] = {split.firstWeight * area, split.secondWeight * area};
      for (int i = 0; i < 2; ++i) {
        summary.windowAreaBySector[sectors[i]] += shares[i];
        windowArea[sectors[i]] += shares[i];
      }
      std::string highest = getAttribute(part, "highest_level");
      if (!highest.empty()) {
        double v = parseNumber(highest);
        for (int s : sectors) {
          if (v > windowHighest[s]) windowHighest[s] = v;
        }
      }
      std::string lowest = getAttribute(part, "lowest_level");
      if (!lowest.empty()) {
        double v = parseNumber(lowest);
        for (int s : sectors) {
          if (v < windowLowest[s]) windowLowest[s] = v;
        }
      }
    }
  } else if (isSkylightType(type)) {
    summary.skylightArea += area;
  }

  if (elementNameIs(construction, "wall")) {
    std::string highest = getAttribute(part, "highest_level");
    if (!highest.empty()) {
      double v = parseNumber(highest);
      if (v > summary.topLevel) summary.topLevel = v;
    }
  }
}

}  // namespace qorbb
