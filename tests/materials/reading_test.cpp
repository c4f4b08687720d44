// Reading material files into the material list: once per path text, with
// their materials and constructions by name.
#include <gtest/gtest.h>

#include "materials/materials.h"
#include "run/events.h"
#include "support/test_run.h"
#include "support/test_support.h"

namespace qorbb {
namespace {

using test::ScopedCwd;
using test::TempDir;
using test::TestRun;
using test::writeFile;


// Each odd entry has a check below: a nameless material, an element that is no material, a second
// materials list, a comment and text between constructions, an empty name, and two names that
// occur twice.
const char* const materialFile =
    "<mutdata><version value=\"5\"/>\n"
    "<materials><material name=\"brick\" thermal_conductivity=\"0.77\"/><material thermal_conductivity=\"1\"/>"
    "<material name=\"wool\" thermal_conductivity=\"0.04\"/><other name=\"not_a_material\"/>"
    "<material name=\"brick\" thermal_conductivity=\"0.8\"/></materials>\n"
    "<materials><material name=\"second_list\"/></materials>\n"
    "<building_parts><!-- constructions --><wall name=\"ext_wall\"/>text<window name=\"win\" ashraetype=\"mfother\"/>"
    "<door name=\"odd_kind\"/><wall name=\"\"/><wall name=\"ext_wall\" marker=\"later\"/></building_parts>\n"
    "</mutdata>";

TEST(MaterialReading, ReadsMaterialsAndConstructionsByName) {
  TestRun run;
  TempDir dir;
  // The bare name m.xml is written and read relative to the working folder. cwd is declared after
  // dir, so it is destroyed before it.
  ScopedCwd cwd(dir.path());
  writeFile("m.xml", materialFile);
  // Starts at a value that is not the expected one, so a read that left index alone would fail the
  // check for 0.
  int index = 7;
  ASSERT_EQ(run.readMaterialFile("m.xml", index), Status::ok);
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(run.log().empty());
  // ASSERT rather than EXPECT, because indexing an empty list on the next line would be undefined.
  ASSERT_EQ(run.model.materialFiles.size(), 1u);
  const MUTData& mut = run.model.materialFiles[0];
  EXPECT_EQ(mut.path(), "m.xml");

  std::vector<std::string> materialNames;
  for (const auto& [name, element] : mut.materials) materialNames.push_back(name);
  // The nameless material, the element called other and everything in the second materials list
  // are left out.
  EXPECT_EQ(materialNames, (std::vector<std::string>{"brick", "wool"}));
  // A later material of the same name replaces the earlier one in the map;
  // both stay in the document.
  EXPECT_EQ(getAttribute(mut.materials.at("brick"), "thermal_conductivity"), "0.8");
  int bricks = 0;
  for (Element m = findChild(findChild(mut.rootElement("mutdata"), "materials"), "material"); m;
       m = findNextSibling(m, "material")) {
    bricks += getAttribute(m, "name") == "brick";
  }
  EXPECT_EQ(bricks, 2);

  std::vector<std::string> partNames;
  for (const auto& [name, entry] : mut.parts) {
    partNames.push_back(name + ":" + elementName(entry.element));
    // Holds for win too, although its element carries an ashraetype attribute: reading does not
    // carry that over into the entry.
    EXPECT_TRUE(entry.ashraeTypes.empty());
    EXPECT_TRUE(entry.occupancies.empty());
  }
  // The order is by name, not by document, where the window comes before the door. The wall with
  // the empty name gets no entry.
  EXPECT_EQ(partNames, (std::vector<std::string>{"ext_wall:wall", "odd_kind:door", "win:window"}));
  EXPECT_EQ(getAttribute(mut.parts.at("ext_wall").element, "marker"), "later");
  EXPECT_TRUE(mut.occupancies.empty());
  EXPECT_TRUE(mut.usedPartNames.empty());
}

// Paths are compared as text, so m.xml and ./m.xml count as two files although they name the same
// one.
TEST(MaterialReading, EachPathTextIsParsedOnce) {
  TestRun run;
  TempDir dir;
  ScopedCwd cwd(dir.path());
  writeFile("m.xml", "<mutdata><version value=\"5.0\"/><building_parts><wall name=\"w\"/></building_parts></mutdata>");
  writeFile("n.xml", "<mutdata><version value=\"5\"/></mutdata>");
  struct Step {
    const char* path;
    int index;
  } steps[] = {{"m.xml", 0}, {"n.xml", 1}, {"m.xml", 0}, {"./m.xml", 2}, {"n.xml", 1}, {"./m.xml", 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.path);
    // Reset for each step, so a repeated path has to report its index again and cannot pass on a
    // leftover value.
    int index = -1;
    EXPECT_EQ(run.readMaterialFile(s.path, index), Status::ok);
    EXPECT_EQ(index, s.index);
  }
  ASSERT_EQ(run.model.materialFiles.size(), 3u);
  // The same file under two path texts gives two independent documents.
  EXPECT_NE(run.model.materialFiles[0].document(), run.model.materialFiles[2].document());
  EXPECT_EQ(run.model.materialFiles[2].parts.count("w"), 1u);
  // The version text 5.0 raises event 2013 and 5 does not. Four reads of the two m.xml texts give
  // two events, since a repeated read logs nothing new.
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{2013, {"m.xml", "5"}}, {2013, {"./m.xml", "5"}}}));
}

// A failed read adds no entry to the list, so nothing marks the path as already read: broken.xml,
// tried first and last, logs 1053 both times.
TEST(MaterialReading, UnreadableFileIsTriedAgainEveryTime) {
  TestRun run;
  TempDir dir;
  ScopedCwd cwd(dir.path());
  writeFile("broken.xml", "<mutdata><materials></mutdata>");
  writeFile("empty.xml", "");
  std::vector<LogEvent> expected;
  for (const char* path : {"broken.xml", "absent.xml", "empty.xml", "broken.xml"}) {
    SCOPED_TRACE(path);
    // A failed read must overwrite this with -1, not leave an index that looks usable.
    int index = 3;
    EXPECT_EQ(run.readMaterialFile(path, index), Status::failed);
    EXPECT_EQ(index, -1);
    expected.push_back({1053, {path}});
  }
  EXPECT_TRUE(run.model.materialFiles.empty());
  EXPECT_EQ(run.log(), expected);
}

// The file parses, so the read succeeds and takes index 0, but its wall w is not collected because
// the root is not mutdata.
TEST(MaterialReading, AnotherRootIsKeptWithEmptyMaps) {
  TestRun run;
  TempDir dir;
  ScopedCwd cwd(dir.path());
  writeFile("m.xml", "<materials><version value=\"5\"/><building_parts><wall name=\"w\"/></building_parts></materials>");
  int index = -1;
  EXPECT_EQ(run.readMaterialFile("m.xml", index), Status::ok);
  EXPECT_EQ(index, 0);
  ASSERT_EQ(run.model.materialFiles.size(), 1u);
  EXPECT_TRUE(run.model.materialFiles[0].hasDocument());
  EXPECT_TRUE(run.model.materialFiles[0].parts.empty());
  EXPECT_TRUE(run.model.materialFiles[0].materials.empty());
  // Logged even though the version value is 5, as that element sits under the other root.
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{2013, {"m.xml", "5"}}}));
}

}  // namespace
}  // namespace qorbb
