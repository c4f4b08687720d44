// Baseline construction names from the part-name extensions.
#include "rules/part_names.h"

#include <gtest/gtest.h>

namespace qorbb {
namespace {

// "semiheated" is present with an empty text on purpose: it must behave like a key that is not in
// the table at all.
const PartNameExtensions extensions = {
    {"nonresidential", "_nr"}, {"semiheated", ""}, {"fenestr_nonmetal", "_fnm"}, {"walls_steel_framed", "_wsf"}};

// Keys match exactly, so "Nonresidential" is missing although "nonresidential" is there. An empty
// key gives empty text and still counts as missing.
TEST(PartNameExtension, TheKeyStandsForAMissingOrEmptyExtension) {
  struct Case {
    const char* key;
    const char* text;
    bool missing;
  } cases[] = {
      {"nonresidential", "_nr", false}, {"fenestr_nonmetal", "_fnm", false}, {"semiheated", "semiheated", true},
      {"residential", "residential", true}, {"Nonresidential", "Nonresidential", true}, {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    PartNameExtension ext = partNameExtension(extensions, c.key);
    EXPECT_EQ(ext.text, c.text);
    EXPECT_EQ(ext.missing, c.missing);
  }
}

// The second extension goes in front of the first: "win" + "_fnm" + "_nr". A key that stands in
// for its extension is joined without a separator, which gives "winmfotherresidential".
TEST(ExtendPartName, BaseThenSecondThenFirst) {
  struct Case {
    const char* base;
    const char* first;
    const char* second;
    const char* name;
    // Each flag belongs to its own argument and not to the position in the name, so a caller can
    // tell which key had no extension.
    bool firstMissing, secondMissing;
  } cases[] = {
      {"win", "nonresidential", "fenestr_nonmetal", "win_fnm_nr", false, false},
      {"win", "nonresidential", "fenestr_metal_other", "winfenestr_metal_other_nr", false, true},
      {"win", "semiheated", "fenestr_nonmetal", "win_fnmsemiheated", true, false},
      {"win", "residential", "mfother", "winmfotherresidential", true, true},
      {"", "nonresidential", "walls_steel_framed", "_wsf_nr", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExtendedPartName extended = extendPartName(extensions, c.base, c.first, c.second);
    EXPECT_EQ(extended.name, c.name);
    EXPECT_EQ(extended.firstMissing, c.firstMissing);
    EXPECT_EQ(extended.secondMissing, c.secondMissing);
  }
}

}  // namespace
}  // namespace qorbb
