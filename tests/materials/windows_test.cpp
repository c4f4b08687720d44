// Baseline window, door and skylight constructions: copies of the proposed
// construction with the climate table's U-factor and SHGC.
#include <gtest/gtest.h>

#include <map>

#include "materials/materials.h"
#include "run/events.h"
#include "support/test_run.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace qorbb::test {
namespace {

const char* const kSettings = R"(<qorbbsettings><version value="2"/>
<defaults wall_ext_res="0.04" wall_int_res="0.13" roof_ext_res="0.04" roof_int_res="0.1" floor_int_res="0.17" floor_ext_res="0.04" roof_solar_abs="70"/>
<partnameextensions><nonresidential ext="_nr"/><residential ext="_res"/><semiheated ext="_sh"/>
<fenestr_nonmetal ext="_fnm"/><fenestr_metal_other ext="_fmo"/></partnameextensions>
<ashrae_90_1><table_5_5_5>
<fenestr_nonmetal nonres="+0.50" nonres_shgc="0.25" res="1.5"/>
<fenestr_metal_other nonres="2.0" nonres_shgc="0.4" semih="2.5" semih_shgc="nan"/>
</table_5_5_5></ashrae_90_1></qorbbsettings>)";

const char* const kMaterials = R"(<mutdata><version value="5"/><materials/><building_parts>
<window name="glazing" u_value="3" solar_transmission_total="60" solar_transmission_direct="45" shading="blind" frame="wood"/>
</building_parts></mutdata>)";

class WindowCopies : public ::testing::Test {
 protected:
  TestRun run;

  void SetUp() override { load(kSettings); }

  void load(const std::string& settings) {
    run.reset();
    writeFile(dir / "settings.xml", settings);
    writeFile(dir / "materials.xml", kMaterials);
    run.job.settingsPath = (dir / "settings.xml").string();
    ASSERT_EQ(run.readSettings(), Status::ok);
    run.job.climateZone = "zone5";
    int index = -1;
    ASSERT_EQ(run.readMaterialFile((dir / "materials.xml").string(), index), Status::ok);
    mut = &run.model.materialFiles.at(index);
    entry = &mut->parts.at("glazing");
  }

  // Every construction of the document with its attributes, in order.
  std::vector<std::map<std::string, std::string>> constructions() const {
    std::vector<std::map<std::string, std::string>> all;
    for (Element p = firstChildElement(findChild(mut->rootElement("mutdata"), "building_parts")); p;
         p = nextSiblingElement(p)) {
      collectAttributes(p, all.emplace_back());
    }
    return all;
  }

  // The copies of the construction, with the settings and climate table the
  // run has read.
  Status buildCopies() {
    return buildBaselineWindowParts(run.job.settings, climateTable(run.job.settings, run.job.climateZone),
                                    run.rows(), *mut, *entry, run.events);
  }

  TempDir dir;
  MUTData* mut = nullptr;
  PartEntry* entry = nullptr;
};

TEST_F(WindowCopies, OneCopyPerOccupancyAndClassWithTheTableValues) {
  entry->occupancies = {"residential", "nonresidential"};
  entry->ashraeTypes = {11, 8};
  EXPECT_EQ(buildCopies(), Status::failed);

  using Attributes = std::map<std::string, std::string>;
  const std::vector<Attributes> expected = {
      {{"name", "glazing"}, {"u_value", "3"}, {"solar_transmission_total", "60"},
       {"solar_transmission_direct", "45"}, {"shading", "blind"}, {"frame", "wood"}},
      // The U-factor is the table's text as written; the transmissions are
      // the SHGC in percent, the direct part in the proposed proportion.
      {{"name", "glazing_fnm_nr"}, {"u_value", "+0.50"}, {"solar_transmission_total", "25"},
       {"solar_transmission_direct", "19"}, {"frame", "wood"}},
      {{"name", "glazing_fmo_nr"}, {"u_value", "2.0"}, {"solar_transmission_total", "40"},
       {"solar_transmission_direct", "30"}, {"frame", "wood"}},
      // No SHGC for the occupancy: the proposed transmissions stay.
      {{"name", "glazing_fnm_res"}, {"u_value", "1.5"}, {"solar_transmission_total", "60"},
       {"solar_transmission_direct", "45"}, {"frame", "wood"}},
  };
  EXPECT_EQ(constructions(), expected);
  // The row of class 11 has no residential U-factor.
  ASSERT_EQ(run.log().size(), 1u);
  EXPECT_EQ(run.log()[0], (LogEvent{1059, {"table_5_5_5", "fenestr_metal_other", "res"}}));
}

TEST_F(WindowCopies, FaultsStopTheCombinationOrTheConstruction) {
  // An occupancy without table columns ends the construction; the copies of
  // the occupancies before it stay.
  entry->occupancies = {"nonresidential", "zoo"};
  entry->ashraeTypes = {8};
  EXPECT_EQ(buildCopies(), Status::failed);
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1057, {mut->path(), "zoo"}}}));
  ASSERT_EQ(constructions().size(), 2u);
  EXPECT_EQ(constructions()[1].at("name"), "glazing_fnm_nr");

  // A class without a table row is skipped, the next one is still built.
  run.events.clear();
  entry->occupancies = {"nonresidential"};
  entry->ashraeTypes = {0, 11};
  EXPECT_EQ(buildCopies(), Status::failed);
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1058, {}}}));
  ASSERT_EQ(constructions().size(), 3u);
  EXPECT_EQ(constructions()[2].at("name"), "glazing_fmo_nr");
}

TEST_F(WindowCopies, TableValuesThatAreNoFiniteNumberAreRefusedLikeUnusableOnes) {
  // A U-factor or an SHGC that reads as no finite number: 1059 naming its
  // column, no copy for that class, the construction fails. No "nan" or
  // "inf" is written.
  struct Case {
    const char* u;
    const char* shgc;
    const char* column;
  };
  const Case cases[] = {
      {"2.5", "nan", "semih_shgc"},
      {"2.5", "-inf", "semih_shgc"},
      {"2.5", "1e999", "semih_shgc"},
      {"nan", "0.4", "semih"},
      {"infinity", "0.4", "semih"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.u) + " " + c.shgc);
    std::string settings = kSettings;
    const std::string row = "semih=\"2.5\" semih_shgc=\"nan\"";
    settings.replace(settings.find(row), row.size(), std::string("semih=\"") + c.u + "\" semih_shgc=\"" + c.shgc + "\"");
    load(settings);
    entry->occupancies = {"semiheated"};
    entry->ashraeTypes = {11};
    EXPECT_EQ(buildCopies(), Status::failed);
    EXPECT_EQ(constructions().size(), 1u);
    EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1059, {"table_5_5_5", "fenestr_metal_other", c.column}}}));
  }
}

TEST_F(WindowCopies, UnusedConstructionGetsNoCopy) {
  EXPECT_EQ(buildCopies(), Status::ok);
  EXPECT_EQ(constructions().size(), 1u);
  EXPECT_TRUE(run.log().empty());
}

}  // namespace
}  // namespace qorbb::test
