/*
 * Works out how much glazing a group of blocks gets and which climate table row that glazing
 * selects. windowsToRatio or, for groups without windows, windowsOnBareWalls turns sector areas
 * and a target into factors, and blockBaselineWindows applies such a result to one block of the
 * group. The resulting share, as a fraction, goes through fenestrationRowName to bandOf, which
 * compares it in percent. Nothing is kept between calls.
 */
#include "rules/fenestration.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "rules/area_limits.h"
#include "rules/settings.h"

namespace qorbb {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

WindowsToRatio windowsToRatio(const SectorAreas& areas, double target) {
  WindowsToRatio result;
  result.windowFactors.fill(1);
  result.wallFactors.fill(1);
  double wall = 0, window = 0;
  for (int s = 0; s < sectorCount; ++s) {
    wall += areas.wall[s];
    window += areas.window[s];
  }
  const double gross = wall + window + areas.door;
  // Areas that are not numbers leave the group as proposed.
  if (!std::isfinite(gross) || !std::isfinite(target)) return result;
  // Returning here also keeps the divisions by gross and by the open window area away from zero.
  if (window < noArea) {
    result.noWindows = true;
    return result;
  }
  result.proposedRatio = window / gross;
  const double wanted = target * gross;

  // Sectors glazed whole: their gross wall counts against the target and
  // the others share what is left in proportion to their windows, until no
  // further sector overflows.
  std::array<bool, sectorCount> full{};
  double factor = 1;
  // A round that continues has filled at least one more sector, so sectorCount rounds can fill
  // them all and one more finds nothing open.
  for (int round = 0; round <= sectorCount; ++round) {
    double fullGross = 0, open = 0;
    for (int s = 0; s < sectorCount; ++s) {
      if (areas.window[s] < noArea) continue;
      if (full[s]) {
        fullGross += areas.wall[s] + areas.window[s];
      } else {
        open += areas.window[s];
      }
    }
    if (open < noArea) break;
    // Sector A with wall 10 and window 30, B with wall 50 and window 10, target 0.6: wanted is 60
    // and the factor 60 / 40 = 1.5. A would need 45 of its 40 and is filled; the next round gives
    // B (60 - 40) / 10 = 2, so 40 + 20 reaches 60. A negative target is held at 0.
    factor = std::max(0.0, wanted - fullGross) / open;
    bool overflow = false;
    for (int s = 0; s < sectorCount; ++s) {
      if (areas.window[s] < noArea || full[s]) continue;
      if (factor * areas.window[s] > areas.wall[s] + areas.window[s]) {
        full[s] = true;
        overflow = true;
      }
    }
    if (!overflow) break;
  }

  double reached = 0;
  for (int s = 0; s < sectorCount; ++s) {
    const double ws = areas.wall[s], gs = areas.window[s];
    if (gs < noArea) continue;
    const double f = full[s] ? (ws + gs) / gs : factor;
    result.windowFactors[s] = f;
    const double opaque = ws + gs - f * gs;
    if (ws >= noArea) {
      result.wallFactors[s] = opaque / ws;
    } else if (opaque >= noArea) {
      // There is no wall area to multiply, so the gain is given in m2 and the wall factor stays 1.
      result.addedWall[s] = opaque;
    }
    reached += f * gs;
  }
  result.baselineRatio = reached / gross;
  // The relative margin keeps rounding in the sum from counting as a miss.
  result.targetMissed = reached < wanted * (1 - 1e-9);
  return result;
}

WindowsToRatio windowsOnBareWalls(const SectorAreas& areas, double target) {
  WindowsToRatio result;
  result.windowFactors.fill(1);
  result.wallFactors.fill(1);
  result.noWindows = true;
  double wall = 0;
  for (int s = 0; s < sectorCount; ++s) wall += areas.wall[s];
  const double gross = wall + areas.door;
  if (!std::isfinite(gross) || !std::isfinite(target) || wall < noArea || !(target > 0)) return result;
  // Doors raise the target area but give none of it: wall 80, door 20 and target 0.4 ask for 40,
  // which is a share of 0.5 of the walls.
  double share = target * gross / wall;
  if (share > 1) {
    share = 1;
    result.targetMissed = true;
  }
  for (int s = 0; s < sectorCount; ++s) {
    if (areas.wall[s] >= noArea) result.wallFactors[s] = 1 - share;
  }
  result.addedWindowShare = share;
  result.baselineRatio = share * wall / gross;
  return result;
}

double blockBaselineWindows(const SectorAreas& own, double window, const WindowsToRatio& group) {
  // Without proposed windows there is no ratio to form, and 1 leaves unsectored windows unchanged.
  const double overall = group.proposedRatio > 0 ? group.baselineRatio / group.proposedRatio : 1;
  double sectored = 0, baseline = 0, wall = 0;
  for (int s = 0; s < sectorCount; ++s) {
    sectored += own.window[s];
    baseline += own.window[s] * group.windowFactors[s];
    wall += own.wall[s];
  }
  // Window area beyond the sector sums follows the group as a whole: if its ratio goes from 0.2 to
  // 0.4, 2 m2 without a sector become 4.
  return baseline + (window - sectored) * overall + group.addedWindowShare * wall;
}

std::optional<BuildingAreaType> findBuildingAreaType(const std::vector<BuildingAreaType>& table,
                                                     std::string_view text) {
  for (const BuildingAreaType& type : table) {
    if (equalIgnoringCase(type.name, text)) return type;
  }
  return std::nullopt;
}

bool isAllOthers(std::string_view name) { return equalIgnoringCase(name, "All others"); }

std::optional<Band> parseBand(std::string_view text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == text.size()) return std::nullopt;
  const std::string_view lowText = text.substr(0, dash), highText = text.substr(dash + 1);
  Band band;
  // Whole texts only: "10-20x" or "-5-10" is no band.
  auto parsed = [](std::string_view t, double& value) {
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    return error == std::errc() && end == t.data() + t.size() && std::isfinite(value) && value >= 0;
  };
  // The low end must be strictly below the high one, so "10-10" is no band.
  if (!parsed(lowText, band.low) || !parsed(highText, band.high) || !(band.low < band.high)) return std::nullopt;
  return band;
}

int bandOf(const std::vector<Band>& bands, double ratio) {
  if (bands.empty()) return -1;
  // A ratio worked out from area sums (a type's 20 % of its gross wall) can
  // land a unit in the last place above a band's top; within a millionth of
  // a percent it is at the top. The tables' bands step by 0.001 %.
  constexpr double atTop = 1e-6;
  const double percent = ratio * 100;
  int highest = 0;
  for (int i = 0; i < static_cast<int>(bands.size()); ++i) {
    if (bands[i].high > bands[highest].high) highest = i;
  }
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(bands.size()); ++i) {
    // Only the tops are compared, so the bands may stand in any order and a gap between two
    // belongs to the upper one. With tops 10, 20 and 40, a ratio of 0.25 is 25 percent and takes
    // the band up to 40. Among equal tops the first wins.
    if (percent <= bands[i].high + atTop && (chosen < 0 || bands[i].high < bands[chosen].high)) chosen = i;
  }
  return chosen < 0 ? highest : chosen;
}

double baselineShare(double glazedArea, double opaqueArea, double limit) {
  if (glazedArea <= noArea) return 0;
  if (opaqueArea < noArea) return limit;
  return std::min(glazedArea / (opaqueArea + glazedArea), limit);
}

std::string fenestrationRowName(const ClimateTable& table, AshraeType code, const std::string& ownRow,
                                double baselineRatio) {
  if (!isVerticalFenestration(code) && !isSkylightType(code)) return ownRow;
  // A row of the class's own name takes precedence over the banded rows.
  if (table.row(ownRow)) return ownRow;
  const BandRows& rows = isSkylightType(code) ? table.skylightBands : table.windowBands;
  if (rows.names.empty()) return ownRow;
  // The index comes from bands but is used on names, so both lists must have the same length and
  // order; empty bands would turn -1 into a huge index.
  return rows.names[static_cast<std::size_t>(bandOf(rows.bands, baselineRatio))];
}

}  // namespace qorbb
