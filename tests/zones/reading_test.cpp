// Reading the zone file: every block's geometry, then the marks on the
// constructions of borders next to semiheated blocks; and the building's
// skylight-to-roof ratio once the whole model is read.
#include <gtest/gtest.h>

#include "materials/materials.h"
#include "run/events.h"
#include "run/phases.h"
#include "support/test_run.h"
#include "support/test_support.h"
#include "zones/zones.h"

namespace qorbb {
namespace {

using test::ScopedCwd;
using test::TempDir;
using test::TestRun;
using test::writeFile;


// Border constructions of the first block's material file, with the classes
// their "ashraetype" gives a border next to a semiheated block.
struct BorderClass {
  const char* part;
  const char* ashraetype;  // null: absent
  AshraeType expected;
};
// Row order matters: the border test adds one border per row and expects the resulting classes in
// the same order. Class 8 is also the result when the attribute is absent (p_none) or differs in
// case (p_case), so matching is exact.
const BorderClass borderClasses[] = {
    {"p_entrance", "mfentrancedoor", 10}, {"p_curtain", "mfcurtainstorefront", 9}, {"p_other", "mfother", 11},
    {"p_glass", "nonmetalframing", 8},    {"p_swing", "opaquedoorswing", 6},       {"p_slide", "opaquedoornoswing", 7},
    {"p_sky", "skylcurbglass", 8},        {"p_none", nullptr, 8},                  {"p_case", "MFother", 8},
};

// Both files declare the wall "w" and every window of the table, so a lookup of those names with
// at() works in either one.
std::string materialFile(bool first) {
  std::string xml = "<mutdata><version value=\"5\"/><building_parts><wall name=\"w\"/>";
  for (const BorderClass& b : borderClasses) {
    xml += "<window name=\"" + std::string(b.part) + "\"";
    // The second block's file gives another class, which is not consulted.
    const char* type = first ? b.ashraetype : "mfcurtainstorefront";
    if (type) xml += " ashraetype=\"" + std::string(type) + "\"";
    xml += "/>";
  }
  // This window exists in the second file alone, which lets a border show what happens when just
  // one side's file knows the construction.
  if (!first) xml += "<window name=\"p_b_only\" ashraetype=\"mfother\"/>";
  return xml + "</building_parts></mutdata>";
}

// Every building gets a 10-unit wall "w", so the material file named here must declare "w". The
// extra parts are pasted in as raw XML and have to be complete elements.
std::string geometryFile(const char* occupancy, const char* material, const char* parts = "") {
  return std::string("<vutdata><io parts=\"") + material + "\"/><building ashraeoccupation=\"" + occupancy +
         "\"><building_parts><building_part name=\"w\" orientation=\"north\" area=\"10\"/>" + parts +
         "</building_parts></building></vutdata>";
}

std::string zoneFile(const std::string& blocks, const std::string& borders, const char* version = "5") {
  return std::string("<zutdata><version value=\"") + version + "\"/><thermal_blocks>" + blocks +
         "</thermal_blocks><thermal_block_connections>" + borders + "</thermal_block_connections></zutdata>";
}

// The order of a and b is significant, since the class is taken from the material file of block_a.
// The extra text is pasted inside the tag, so it must consist of attributes.
std::string border(const char* a, const char* b, const char* part, const char* extra = "") {
  return std::string("<border block_a=\"") + a + "\" block_b=\"" + b + "\" building_part_name=\"" + part + "\" " +
         extra + "/>";
}

// The members' order counts: cwd_ is built from dir_.path(), so dir_ has to be declared first, and
// on destruction cwd_ goes before the directory does.
class ZoneReading : public ::testing::Test {
 protected:
  TestRun run;

  // The residential and office blocks share ma.xml while the semiheated one uses mb.xml. In
  // bad.xml the part "nothing" is in no material file, which makes reading that geometry fail.
  ZoneReading() : cwd_(dir_.path()) {
    writeFile("ma.xml", materialFile(true));
    writeFile("mb.xml", materialFile(false));
    writeFile("res.xml", geometryFile("residential", "ma.xml"));
    writeFile("semi.xml", geometryFile("semiheated", "mb.xml"));
    writeFile("office.xml", geometryFile("nonresidential", "ma.xml"));
    writeFile("bad.xml", geometryFile("residential", "ma.xml", "<building_part name=\"nothing\"/>"));
  }
  // Does not reset the run, so a test that reads more than once has to call run.reset() itself.
  Status read(const std::string& zoneText) {
    writeFile("z.xml", zoneText);
    return run.readZoneFile("z.xml");
  }
  // Index follows the order of first use: with threeBlocks, 0 is ma.xml and 1 is mb.xml, as the
  // office block reuses the first. An index beyond the files read throws.
  const MUTData& material(int i) const { return run.model.materialFiles.at(i); }
  TempDir dir_;
  ScopedCwd cwd_;
};

// Positions here are the block indices the tests expect: res 0, semi 1, office 2.
const std::string threeBlocks =
    "<thermal_block name=\"res\" input=\"res.xml\"/><thermal_block name=\"semi\" input=\"semi.xml\"/>"
    "<thermal_block name=\"office\" input=\"office.xml\"/>";

TEST_F(ZoneReading, FailuresOfTheBlockStep) {
  // The geometry count shows how far a failed step went. Blocks lacking an input, absent or empty,
  // log 1010 each but do not stop the others, leaving 2; a geometry that fails to read is still
  // counted, giving 4.
  struct Case {
    const char* name;
    std::string zone;  // empty: no zone file
    std::vector<LogEvent> events;
    std::size_t geometries;
  } cases[] = {
      {"missing", "", {{1007, {"z.xml"}}}, 0},
      {"not XML", "zutdata", {{1007, {"z.xml"}}}, 0},
      {"no blocks", zoneFile("", border("res", "semi", "p_entrance")), {{1009, {}}}, 0},
      {"no block list", "<zutdata><version value=\"5\"/></zutdata>", {{1009, {}}}, 0},
      {"another root", "<zones><version value=\"5\"/><thermal_blocks>" + threeBlocks + "</thermal_blocks></zones>",
       {{2011, {"5"}}, {1009, {}}}, 0},
      {"second block without input",
       zoneFile("<thermal_block name=\"res\" input=\"res.xml\"/><thermal_block name=\"semi\"/>"
                "<thermal_block name=\"office\" input=\"office.xml\" /><thermal_block name=\"x\" input=\"\"/>",
                border("res", "office", "p_entrance")),
       {{1010, {}}, {1010, {}}}, 2},
      {"a geometry file fails", zoneFile(threeBlocks + "<thermal_block name=\"bad\" input=\"bad.xml\"/>",
                                         border("res", "semi", "p_entrance")),
       {{1065, {"bad.xml", "nothing"}}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share the fixture's run and directory, so the log, the model and the previous zone
    // file must be cleared before each one.
    run.reset();
    std::filesystem::remove("z.xml");
    if (!c.zone.empty()) writeFile("z.xml", c.zone);
    EXPECT_EQ(run.readZoneFile("z.xml"), Status::failed);
    EXPECT_EQ(run.log(), c.events);
    EXPECT_EQ(run.model.geometries.size(), c.geometries);
    // The borders are never looked at.
    EXPECT_TRUE(run.model.zones.borderClasses.empty());
    // If a case read no material file, this loop checks nothing. In the others p_entrance is the
    // construction their border names, so a mark on it would show that borders had been processed.
    for (const MUTData& m : run.model.materialFiles) EXPECT_TRUE(m.parts.at("p_entrance").occupancies.empty());
  }
}

// The version is compared as text, so "5.0" does not match "5". The event carries the expected
// version, not the one found, and reading goes on to a normal result.
TEST_F(ZoneReading, VersionOtherThanFiveIsAWarning) {
  EXPECT_EQ(read(zoneFile(threeBlocks, "", "5.0")), Status::ok);
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{2011, {"5"}}}));
  EXPECT_EQ(run.model.zones.blockIndexByName, (std::map<std::string, int>{{"office", 2}, {"res", 0}, {"semi", 1}}));
  EXPECT_EQ(run.model.zones.path(), "z.xml");
}

TEST_F(ZoneReading, BordersNextToSemiheatedBlocksMarkTheirConstructions) {
  std::string borders = border("office", "res", "w");  // no semiheated side: nothing changes
  // Grows in step with the borders text: borderClasses holds one entry per border in file order,
  // with 0 for a border that gets no class.
  std::vector<AshraeType> expected = {0};
  for (const BorderClass& b : borderClasses) {
    borders += border("res", "semi", b.part);
    expected.push_back(b.expected);
  }
  // The first block's file decides: a window construction there is marked
  // (and entered without element in the other file), but not one that only
  // the second block's file has, not a name in neither file, not an opaque
  // partition.
  borders += border("semi", "res", "p_b_only");
  borders += border("res", "semi", "p_b_only");
  borders += border("res", "semi", "p_missing");
  borders += border("res", "semi", "w");
  borders += border("res", "nowhere", "p_none", "ashraeexisting=\"true\"");
  // 11 comes from mb.xml, where semi is block_a; with the sides swapped the same window gives 0.
  // The last 0 belongs to the border with ashraeexisting="true", whose unknown block "nowhere"
  // does not fail the reading.
  expected.insert(expected.end(), {11, 0, 0, 0, 0});
  ASSERT_EQ(read(zoneFile(threeBlocks, borders)), Status::ok);
  EXPECT_TRUE(run.log().empty());
  EXPECT_EQ(run.model.zones.borderClasses, expected);

  const MUTData& ma = material(0);
  const MUTData& mb = material(1);
  // The index-to-file mapping is asserted first because all checks below depend on it.
  ASSERT_EQ(ma.path(), "ma.xml");
  ASSERT_EQ(mb.path(), "mb.xml");
  for (const BorderClass& b : borderClasses) {
    SCOPED_TRACE(b.part);
    // Both files receive the class of the first block's file. For p_entrance that is 10 in mb.xml
    // too, although its own attribute there would give 9.
    for (const MUTData* m : {&ma, &mb}) {
      const PartEntry& entry = m->parts.at(b.part);
      EXPECT_EQ(entry.ashraeTypes, (std::set<AshraeType>{b.expected}));
      EXPECT_EQ(entry.occupancies, (std::set<std::string>{"semiheated"}));
      EXPECT_NE(entry.element, nullptr);
    }
  }
  // Marking created this entry, so an entry in parts may have a null element; code that follows
  // the pointer has to allow for that.
  EXPECT_EQ(ma.parts.at("p_b_only").element, nullptr);
  EXPECT_EQ(ma.parts.at("p_b_only").ashraeTypes, (std::set<AshraeType>{11}));
  EXPECT_EQ(mb.parts.at("p_b_only").ashraeTypes, (std::set<AshraeType>{11}));
  EXPECT_EQ(ma.parts.count("p_missing"), 0u);
  EXPECT_EQ(mb.parts.count("p_missing"), 0u);
  // "w" is a building part of the res and office blocks, which accounts for its two occupancies.
  // The border naming it next to the semiheated block adds neither a class nor "semiheated".
  EXPECT_EQ(ma.parts.at("w").ashraeTypes, (std::set<AshraeType>{2}));
  EXPECT_EQ(ma.parts.at("w").occupancies, (std::set<std::string>{"nonresidential", "residential"}));
  // Every border next to the semiheated block still makes its files serve
  // that occupancy.
  EXPECT_EQ(ma.occupancies, (std::set<std::string>{"nonresidential", "residential", "semiheated"}));
  EXPECT_EQ(mb.occupancies, (std::set<std::string>{"semiheated"}));
}

// The window's attribute would give class 10 beside a semiheated block, so the 0 and the empty set
// result from the occupancies alone.
TEST_F(ZoneReading, BorderBetweenBlocksWithoutSemiheatedSideChangesNothing) {
  ASSERT_EQ(read(zoneFile(threeBlocks, border("office", "res", "p_entrance"))), Status::ok);
  EXPECT_EQ(run.model.zones.borderClasses, (std::vector<AshraeType>{0}));
  EXPECT_TRUE(material(0).parts.at("p_entrance").ashraeTypes.empty());
  EXPECT_EQ(material(0).occupancies, (std::set<std::string>{"nonresidential", "residential"}));
}

// The list ends at two entries: 10 for the first border, then 0 for the one naming "storage". That
// entry is present although its border failed, while the third border has none.
TEST_F(ZoneReading, BorderNamingAnUnknownBlockStopsTheReading) {
  std::string borders = border("res", "semi", "p_entrance") + border("res", "storage", "p_curtain") +
                        border("semi", "res", "p_other");
  EXPECT_EQ(read(zoneFile(threeBlocks, borders)), Status::failed);
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1012, {"storage"}}}));
  // Marks before it stay; the failing border and those after it get none.
  EXPECT_EQ(run.model.zones.borderClasses, (std::vector<AshraeType>{10, 0}));
  EXPECT_TRUE(material(1).parts.at("p_curtain").occupancies.empty());
}

// A block without a name is stored under the empty string, and a border with an empty block_a
// reaches it at index 2. The earlier "b" is still read, hence three geometries; just its name now
// leads to index 1.
TEST_F(ZoneReading, LaterBlockOfTheSameNameIsTheOneBordersReach) {
  std::string blocks = "<thermal_block name=\"b\" input=\"office.xml\"/><thermal_block name=\"b\" input=\"semi.xml\"/>"
                       "<thermal_block input=\"res.xml\"/>";
  ASSERT_EQ(read(zoneFile(blocks, border("", "b", "p_entrance"))), Status::ok);
  EXPECT_EQ(run.model.geometries.size(), 3u);
  EXPECT_EQ(run.model.zones.blockIndexByName, (std::map<std::string, int>{{"", 2}, {"b", 1}}));
  // The later "b" is semiheated, so the border is marked.
  EXPECT_EQ(run.model.zones.borderClasses, (std::vector<AshraeType>{10}));
}

// Here the semiheated block is block_a, yet the class still comes from ma.xml since both sides use
// it: mfcurtainstorefront gives 9.
TEST_F(ZoneReading, BlocksSharingOneMaterialFileMarkItOnce) {
  writeFile("semi_a.xml", geometryFile("semiheated", "ma.xml"));
  std::string blocks = "<thermal_block name=\"r\" input=\"res.xml\"/><thermal_block name=\"s\" input=\"semi_a.xml\"/>";
  ASSERT_EQ(read(zoneFile(blocks, border("s", "r", "p_curtain"))), Status::ok);
  ASSERT_EQ(run.model.materialFiles.size(), 1u);
  EXPECT_EQ(material(0).parts.at("p_curtain").ashraeTypes, (std::set<AshraeType>{9}));
  EXPECT_EQ(material(0).parts.at("p_curtain").occupancies, (std::set<std::string>{"semiheated"}));
}

TEST(SkylightRoofRatio, IsSetOnceTheModelIsRead) {
  struct Case {
    const char* name;
    const char* parts;
    // Skylight area over roof area, summed over parts: (1 + 1.5) / 50 = 0.05. A north part tilted
    // 45 counts as roof, and a north window with a skylight type counts as skylight. With no roof,
    // or one of 0.000001, the ratio is 1 instead of a huge quotient.
    double ratio;
  } cases[] = {
      {"roof 100, skylight 1",
       "<building_part name=\"r\" orientation=\"roof\" area=\"60\"/><building_part name=\"r\" orientation=\"north\" "
       "tilt=\"45\" area=\"40\"/><building_part name=\"s\" orientation=\"roof\" area=\"1\"/>",
       0.01},
      {"roof 50, skylights 1 and 1.5",
       "<building_part name=\"r\" orientation=\"roof\" area=\"50\"/><building_part name=\"s\" orientation=\"roof\" "
       "area=\"1\"/><building_part name=\"s\" ashraetype=\"skylcurbplastic\" orientation=\"north\" area=\"1.5\"/>",
       0.05},
      {"no roof", "<building_part name=\"s\" orientation=\"roof\" area=\"5\"/>", 1.0},
      {"roof too small", "<building_part name=\"r\" orientation=\"roof\" area=\"0.000001\"/>"
                         "<building_part name=\"s\" orientation=\"roof\" area=\"5\"/>",
       1.0},
      {"no skylight", "<building_part name=\"r\" orientation=\"roof\" area=\"80\"/>", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so no areas carry over from the previous one. The working
    // directory object is declared after the directory and is therefore destroyed before it.
    TestRun run;
    TempDir dir;
    ScopedCwd cwd(dir.path());
    // The job file leads to the settings and the zone file, which leads to g.xml and from there to
    // m.xml, so all five must exist before the read.
    writeFile("job.xml",
              "<butdata><version value=\"2\"/><climatezone value=\"zone4\"/><input zutfile=\"z.xml\" "
              "settings=\"s.xml\"/><results log=\"log.xml\" ext=\"_b\"/></butdata>");
    writeFile("s.xml", "<qorbbsettings><version value=\"2\"/><defaults wall_ext_res=\"0.04\" wall_int_res=\"0.13\" "
                       "roof_ext_res=\"0.04\" roof_int_res=\"0.1\" floor_int_res=\"0.17\" floor_ext_res=\"0.04\" "
                       "roof_solar_abs=\"70\"/></qorbbsettings>");
    writeFile("m.xml", "<mutdata><version value=\"5\"/><building_parts><wall name=\"r\"/><window name=\"s\"/>"
                       "</building_parts></mutdata>");
    // geometryFile is not used here because it adds the wall "w", which m.xml does not declare.
    writeFile("g.xml", std::string("<vutdata><io parts=\"m.xml\"/><building ashraeoccupation=\"residential\">"
                                   "<building_parts>") +
                           c.parts + "</building_parts></building></vutdata>");
    writeFile("z.xml", zoneFile("<thermal_block name=\"g\" input=\"g.xml\"/>", ""));
    // A failed assertion here leaves the whole test, so later cases would not run.
    ASSERT_EQ(readJobFile(run, "job.xml"), Status::ok);
    EXPECT_TRUE(run.log().empty());
    EXPECT_DOUBLE_EQ(run.model.areas.skylightRoofRatio, c.ratio);
  }
}

}  // namespace
}  // namespace qorbb
