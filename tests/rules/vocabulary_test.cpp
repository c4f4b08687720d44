// The fixed vocabulary: class codes and names, skylight rows, compass
// sectors, climate tables and occupancy columns.
#include "rules/vocabulary.h"

#include <gtest/gtest.h>

namespace qorbb {
namespace {

// Codes 1 to 5 have only a class name, 6 to 11 have both names, and the skylights 12 to 14 only an
// input name, because their row also depends on a ratio (see rowName below). Codes outside 1 to 14
// give empty strings, not an error.
TEST(Vocabulary, ClassAndInputNamesOfEveryCode) {
  struct Case {
    AshraeType code;
    const char* className;
    const char* inputName;
  } cases[] = {
      {0, "", ""},
      {1, "roofs_ins_above_deck", ""},
      {2, "walls_steel_framed", ""},
      {3, "walls_below_grade", ""},
      {4, "floors_steel_joist", ""},
      {5, "slab_on_grade_unheated", ""},
      {6, "opaque_door_swinging", "opaquedoorswing"},
      {7, "opaque_door_nonswinging", "opaquedoornoswing"},
      {8, "fenestr_nonmetal", "nonmetalframing"},
      {9, "fenestr_metal_curtain", "mfcurtainstorefront"},
      {10, "fenestr_metal_entrance", "mfentrancedoor"},
      {11, "fenestr_metal_other", "mfother"},
      {12, "", "skylcurbglass"},
      {13, "", "skylcurbplastic"},
      {14, "", "skylwithoutcurb"},
      {15, "", ""},
      {-1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(className(c.code), c.className);
    EXPECT_EQ(inputClassName(c.code), c.inputName);
    // The way back is checked only where there is an input name: an empty text reads as 0, so
    // codes 1 to 5 could not come back as themselves.
    if (*c.inputName) EXPECT_EQ(inputClassCode(c.inputName), c.code);
  }
}

// Case and a trailing blank count, and class names are not input names: code 11 is read from
// "mfother" but not from "fenestr_metal_other". Each miss gives 0, the code that has no names.
TEST(Vocabulary, InputClassCodeIsExact) {
  for (const char* text : {"", "MFother", "Mfother", "mfother ", "fenestr_metal_other", "walls_steel_framed"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(inputClassCode(text), 0);
    EXPECT_EQ(inputClassCode(text), 0);  // a miss leaves the table as it was
  }
}

TEST(Vocabulary, RowNameTakesSkylightRowsByRatio) {
  struct Case {
    AshraeType code;
    double ratio;
    const char* row;
  } cases[] = {
      {12, 0.0, "skylight_curb_glass_0to2"},
      {12, 0.02, "skylight_curb_glass_0to2"},
      {12, 0.020000001, "skylight_curb_glass_2to5"},
      {13, 0.02, "skylight_curb_plastic_0to2"},
      {13, 1.0, "skylight_curb_plastic_2to5"},
      {14, 0.01, "skylight_withoutcurb_0to2"},
      {14, 1.0, "skylight_withoutcurb_2to5"},
      {8, 0.01, "fenestr_nonmetal"},
      {1, 1.0, "roofs_ins_above_deck"},
      {0, 0.01, ""},
      {15, 0.01, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " at " << c.ratio);
    EXPECT_EQ(rowName(c.code, c.ratio), c.row);
  }
}

TEST(Vocabulary, CompassNamesAndSectors) {
  // The position in this array is the sector number: clockwise from north in steps of 45 degrees,
  // so east is 2 and south is 4. Reordering the names would change the numbers the test demands.
  const char* names[] = {"north", "north_east", "east", "south_east", "south", "south_west", "west", "north_west"};
  for (int s = 0; s < 8; ++s) {
    SCOPED_TRACE(names[s]);
    EXPECT_TRUE(isCompassName(names[s]));
    EXPECT_EQ(compassSector(names[s]), s);
    EXPECT_EQ(compassName(s), names[s]);
  }
  for (const char* text : {"roof", "North", "", "northeast", "sog_0_to_1m"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(isCompassName(text));
    EXPECT_EQ(compassSector(text), notACompassName);
    // Asked a second time, after compassSector has missed: a failed lookup must not turn the text
    // into a known name.
    EXPECT_FALSE(isCompassName(text));
  }
  // 8 and -1 are the first numbers past either end of the sectors; both give an empty name.
  EXPECT_EQ(compassName(8), "");
  EXPECT_EQ(compassName(-1), "");
}

// The name is taken literally, in lower case and without blanks. Only zone 3 has lettered tables
// beside its plain one, so "zone4a" finds nothing here, though readClimateZone below accepts it
// and leads to "zone4".
TEST(Vocabulary, ClimateTablesAndOccupancyColumns) {
  for (int z = 0; z <= 8; ++z) {
    EXPECT_EQ(climateTableName("zone" + std::to_string(z)), "table_5_5_" + std::to_string(z));
  }
  EXPECT_EQ(climateTableName("zone3a"), "table_5_5_3a");
  EXPECT_EQ(climateTableName("zone3b"), "table_5_5_3b");
  EXPECT_EQ(climateTableName("zone3c"), "table_5_5_3c");
  for (const char* text : {"zone9", "zone3A", "zone3d", "zone4a", "", "Zone1", "zone1 "})
    EXPECT_EQ(climateTableName(text), "") << text;

  struct Case {
    const char* occupancy;
    const char* u;
    const char* shgc;
  } cases[] = {{"nonresidential", "nonres", "nonres_shgc"},
               {"residential", "res", "res_shgc"},
               {"semiheated", "semih", "semih_shgc"},
               {"Residential", "", ""},
               {"", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.occupancy);
    EXPECT_EQ(uColumn(c.occupancy), c.u);
    EXPECT_EQ(shgcColumn(c.occupancy), c.shgc);
    // A name is an occupancy exactly when it has a U column, so the three lookups must know the
    // same names.
    EXPECT_EQ(isOccupancyName(c.occupancy), *c.u != '\0');
  }
}

// The zone as the standard writes it, and the table each edition's zones give it.
TEST(Vocabulary, ClimateZonesAsTheStandardWritesThem) {
  // The zones an edition's tables offer. This list has a plain zone 3 and no zone 0; the next has
  // zone 0 and zone 3 only as 3a, 3b and 3c.
  const std::vector<std::string> oneZone3 = {"zone1", "zone2", "zone3", "zone4", "zone5", "zone6", "zone7", "zone8"};
  const std::vector<std::string> splitZone3 = {"zone0",  "zone1", "zone2", "zone3a", "zone3b", "zone3c",
                                               "zone4",  "zone5", "zone6", "zone7",  "zone8"};
  struct Case {
    // Case, outer blanks and blanks after "zone" are ignored, but "4 A" is refused. The letter
    // must suit the zone: 7 and 8 take none, and 2 and 6 take no C. "3C" becomes zone3 in one list
    // and zone3c in the other, while "3" finds no table in the split list.
    const char* text;
    const char* oneZone3;    // "" refused, "-" not a zone at all
    const char* splitZone3;
  } cases[] = {
      {"4A", "zone4", "zone4"},         {"zone4a", "zone4", "zone4"},     {"Zone4", "zone4", "zone4"},
      {"zone 4", "zone4", "zone4"},     {"ZONE  5B", "zone5", "zone5"},   {"3C", "zone3", "zone3c"},
      {"zone 3c", "zone3", "zone3c"},   {"zone3a", "zone3", "zone3a"},    {"3", "zone3", ""},
      {"zone3", "zone3", ""},           {"0A", "", "zone0"},              {"zone0", "", "zone0"},
      {"7", "zone7", "zone7"},          {"8", "zone8", "zone8"},          {"9", "-", "-"},
      {"8A", "-", "-"},                 {"7b", "-", "-"},                 {"2C", "-", "-"},
      {"6C", "-", "-"},                 {"zone3d", "-", "-"},             {"", "-", "-"},
      {"zone", "-", "-"},               {" 4A ", "zone4", "zone4"},        {"4 A", "-", "-"},
      {"zone4aa", "-", "-"},            {"z4", "-", "-"},                 {"climate zone 4", "-", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<ClimateZone> zone = readClimateZone(c.text);
    // A "-" stands in both columns or in neither, so the first column alone tells whether the text
    // is a zone. ASSERT ends the whole test at the first row that disagrees.
    ASSERT_EQ(zone.has_value(), std::string(c.oneZone3) != "-");
    if (!zone) continue;
    EXPECT_EQ(tableZoneName(*zone, oneZone3), c.oneZone3);
    EXPECT_EQ(tableZoneName(*zone, splitZone3), c.splitZone3);
    // The one zone refused where the tables split it is zone 3 without its
    // regime; a zone the tables lack altogether (zone 0) is not.
    EXPECT_EQ(needsMoistureRegime(*zone, splitZone3), std::string(c.splitZone3).empty());
    EXPECT_FALSE(needsMoistureRegime(*zone, oneZone3));
  }
  // Zones ascend, each with its bare number before its letters. Zone 0 is left out because these
  // tables lack it.
  EXPECT_EQ(climateZoneSpellings(oneZone3),
            (std::vector<std::string>{"1", "1A", "1B", "2", "2A", "2B", "3", "3A", "3B", "3C", "4", "4A", "4B", "4C",
                                      "5", "5A", "5B", "5C", "6", "6A", "6B", "7", "8"}));
  // Zone 0 comes in, and the bare "3" drops out because without a letter it would lead to no
  // table; the other zones keep their bare number.
  EXPECT_EQ(climateZoneSpellings(splitZone3),
            (std::vector<std::string>{"0", "0A", "0B", "1", "1A", "1B", "2", "2A", "2B", "3A", "3B", "3C", "4", "4A",
                                      "4B", "4C", "5", "5A", "5B", "5C", "6", "6A", "6B", "7", "8"}));
  // Every spelling reads back to a zone that has its table.
  for (const std::string& spelling : climateZoneSpellings(splitZone3))
    EXPECT_FALSE(tableZoneName(*readClimateZone(spelling), splitZone3).empty()) << spelling;
}

}  // namespace
}  // namespace qorbb
