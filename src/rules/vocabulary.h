// The fixed vocabulary of the baseline rules: the baseline class of a
// building part, its names in the settings tables and in the input files,
// the compass sectors, the climate zones and the occupancy columns.
#pragma once

#include <optional>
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
// What compassSector gives for a text that is no compass name: no sector,
// and not north (0).
inline constexpr int notACompassName = -1;
// Sector 0 to 7 of a compass name; notACompassName for any other text.
int compassSector(std::string_view text);
const std::string& compassName(int sector);

const std::string& climateTableName(std::string_view climateZone);
// Every climate zone name, in order ("zone0", "zone1", ... "zone3a" ... "zone8").
std::vector<std::string> climateZoneNames();

// A climate zone as the standard writes it: its number 0 to 8 and its
// moisture regime, 'a' (moist), 'b' (dry), 'c' (marine) or none.
struct ClimateZone {
  int number = 0;
  char moisture = 0;
};
// Reads "4A", "5b", "zone 3c", "Zone4", "zone4a" or "7" in any letter case:
// an optional "zone", blanks, the number and the moisture letter, with
// blanks around them. Only the
// standard's zones count: 0 to 6 with A or B, 3 to 5 with C too, 7 and 8
// without a letter, and every number without one.
std::optional<ClimateZone> readClimateZone(std::string_view text);
// The climate zone name whose table a zone takes, given the zone names that
// have a table: "zone3c" for 3C where the tables tell zone 3's regimes
// apart, else "zone3"; empty when no table fits (zone 3 without its letter
// where the tables tell the regimes apart, or a number the tables lack).
std::string tableZoneName(const ClimateZone& zone, const std::vector<std::string>& zonesWithTable);
// Whether the zone lacks the moisture regime the tables need: zone 3
// without its letter where the tables tell 3A, 3B and 3C apart (a table for
// 3A and none for zone 3). Which regime is meant is never guessed.
bool needsMoistureRegime(const ClimateZone& zone, const std::vector<std::string>& zonesWithTable);
// Every zone the standard writes that takes a table, in order: the number
// alone where the tables have its zone ("3" only where zone 3 has one
// table), then its lettered regimes ("3A", "3B", "3C").
std::vector<std::string> climateZoneSpellings(const std::vector<std::string>& zonesWithTable);
// Every climate table name of a zone, and every column of a climate table
// that the baseline reads (the U-factor and SHGC columns of the occupancies).
std::vector<std::string> climateTableNames();
std::vector<std::string> climateColumnNames();
const std::string& uColumn(std::string_view occupancy);
const std::string& shgcColumn(std::string_view occupancy);

// True for the three occupancy kinds of a geometry file.
bool isOccupancyName(std::string_view text);

}  // namespace qorbb
