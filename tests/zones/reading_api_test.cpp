// Reading a whole proposed model through QORBB_run: a model of three blocks
// (one semiheated, borders between them, one existing part, a material file
// shared by two blocks and one of its own), and the faults of its files.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <functional>

#include "support/test_support.h"

namespace qorbb::test {
namespace {

// Replaces the one occurrence of from in the file by to.
void edit(const std::string& file, const std::string& from, const std::string& to) {
  std::string text = readFile(file);
  std::string::size_type at = text.find(from);
  // Both checks keep an edit from silently missing its place or hitting the wrong one when the
  // fixture changes. A failed check leaves edit() but not the test that called it.
  ASSERT_NE(at, std::string::npos) << from << " not in " << file;
  ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from << " twice in " << file;
  writeFile(file, text.replace(at, from.size(), to));
}

bool anyBaselineFile() {
  for (const auto& entry : fs::directory_iterator(".")) {
    // The stem is the name without its extension, so upper_b.xml counts and log.xml does not.
    // Subfolders are not searched.
    if (entry.path().stem().string().ends_with("_b")) return true;
  }
  return false;
}

// Each test works in its own copy of the fixture, so edits don't reach the source files.
class ModelRun : public ::testing::Test {
 protected:
  // prepare() fills the folder while cwd_ is being initialised, so the files are in place before
  // the working directory changes.
  ModelRun() : cwd_(prepare(dir_)) {}
  static const fs::path& prepare(const TempDir& dir) {
    copyFolder(fixturePath("reading"), dir.path());
    fs::copy_file(examplePath("office/settings.xml"), dir / "settings.xml");
    return dir.path();
  }
  // Must stay before cwd_, whose initialiser uses it.
  TempDir dir_;
  ScopedCwd cwd_;
};

// These three warnings come from the unchanged model, in this order. The tests build their
// expected logs from them, so a change in the fixture's warnings is made here.
const LogEvent upperOccupancy{2004, {"upper.xml"}};
const LogEvent hallVersion{2013, {"materials_hall.xml", "5"}};
const LogEvent hallGlassRoof{1064, {"hall.xml", "hall_glass_roof", "roof"}};

// The run is checked through its log and then by searching the written files for text. The
// searches depend on the exact spelling and attribute order of the output.
TEST_F(ModelRun, ReadsEveryBlockWithItsWarningsInOrder) {
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  EXPECT_EQ(readLog("log.xml"), (std::vector<LogEvent>{upperOccupancy, hallVersion, hallGlassRoof}));

  // "Nonresidential" reads as nonresidential; the existing part keeps its name.
  std::string upper = readFile("upper_b.xml");
  EXPECT_NE(upper.find("name=\"walls_steel_framed_nr\""), std::string::npos);
  std::string ground = readFile("ground_b.xml");
  EXPECT_NE(ground.find("<building_part name=\"old_wall\" area=\"15\" orientation=\"west\" ashraeexisting=\"true\"/>"),
            std::string::npos);
  // Skylights 3 over roofs 500: the ratio selects the rows up to 2 percent.
  EXPECT_NE(upper.find("name=\"office_skylight_scg02_nr\""), std::string::npos);

  // Borders next to the semiheated hall are built as semiheated fenestration
  // of the class the first block's construction gives; the other border and
  // the existing one stay.
  std::string zones = readFile("zones_b.xml");
  for (const char* border : {"building_part_name=\"slab_between\"", "building_part_name=\"fire_wall\"",
                             "building_part_name=\"hall_door_fme_sh\"", "building_part_name=\"hall_window_fmo_sh\""}) {
    EXPECT_NE(zones.find(border), std::string::npos) << border;
  }
  // Both blocks' material files carry the border's construction when they
  // have one of that name; each material file is written once.
  EXPECT_NE(readFile("materials_office_b.xml").find("name=\"hall_door_fme_sh\""), std::string::npos);
  std::string hall = readFile("materials_hall_b.xml");
  EXPECT_NE(hall.find("name=\"hall_door_fme_sh\""), std::string::npos);
  EXPECT_NE(hall.find("name=\"hall_window_fmo_sh\""), std::string::npos);
}

// W12 stands twice in upper.xml and once in hall.xml, and the log has one event for each file:
// repeats are dropped within a geometry file, not across files. Reading goes on after the first
// failure, so the faults of both files are in one log.
TEST_F(ModelRun, FailingPartsAreReportedOnceAndNothingIsWritten) {
  // The new parts go in front of an existing one, whose opening text is repeated at the end of the
  // replacement to keep it.
  edit("upper.xml", "<building_part name=\"office_roof\"",
       "<building_part name=\"W12\" area=\"1\" orientation=\"north\"/>"
       "<building_part name=\"office_window\" area=\"2\" orientation=\"bw_0_to_1m\"/>"
       "<building_part name=\"W12\" area=\"1\" orientation=\"south\"/>"
       "<building_part name=\"office_roof\"");
  edit("hall.xml", "<building_part name=\"hall_roof\"",
       "<building_part name=\"W12\" area=\"1\" orientation=\"north\"/><building_part name=\"hall_roof\"");
  EXPECT_EQ(QORBB_run("job.xml"), QORBB_FAILED);
  EXPECT_EQ(readLog("log.xml"), (std::vector<LogEvent>{upperOccupancy,
                                                          {1065, {"upper.xml", "W12"}},
                                                          {1066, {"upper.xml", "office_window"}},
                                                          hallVersion,
                                                          hallGlassRoof,
                                                          {1065, {"hall.xml", "W12"}}}));
  EXPECT_FALSE(anyBaselineFile());
}

TEST_F(ModelRun, BadFilesGetTheirEventsAndNoCrash) {
  // Each entry gives the whole expected log, warnings included, which also shows how far the
  // reading gets. After a bad hall.xml the hall's material warning is missing, while a bad zone
  // file leaves a single event. The missing shared material file is reported twice, once for each
  // block that uses it.
  struct Case {
    const char* name;
    // Called with the case's own copy as working directory, so the relative file names inside
    // reach that copy.
    std::function<void()> change;
    std::vector<LogEvent> events;
  } cases[] = {
      {"geometry missing", [] { edit("zones.xml", "input=\"hall.xml\"", "input=\"absent.xml\""); },
       {upperOccupancy, {1051, {"absent.xml"}}}},
      {"geometry not XML", [] { writeFile("hall.xml", "vutdata"); }, {upperOccupancy, {1051, {"hall.xml"}}}},
      {"geometry empty", [] { writeFile("hall.xml", ""); }, {upperOccupancy, {1051, {"hall.xml"}}}},
      {"geometry with another root",
       [] {
         // Both tags are changed so that the file stays well-formed and the root's name is the one
         // thing wrong with it.
         edit("hall.xml", "<vutdata>", "<zutdata>");
         edit("hall.xml", "</vutdata>", "</zutdata>");
       },
       {upperOccupancy, {2004, {"hall.xml"}}, {1052, {"hall.xml"}}}},
      {"material missing", [] { edit("hall.xml", "parts=\"materials_hall.xml\"", "parts=\"absent.xml\""); },
       {upperOccupancy, {1053, {"absent.xml"}}}},
      {"material not XML", [] { writeFile("materials_hall.xml", "<mutdata><materials>"); },
       {upperOccupancy, {1053, {"materials_hall.xml"}}}},
      {"material with another root",
       [] {
         // Again well-formed with a foreign root. Here the version warning still comes, and then
         // the hall's parts are reported as not found, one event for each.
         edit("materials_hall.xml", "<mutdata>", "<vutdata>");
         edit("materials_hall.xml", "</mutdata>", "</vutdata>");
       },
       {upperOccupancy,
        hallVersion,
        {1065, {"hall.xml", "hall_wall"}},
        {1065, {"hall.xml", "hall_glass_roof"}},
        {1065, {"hall.xml", "hall_roof"}}}},
      {"shared material missing",
       [] { fs::remove("materials_office.xml"); },
       {{1053, {"materials_office.xml"}}, {2004, {"upper.xml"}}, {1053, {"materials_office.xml"}}, hallVersion,
        hallGlassRoof}},
      {"border naming an unknown block",
       [] { edit("zones.xml", "block_a=\"hall\" block_b=\"upper\"", "block_a=\"hall\" block_b=\"storage\""); },
       {upperOccupancy, hallVersion, hallGlassRoof, {1012, {"storage"}}}},
      {"zone file not XML", [] { writeFile("zones.xml", "<zutdata>"); }, {{1007, {"zones.xml"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The current folder is the fixture's copy again at this point, because the ScopedCwd of the
    // previous case has ended. Each case thus starts from unchanged files.
    copyFolder(fs::current_path(), dir.path());
    // Declared after dir and so destroyed before it.
    ScopedCwd cwd(dir.path());
    c.change();
    EXPECT_EQ(QORBB_run("job.xml"), QORBB_FAILED);
    EXPECT_EQ(readLog("log.xml"), c.events);
    EXPECT_FALSE(anyBaselineFile());
  }
}

// The texts cover more than non-finite values: 1e308 and 0x1p70 are finite but huge, 1e400 is
// beyond the range of a double, and "abc" and the empty text hold no number. The run must succeed
// with each of them.
TEST_F(ModelRun, NumbersThatDoNotReadAsFiniteChangeNoEvent) {
  for (const char* number : {"nan", "inf", "-inf", "1e308", "-1e300", "1e400", "0x1p70", "abc", ""}) {
    SCOPED_TRACE(number);
    TempDir dir;
    copyFolder(fs::current_path(), dir.path());
    ScopedCwd cwd(dir.path());
    std::string n = number;
    // The first part gets a rotate attribute it did not have, and the second a tilt. The roof in
    // upper.xml keeps its tilt of 90, so there the area and the level alone vary.
    edit("ground.xml", "area=\"20\" orientation=\"south\" lowest_level=\"1\" highest_level=\"2.5\"",
         "area=\"" + n + "\" orientation=\"south\" rotate=\"" + n + "\" lowest_level=\"" + n +
             "\" highest_level=\"" + n + "\"");
    edit("ground.xml", "area=\"80\" orientation=\"north\" rotate=\"-30\"",
         "area=\"" + n + "\" orientation=\"north\" rotate=\"" + n + "\" tilt=\"" + n + "\"");
    edit("upper.xml", "area=\"200\" orientation=\"roof\" tilt=\"90\" highest_level=\"6\"",
         "area=\"" + n + "\" orientation=\"roof\" tilt=\"90\" highest_level=\"" + n + "\"");
    EXPECT_EQ(QORBB_run("job.xml"), QORBB_OK);
    // The same warnings as for the unchanged model: the odd numbers add no event and remove none.
    // What the written files hold for them is not checked.
    EXPECT_EQ(readLog("log.xml"), (std::vector<LogEvent>{upperOccupancy, hallVersion, hallGlassRoof}));
    EXPECT_TRUE(fs::exists("ground_b.xml"));
  }
}

}  // namespace
}  // namespace qorbb::test
