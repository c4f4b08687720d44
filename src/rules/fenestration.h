// Baseline fenestration of the Appendix G stable baseline: vertical
// fenestration brought to the window-to-wall ratio of a building area type,
// the share of the gross roof that skylights may take, and the window-to-wall
// or skylight-to-roof band that selects a table row. Plain values in, plain
// values out.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/sectors.h"

namespace qorbb {

// Opaque vertical wall and vertical fenestration of a group of blocks, by
// compass sector. The gross wall of a sector is the sum of both.
struct SectorAreas {
  SectorArray wall{};
  SectorArray window{};
  // Opaque doors where they count in the gross wall (the stable baseline):
  // in the gross wall of the group, never glazed.
  double door = 0;
};

// How a group's vertical fenestration reaches its target ratio. Each factor
// multiplies the proposed area of that sector; 1 leaves it as it is.
struct WindowsToRatio {
  SectorArray windowFactors;
  SectorArray wallFactors;
  // Opaque wall a sector gains where it has no wall to grow (m2).
  SectorArray addedWall{};
  double proposedRatio = 0;  // proposed windows / gross wall
  double baselineRatio = 0;  // what the baseline reaches
  bool noWindows = false;    // the group has no proposed vertical fenestration
  bool targetMissed = false; // the sectors could not take the whole target
  // Share of every sector's walls that becomes new windows, for a group
  // without windows that gets them (windowsOnBareWalls); 0 otherwise.
  double addedWindowShare = 0;
};

// The group's vertical fenestration brought to target times its gross wall,
// more or less than proposed. Every sector keeps its share of the windows
// and its gross wall: its opaque walls give or take the difference. A sector
// whose windows would exceed its gross wall is glazed whole and the rest goes
// to the other sectors in proportion to their windows. A group without
// windows gets none; a target the sectors cannot hold is reached as far as
// they allow.
WindowsToRatio windowsToRatio(const SectorAreas& areas, double target);

// A group without proposed vertical fenestration given target times its
// gross wall as new windows: the walls of every sector give the same share
// of their area, so each sector's windows are in proportion to its gross
// wall. At most the whole wall is glazed (targetMissed). noWindows stays
// set; without walls in any sector nothing is added.
WindowsToRatio windowsOnBareWalls(const SectorAreas& areas, double target);

// The baseline vertical fenestration of one block of a group: its windows
// of each sector times the group's factor there, its windows without a
// sector times the group's overall factor, and the windows its bare walls
// gain. own are the block's sector areas, window all its windows (m2).
double blockBaselineWindows(const SectorAreas& own, double window, const WindowsToRatio& group);

// Building area types of the settings and their baseline window-to-wall
// ratio. "All others" stands for every type the table does not list.
struct BuildingAreaType {
  std::string name;
  double windowWallRatio = 0;
};

// True when the names are equal but for the case of ASCII letters, as
// building area types are matched.
bool equalIgnoringCase(std::string_view a, std::string_view b);
// The table entry whose name equals text, ignoring the case of ASCII
// letters; none when there is none.
std::optional<BuildingAreaType> findBuildingAreaType(const std::vector<BuildingAreaType>& table,
                                                     std::string_view text);
// True for the catch-all type, whose blocks keep the lesser of proposed and
// 40 % like blocks without a type.
bool isAllOthers(std::string_view name);

// A band of a table row, in percent of the gross wall or roof: above low, up
// to and including high (the lowest band also holds its low end).
struct Band {
  double low = 0;
  double high = 0;
};

// Reads "10-20"; none for any other text.
std::optional<Band> parseBand(std::string_view text);

// Index of the band that holds the ratio (a fraction): the lowest band from
// which it does not lie above (less than a millionth of a percent above a
// band's top is at its top); past the highest band, the highest. -1 when
// there are no bands.
int bandOf(const std::vector<Band>& bands, double ratio);

// Baseline share of the gross roof (or wall) that skylights (or windows)
// take: the lesser of proposed and the limit, the limit itself without any
// roof (or wall). Areas in m2; 0 without glazing.
double baselineShare(double glazedArea, double opaqueArea, double limit);

}  // namespace qorbb
