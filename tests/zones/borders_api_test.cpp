// Borders next to a semiheated block through whole runs: the name each
// written border carries, and that the written material files of its blocks
// hold a construction of that name.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>
#include <set>

#include "support/test_support.h"
#include "support/xml_reader.h"

namespace qorbb::test {
namespace {

// The attribute of every child element of the first element named parent.
std::vector<std::string> childAttributes(const fs::path& file, const char* parent, const char* attribute) {
  // The entries keep the order of the children, one entry per child, so lists taken from one file
  // for different attributes line up by index. constructionAttribute() and the border checks below
  // rely on that.
  std::vector<std::string> values;
  std::optional<XmlElement> root = readXml(file);
  if (!root) {
    // The ASSERT macros return without a value and can't be used in a function that returns a
    // vector, so the failure is recorded here and the caller goes on with an empty list.
    ADD_FAILURE() << "cannot read " << file;
    return values;
  }
  std::vector<const XmlElement*> found = root->descendants(parent);
  // No element of that name is not a failure here: front() needs at least one, and the caller's
  // own comparison sees the empty list.
  if (found.empty()) return values;
  for (const XmlElement& c : found.front()->children) values.push_back(c.attribute(attribute));
  return values;
}

// The value of one attribute of the construction of that name.
std::string constructionAttribute(const fs::path& file, const std::string& name, const char* attribute) {
  // Two passes over the same file give the names and the wanted attribute in the same order, so
  // index i means one construction in both.
  std::vector<std::string> names = childAttributes(file, "building_parts", "name");
  std::vector<std::string> values = childAttributes(file, "building_parts", attribute);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return values[i];
  }
  // The text takes the place of a value, so a comparison in the caller fails and prints which
  // construction was not found.
  return "(no construction " + name + ")";
}

// The text stops inside building_parts: write() appends a block's own constructions and then the
// closing tags. Wall "w" stands in each material file because the geometry files name it, even
// where a block adds no construction.
const char* const materialsHead =
    R"(<mutdata><version value="5"/><materials><material name="brick" thermal_conductivity="0.8"/></materials>)"
    R"(<building_parts><wall name="w"><layers><layer material="brick" thickness="0.2"/></layers></wall>)";

// An empty type leaves the ashraetype attribute out altogether, which is how the "pane" window
// gets no class. The u_value is 2.5 for each window, so a different value in a written copy did
// not come from the input.
std::string window(const std::string& name, const char* type) {
  std::string w = "<window name=\"" + name + "\"";
  if (*type) w += std::string(" ashraetype=\"") + type + "\"";
  return w + R"( u_value="2.5" solar_transmission_total="60" solar_transmission_direct="45" shading="none"/>)";
}

// Layers in place of window attributes make this an opaque construction. Its brick comes from
// materialsHead.
std::string partition(const std::string& name) {
  return "<wall name=\"" + name + R"("><layers><layer material="brick" thickness="0.1"/></layers></wall>)";
}

// Three blocks: two nonresidential offices with a material file each and a
// semiheated store with its own.
struct Model {
  // These members are XML text pasted into the files as it stands. An empty string leaves that
  // block's file with "w" alone.
  std::string office;  // constructions of the first office's file, after "w"
  std::string office2;
  std::string store;
  std::string borders;
};

// cases() fills this by position, so a change in the order of the members must be made in each
// entry there too.
struct Case {
  const char* name;
  Model model;
  // Replacements in the example's settings file.
  std::vector<std::pair<std::string, std::string>> settings;
  // Compared as a whole list, so the order is that of the borders in the zone file.
  std::vector<std::string> borderNames;  // as written
  // For each written border: the blocks whose written material file must hold
  // a construction of its name.
  std::vector<std::vector<std::string>> holders;
};

// The extra text goes straight after a closing quote and so must begin with a space, as in the
// case with ashraeexisting.
std::string border(const char* a, const char* b, const char* part, const char* extra = "") {
  return std::string("<border block_a=\"") + a + "\" block_b=\"" + b + "\" building_part_name=\"" + part + "\"" +
         extra + "/>";
}

// "a" stands for the block in block_a and "b" for the one in block_b of the written border.
const std::vector<std::string> both = {"a", "b"};

// The expected names show the rule. Window "glass" of class mfother between office and store
// becomes glass_fmo_sh, while between the two offices it stays glass. With mfother in office and
// mfentrancedoor in office2, the two store borders become glass_fmo_sh and glass_fme_sh, although
// the store's file has mfother: the class comes from the first block's file. Changing or removing
// the ext of mfother in the settings leaves glass_fmo_sh as it is. Two tests look up entries by
// their name text, so renaming one means changing it there as well.
std::vector<Case> cases() {
  return {
      {"input class and row with different extensions",
       {window("glass", "mfother"), "", window("glass", "mfother"), border("office", "store", "glass")},
       {{R"(<mfother ext="_fmo"/>)", R"(<mfother ext="_mfo"/>)"}},
       {"glass_fmo_sh"},
       {both}},
      {"input class without an extension",
       {window("glass", "mfother"), "", window("glass", "mfother"), border("office", "store", "glass")},
       {{R"(<mfother ext="_fmo"/>)", ""}},
       {"glass_fmo_sh"},
       {both}},
      {"one construction between two offices and between an office and the store",
       {window("glass", "mfother"), window("glass", "mfother"), window("glass", "mfother"),
        border("office", "office2", "glass") + border("office", "store", "glass")},
       {},
       {"glass", "glass_fmo_sh"},
       {both, both}},
      {"one construction on two store borders, framed differently in the offices' files",
       {window("glass", "mfother"), window("glass", "mfentrancedoor"), window("glass", "mfother"),
        border("office", "store", "glass") + border("office2", "store", "glass")},
       {},
       {"glass_fmo_sh", "glass_fme_sh"},
       {both, both}},
      {"opaque partition",
       {partition("partition"), "", partition("partition"), border("office", "store", "partition")},
       {},
       {"partition"},
       {both}},
      {"window in the first block's file, opaque in the second's",
       {window("hatch", "mfother"), "", partition("hatch"), border("office", "store", "hatch")},
       {},
       {"hatch"},
       {both}},
      {"existing border to a block that is not in the file",
       {partition("old_wall"), "", "", border("office", "elsewhere", "old_wall", R"( ashraeexisting="true")")},
       {},
       {"old_wall"},
       {{"a"}}},
      {"construction missing from the first block's file",
       {"", "", window("store_only", "mfother"), border("office", "store", "store_only")},
       {},
       {"store_only"},
       {{"b"}}},
      {"swinging and non-swinging doors",
       {window("door", "opaquedoorswing") + window("gate", "opaquedoornoswing"), "",
        window("door", "opaquedoorswing") + window("gate", "opaquedoornoswing"),
        border("office", "store", "door") + border("office", "store", "gate")},
       {},
       {"door_ods_sh", "gate_odn_sh"},
       {both, both}},
      {"skylight and unclassed glazing count as nonmetal framing",
       {window("dome", "skylcurbplastic") + window("pane", ""), "",
        window("dome", "skylcurbplastic") + window("pane", ""),
        border("office", "store", "dome") + border("office", "store", "pane")},
       {},
       {"dome_fnm_sh", "pane_fnm_sh"},
       {both, both}},
  };
}

// The material file goes into the parts attribute, and the one building part refers to wall "w" of
// materialsHead.
std::string geometry(const char* occupancy, const char* material) {
  return std::string("<vutdata><io parts=\"") + material + "\" output=\"" + occupancy + "_r.xml\" log=\"" +
         occupancy + ".log\"/><building ashraeoccupation=\"" + occupancy +
         R"("><building_parts><building_part name="w" orientation="north" area="20"/></building_parts>)"
         "</building></vutdata>";
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, since an empty one is found at
  // each position and the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Returns a copy, because the list from cases() is gone once the loop is left. An unknown name
// throws, which stops the test instead of running it on an empty model.
Case caseNamed(std::string_view name) {
  for (const Case& c : cases()) {
    if (c.name == name) return c;
  }
  throw std::logic_error("no case " + std::string(name));
}

class SemiheatedBorders : public ::testing::Test {
 protected:
  SemiheatedBorders() : cwd_(dir_.path()) {}
  void write(const Case& c) {
    std::string settings = readFile(examplePath("office/settings.xml"));
    for (const auto& [from, to] : c.settings) {
      // Without this check a text no longer in the example's settings would leave them unchanged,
      // and the case would pass or fail for another reason.
      ASSERT_NE(settings.find(from), std::string::npos) << from;
      replaceAll(settings, from, to);
    }
    writeFile("settings.xml", settings);
    // The expected results depend on this job: ext "_b" turns mo.xml into mo_b.xml and zones.xml
    // into zones_b.xml, and zone3 selects the u-values that the door test expects.
    writeFile("job.xml", R"(<butdata><version value="2"/><rotate_building value="false"/>)"
                         R"(<call_qorcore value="false"/><climatezone value="zone3"/>)"
                         R"(<input zutfile="zones.xml" settings="settings.xml"/>)"
                         R"(<results log="log.xml" ext="_b"/></butdata>)");
    writeFile("mo.xml", materialsHead + c.model.office + "</building_parts></mutdata>");
    writeFile("mo2.xml", materialsHead + c.model.office2 + "</building_parts></mutdata>");
    writeFile("ms.xml", materialsHead + c.model.store + "</building_parts></mutdata>");
    writeFile("office.xml", geometry("nonresidential", "mo.xml"));
    writeFile("office2.xml", geometry("nonresidential", "mo2.xml"));
    // The store is the one semiheated block, so borders that touch it are the candidates for a
    // name ending in _sh.
    writeFile("store.xml", geometry("semiheated", "ms.xml"));
    // The block names must match those used in the borders of cases(). "elsewhere" is left out on
    // purpose of that case, which needs an unknown block.
    writeFile("zones.xml", R"(<zutdata><version value="5"/><io output="r.xml" log="s.log"/><thermal_blocks>)"
                           R"(<thermal_block name="office" input="office.xml"/>)"
                           R"(<thermal_block name="office2" input="office2.xml"/>)"
                           R"(<thermal_block name="store" input="store.xml"/></thermal_blocks>)"
                           "<thermal_block_connections>" +
                               c.model.borders + "</thermal_block_connections></zutdata>");
  }
  // Members are built in this order and destroyed in reverse: cwd_ needs the path of dir_, and is
  // gone before dir_ is.
  TempDir dir_;
  ScopedCwd cwd_;
};

TEST_F(SemiheatedBorders, EveryBorderNamesAConstructionOfItsBlocksFiles) {
  // Looked up with at(), which throws for a block not listed. The case with "elsewhere" names side
  // "a" alone as holder, so that block is not looked up.
  const std::map<std::string, std::string> writtenMaterials = {
      {"office", "mo_b.xml"}, {"office2", "mo2_b.xml"}, {"store", "ms_b.xml"}};
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // The cases share one directory. A file written for the case before could otherwise satisfy
    // the checks of this one.
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    write(c);
    ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK) << readFile("log.xml");
    std::vector<std::string> names = childAttributes("zones_b.xml", "thermal_block_connections", "building_part_name");
    EXPECT_EQ(names, c.borderNames);
    std::vector<std::string> blockA = childAttributes("zones_b.xml", "thermal_block_connections", "block_a");
    std::vector<std::string> blockB = childAttributes("zones_b.xml", "thermal_block_connections", "block_b");
    // Fatal, because the loop below uses the index of a name for the holders as well.
    ASSERT_EQ(names.size(), c.holders.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      for (const std::string& side : c.holders[i]) {
        std::string file = writtenMaterials.at(side == "a" ? blockA[i] : blockB[i]);
        std::vector<std::string> held = childAttributes(file, "building_parts", "name");
        EXPECT_NE(std::find(held.begin(), held.end(), names[i]), held.end()) << names[i] << " not in " << file;
      }
    }
  }
}

// Both doors are windows with a u_value of 2.5 in the input, so the values below show that the
// renamed copies were given new ones, and in the files of both blocks.
TEST_F(SemiheatedBorders, DoorCopiesCarryTheDoorRows) {
  write(caseNamed("swinging and non-swinging doors"));
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  for (const char* file : {"mo_b.xml", "ms_b.xml"}) {
    SCOPED_TRACE(file);
    // Zone 3, semiheated: swinging 3.975, non-swinging 8.233, not the
    // nonmetal-framed window's 6.814.
    EXPECT_EQ(constructionAttribute(file, "door_ods_sh", "u_value"), "3.975");
    EXPECT_EQ(constructionAttribute(file, "gate_odn_sh", "u_value"), "8.233");
  }
}

TEST_F(SemiheatedBorders, RenameReportsNoMissingInputClassExtension) {
  write(caseNamed("input class without an extension"));
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  // Other events may be in the log; the test rules out this code alone.
  for (const LogEvent& e : readLog("log.xml")) EXPECT_NE(e.code, 2017) << e;
}

}  // namespace
}  // namespace qorbb::test
