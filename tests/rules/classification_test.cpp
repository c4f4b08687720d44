// The baseline class of a building part from its texts, and the tilt class.
#include "rules/classification.h"

#include <gtest/gtest.h>

namespace qorbb {
namespace {

// Each row pairs four input texts with the class expected from classifyPart. The rows for one
// construction go from the deciding text to the fallbacks: a window with a known ashraetype keeps
// that class even where its tilt points elsewhere, so "west" at 45 with "mfother" gives 11, while
// "east" at 60 with "unknownclass" falls through to the tilt and gives 14.
TEST(ClassifyPart, TableOfConstructionOrientationTiltAndAshraetype) {
  // Rows are filled by position and the first four members share one type, so a swapped pair of
  // texts still compiles and only shows as a wrong class.
  struct Case {
    const char* construction;  // element name of the construction; empty: none found
    // Matched exactly, case included: "North" and "Roof" give 0, as does the unlisted range
    // "sog_0_to_2m".
    const char* orientation;
    // Degrees as text. For a compass wall, "abc" and "nan" count like an empty tilt and give 2,
    // while "1e999" and "-inf" still count as beyond the bounds and give 1 and 4.
    const char* tilt;
    // Case matters here too: "MFother" is not known, so a south window gets 8 from its orientation
    // instead of 11.
    const char* ashraetype;
    // 0 means that no class was found.
    AshraeType expected;
  } cases[] = {
      // "window": a known "ashraetype" decides, whatever orientation and tilt.
      {"window", "roof", "", "opaquedoorswing", 6},
      {"window", "north", "60", "opaquedoornoswing", 7},
      {"window", "sog_0_to_1m", "", "nonmetalframing", 8},
      {"window", "south", "", "mfcurtainstorefront", 9},
      {"window", "west", "-90", "mfentrancedoor", 10},
      {"window", "west", "45", "mfother", 11},
      {"window", "", "", "skylcurbglass", 12},
      {"window", "roof", "", "skylcurbplastic", 13},
      {"window", "north", "0", "skylwithoutcurb", 14},
      // Otherwise the orientation and the tilt.
      {"window", "north", "", "", 8},
      {"window", "north", "30", "", 8},
      {"window", "north", "-60", "", 8},
      {"window", "north_east", "30.5", "", 14},
      {"window", "east", "60", "unknownclass", 14},
      {"window", "south", "", "MFother", 8},
      {"window", "south", "", "", 8},
      {"window", "roof", "-90", "", 14},
      {"window", "sog_0_to_1m", "", "", 0},
      {"window", "bw_gt_2m", "0", "", 0},
      {"window", "", "", "", 0},
      {"window", "", "60", "", 0},  // a tilt alone makes no skylight
      {"window", "North", "", "", 0},
      // "wall": orientation, and the tilt for compass names only.
      {"wall", "north", "", "", 2},
      {"wall", "north", "0", "", 2},
      {"wall", "north", "30", "", 2},
      {"wall", "north", "30.5", "", 1},
      {"wall", "north", "-30", "", 2},
      {"wall", "north", "-31", "", 4},
      {"wall", "south_west", "90", "", 1},
      {"wall", "north", "abc", "", 2},
      {"wall", "north", "nan", "", 2},
      {"wall", "north", "1e999", "", 1},
      {"wall", "north", "-inf", "", 4},
      {"wall", "north", "", "skylwithoutcurb", 2},  // "ashraetype" is for windows only
      {"wall", "roof", "-90", "", 1},
      {"wall", "bw_0_to_1m", "90", "", 3},
      {"wall", "bw_1_to_2m", "", "", 3},
      {"wall", "bw_gt_2m", "-90", "", 3},
      {"wall", "sog_0_to_1m", "90", "", 5},
      {"wall", "sog_1_to_6m", "", "", 5},
      {"wall", "sog_gt_6m", "", "", 5},
      {"wall", "bf_0_to_6m", "90", "", 4},
      {"wall", "bf_gt_6m", "", "", 4},
      {"wall", "", "", "", 0},
      {"wall", "", "90", "", 0},
      {"wall", "Roof", "", "", 0},
      {"wall", "sog_0_to_2m", "", "", 0},
      // Other construction kinds give no class.
      {"door", "north", "", "mfother", 0},
      {"Window", "north", "", "", 0},
      {"walls", "roof", "", "", 0},
      {"", "north", "", "", 0},
  };
  for (const Case& c : cases) {
    // The rows have no names, so the four texts identify the failing one; EXPECT_EQ lets the later
    // rows run after a failure.
    SCOPED_TRACE(testing::Message() << c.construction << " / " << c.orientation << " / " << c.tilt << " / "
                                    << c.ashraetype);
    EXPECT_EQ(classifyPart(c.construction, c.orientation, c.tilt, c.ashraetype), c.expected);
  }
}

// Exactly 30 or -30 is still vertical, and 30.0001 is already upward. The last rows fix how text
// is read: "x60" has no number at its start and counts as vertical, while " 45deg" is read as 45
// despite the blank and the trailing letters.
TEST(TiltClass, BoundsAreExclusive) {
  struct Case {
    const char* tilt;
    Tilt expected;
  } cases[] = {{"", Tilt::vertical}, {"", Tilt::vertical},     {"30", Tilt::vertical},
               {"-30", Tilt::vertical},   {"30.0001", Tilt::upward}, {"-30.0001", Tilt::downward},
               {"nan", Tilt::vertical},   {"x60", Tilt::vertical},   {" 45deg", Tilt::upward}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    // The string_view is built from a C string, so a row without a tilt needs "" and not a null
    // pointer.
    EXPECT_EQ(tiltClass(std::string_view(c.tilt)), c.expected);
  }
}

}  // namespace
}  // namespace qorbb
