/*
 * Translates between class codes, compass sectors, climate zones, occupancies and their names in
 * files and settings, using constant tables filled at static initialisation. Functions returning a
 * string reference point into these tables or at one shared empty string, so a failed lookup shows
 * as empty text. Climate zones take two steps: readClimateZone parses text into a number and a
 * letter, then tableZoneName picks a name from the list of zones with tables that the caller
 * supplies.
 */
#include "rules/vocabulary.h"

#include <algorithm>
#include <array>
#include <map>

namespace qorbb {
namespace {

// Needs static lifetime because callers receive references to it; a local string would leave them
// dangling.
const std::string empty;

using TextMap = std::map<std::string, std::string, std::less<>>;

// The maps compare with std::less<>, so a string_view key is found without building a std::string.
// The result points into the map, and null means absent.
template <class Map, class Key>
const typename Map::mapped_type* lookup(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// The index is the class code, so the empty entries hold positions and must stay.
const std::array<std::string, 15> classNames = {
    "", "roofs_ins_above_deck", "walls_steel_framed", "walls_below_grade", "floors_steel_joist",
    "slab_on_grade_unheated", "opaque_door_swinging", "opaque_door_nonswinging", "fenestr_nonmetal",
    "fenestr_metal_curtain", "fenestr_metal_entrance", "fenestr_metal_other", "", "", ""};

const std::array<std::string, 15> inputClassNames = {
    "", "", "", "", "", "", "opaquedoorswing", "opaquedoornoswing", "nonmetalframing",
    "mfcurtainstorefront", "mfentrancedoor", "mfother", "skylcurbglass", "skylcurbplastic", "skylwithoutcurb"};

// Starts at 6 because the lower codes have empty input names, which would turn empty text into a
// class. The initialiser reads inputClassNames, so it must stay below that array.
const std::map<std::string, AshraeType, std::less<>> inputClassCodes = [] {
  std::map<std::string, AshraeType, std::less<>> codes;
  for (AshraeType c = 6; c <= 14; ++c) codes.emplace(inputClassNames[c], c);
  return codes;
}();

// The position is the sector number, clockwise from north: "east" is 2.
const std::array<std::string, sectorCount> compassNames = {"north", "north_east", "east", "south_east",
                                                           "south", "south_west", "west", "north_west"};

const std::map<std::string, int, std::less<>> compassSectors = [] {
  std::map<std::string, int, std::less<>> sectors;
  for (int s = 0; s < sectorCount; ++s) sectors.emplace(compassNames[s], s);
  return sectors;
}();

// Zones 0 to 8, and the subzones of zone 3 that the Appendix G tables tell
// apart; an edition without them has no table for "zone3a".
const TextMap climateTables = {
    {"zone0", "table_5_5_0"},   {"zone1", "table_5_5_1"},   {"zone2", "table_5_5_2"}, {"zone3", "table_5_5_3"},
    {"zone3a", "table_5_5_3a"}, {"zone3b", "table_5_5_3b"}, {"zone3c", "table_5_5_3c"}, {"zone4", "table_5_5_4"},
    {"zone5", "table_5_5_5"},   {"zone6", "table_5_5_6"},   {"zone7", "table_5_5_7"}, {"zone8", "table_5_5_8"}};

const TextMap uColumns = {{"nonresidential", "nonres"}, {"residential", "res"}, {"semiheated", "semih"}};
const TextMap shgcColumns = {
    {"nonresidential", "nonres_shgc"}, {"residential", "res_shgc"}, {"semiheated", "semih_shgc"}};

// Skylight rows of codes 12 to 14: [code - 12][0: ratio up to 0.02, 1: above].
const std::array<std::array<std::string, 2>, 3> skylightRows = {{
    {"skylight_curb_glass_0to2", "skylight_curb_glass_2to5"},
    {"skylight_curb_plastic_0to2", "skylight_curb_plastic_2to5"},
    {"skylight_withoutcurb_0to2", "skylight_withoutcurb_2to5"},
}};

}  // namespace

const std::string& className(AshraeType code) {
  return code >= 1 && code <= 11 ? classNames[code] : empty;
}

// A ratio of exactly 0.02 still takes the first row. Code 13 at 0.03 reads skylightRows[1][1],
// "skylight_curb_plastic_2to5".
const std::string& rowName(AshraeType code, double skylightRoofRatio) {
  if (isSkylightType(code)) return skylightRows[code - 12][skylightRoofRatio <= 0.02 ? 0 : 1];
  return className(code);
}

const std::string& inputClassName(AshraeType code) {
  return code >= 6 && code <= 14 ? inputClassNames[code] : empty;
}

AshraeType inputClassCode(std::string_view text) {
  const AshraeType* code = lookup(inputClassCodes, text);
  return code ? *code : 0;
}

bool isCompassName(std::string_view text) { return compassSectors.find(text) != compassSectors.end(); }

int compassSector(std::string_view text) {
  const int* sector = lookup(compassSectors, text);
  return sector ? *sector : notACompassName;
}

const std::string& compassName(int sector) { return sector >= 0 && sector < sectorCount ? compassNames[sector] : empty; }

const std::string& climateTableName(std::string_view climateZone) {
  const std::string* table = lookup(climateTables, climateZone);
  return table ? *table : empty;
}

// The map sorts names as text, which matches numeric order while zone numbers have one digit;
// "zone3" precedes "zone3a".
std::vector<std::string> climateZoneNames() {
  std::vector<std::string> names;
  for (const auto& [zone, table] : climateTables) names.push_back(zone);
  return names;
}

std::optional<ClimateZone> readClimateZone(std::string_view text) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Position of the next unread character: for "Zone 3c" it moves to 4 past the word, then to 5
  // past the blank.
  size_t at = 0;
  const std::string_view word = "zone";
  if (text.size() >= word.size()) {
    bool prefixed = true;
    for (size_t i = 0; i < word.size(); ++i) prefixed = prefixed && lower(text[i]) == word[i];
    if (prefixed) at = word.size();
  }
  while (at < text.size() && text[at] == ' ') ++at;
  // Also stops a bare "zone", which has no digit left to read.
  if (at >= text.size() || text[at] < '0' || text[at] > '8') return std::nullopt;
  ClimateZone zone;
  zone.number = text[at++] - '0';
  // Takes whatever character follows and leaves judging it to the checks below: "12" yields
  // moisture '2', which is no known regime, and "4A1" fails because text remains.
  if (at < text.size()) zone.moisture = lower(text[at++]);
  if (at != text.size()) return std::nullopt;
  const bool known = zone.moisture == 0 || ((zone.moisture == 'a' || zone.moisture == 'b') && zone.number <= 6) ||
                     (zone.moisture == 'c' && zone.number >= 3 && zone.number <= 5);
  if (!known) return std::nullopt;
  return zone;
}

// A lettered zone prefers its own table and falls back to the number's: 5A gives "zone5" when the
// list has no "zone5a".
std::string tableZoneName(const ClimateZone& zone, const std::vector<std::string>& zonesWithTable) {
  auto has = [&](const std::string& name) {
    return std::find(zonesWithTable.begin(), zonesWithTable.end(), name) != zonesWithTable.end();
  };
  const std::string number = "zone" + std::to_string(zone.number);
  if (zone.moisture != 0 && has(number + zone.moisture)) return number + zone.moisture;
  if (has(number)) return number;
  return {};
}

// The lookup for 3A could itself fall back to "zone3", but the test before it has ruled that table
// out, so a name found here is "zone3a".
bool needsMoistureRegime(const ClimateZone& zone, const std::vector<std::string>& zonesWithTable) {
  return zone.number == 3 && zone.moisture == 0 && tableZoneName(zone, zonesWithTable).empty() &&
         !tableZoneName({3, 'a'}, zonesWithTable).empty();
}

std::vector<std::string> climateZoneSpellings(const std::vector<std::string>& zonesWithTable) {
  std::vector<std::string> spellings;
  for (int number = 0; number <= 8; ++number) {
    const std::string digit(1, static_cast<char>('0' + number));
    if (!tableZoneName({number, 0}, zonesWithTable).empty()) spellings.push_back(digit);
    for (char moisture : {'a', 'b', 'c'}) {
      // readClimateZone filters out pairs such as 7A or 2C, which tableZoneName alone would accept
      // through the fallback to the number's table.
      if (readClimateZone(digit + moisture) && !tableZoneName({number, moisture}, zonesWithTable).empty())
        spellings.push_back(digit + static_cast<char>(moisture - 'a' + 'A'));
    }
  }
  return spellings;
}

std::vector<std::string> climateTableNames() {
  std::vector<std::string> names;
  for (const auto& [zone, table] : climateTables) names.push_back(table);
  return names;
}

std::vector<std::string> climateColumnNames() {
  std::vector<std::string> names;
  for (const TextMap* columns : {&uColumns, &shgcColumns}) {
    for (const auto& [occupancy, column] : *columns) names.push_back(column);
  }
  return names;
}

const std::string& uColumn(std::string_view occupancy) {
  const std::string* column = lookup(uColumns, occupancy);
  return column ? *column : empty;
}

const std::string& shgcColumn(std::string_view occupancy) {
  const std::string* column = lookup(shgcColumns, occupancy);
  return column ? *column : empty;
}

// Testing one map is enough while uColumns and shgcColumns hold the same keys; a new occupancy
// belongs in both.
bool isOccupancyName(std::string_view text) { return uColumns.find(text) != uColumns.end(); }

}  // namespace qorbb
