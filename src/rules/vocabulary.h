// The fixed vocabulary of the baseline rules: the baseline class of a
// building part, its names in the settings tables and in the input files,
// the compass sectors, the climate zones and the occupancy columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorbb {

// Baseline class of a building part, 0 to 14.
using AshraeType = int;

namespace ashrae {
inline constexpr AshraeType none = 0;
inline constexpr AshraeType roof = 1;           // roofs_ins_above_deck
inline constexpr AshraeType wall = 2;           // walls_steel_framed
inline constexpr AshraeType belowGradeWall = 3; // walls_below_grade
inline constexpr AshraeType floor = 4;          // floors_steel_joist
inline constexpr AshraeType slab = 5;           // slab_on_grade_unheated
inline constexpr AshraeType doorSwinging = 6;
inline constexpr AshraeType doorNonSwinging = 7;
inline constexpr AshraeType fenestrNonmetal = 8;
inline constexpr AshraeType fenestrMetalOther = 11;
inline constexpr AshraeType skylightCurbGlass = 12;
inline constexpr AshraeType skylightWithoutCurb = 14;
}  // namespace ashrae

inline bool isOpaqueType(AshraeType t) { return t >= 1 && t <= 5; }
inline bool isVerticalFenestration(AshraeType t) { return t >= 8 && t <= 11; }
inline bool isSkylightType(AshraeType t) { return t >= 12 && t <= 14; }

inline constexpr int sectorCount = 8;

// Construction-class name of codes 1 to 11; empty otherwise.
const std::string& className(AshraeType code);
// Settings row of the class: the class name, or for skylights the row that
// the given skylight-to-roof ratio selects ("_0to2" up to 0.02, else "_2to5").
const std::string& rowName(AshraeType code, double skylightRoofRatio);
// Input class name ("ashraetype" attribute) of codes 6 to 14; empty otherwise.
const std::string& inputClassName(AshraeType code);
// Code 6 to 14 of an input class name; 0 for any other text.
AshraeType inputClassCode(std::string_view text);

bool isCompassName(std::string_view text);
// Sector 0 to 7 of a compass name; 0 for any other text.
int compassSector(std::string_view text);
const std::string& compassName(int sector);

const std::string& climateTableName(std::string_view climateZone);
// Every climate zone name, in order ("zone0", "zone1", ... "zone3a" ... "zone8").
std::vector<std::string> climateZoneNames();
// Every climate table name of a zone, and every column of a climate table
// that the baseline reads (the U-factor and SHGC columns of the occupancies).
std::vector<std::string> climateTableNames();
std::vector<std::string> climateColumnNames();
const std::string& uColumn(std::string_view occupancy);
const std::string& shgcColumn(std::string_view occupancy);

// True for the three occupancy kinds of a geometry file.
bool isOccupancyName(std::string_view text);

}  // namespace qorbb
