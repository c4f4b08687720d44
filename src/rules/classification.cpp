/*
 * Derives a class by trying the describing texts in a fixed order, the first match winning.
 * classifyPart takes a window's own class text before its orientation; a compass orientation
 * leaves the choice to tiltClass, while other orientations are matched against fixed names. Texts
 * that match nothing end in ashrae::none.
 */
#include "rules/classification.h"

#include <initializer_list>

#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb {
namespace {

bool isOneOf(std::string_view text, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (text == n) return true;
  }
  return false;
}

}  // namespace

Tilt tiltClass(double tiltDegrees) {
  if (tiltDegrees < -30) return Tilt::downward;
  // Both comparisons are strict, so exactly 30 or -30 stays vertical.
  if (tiltDegrees > 30) return Tilt::upward;
  return Tilt::vertical;
}

Tilt tiltClass(std::string_view tilt) { return tilt.empty() ? Tilt::vertical : tiltClass(parseNumber(tilt)); }

AshraeType classifyPart(std::string_view constructionKind, std::string_view orientation, std::string_view tilt,
                        std::string_view ashraetype) {
  bool compass = isCompassName(orientation);
  if (constructionKind == names::material::window) {
    if (!ashraetype.empty()) {
      // A zero code counts as unrecognised and lets the orientation decide.
      if (AshraeType code = inputClassCode(ashraetype)) return code;
    }
    // Only an upward tilt makes a skylight; a compass window tilted downward is classed like a
    // vertical one.
    if (compass) return tiltClass(tilt) == Tilt::upward ? ashrae::skylightWithoutCurb : ashrae::fenestrNonmetal;
    if (orientation == "roof") return ashrae::skylightWithoutCurb;
    return ashrae::none;
  }
  if (constructionKind == names::material::wall) {
    if (compass) {
      switch (tiltClass(tilt)) {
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

}  // namespace qorbb
