// The job file as a host's run sees it: its events in the log, the result,
// and which files the run writes.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <functional>
#include <map>

#include "support/test_support.h"

namespace qorbb::test {
namespace {

// Works in one pass, so the ampersand that a replacement brings in is not escaped again. An
// apostrophe or a greater-than sign passes through, since both are legal in the double-quoted
// attributes that Job::text writes.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

// A job file for the example office: every setting present, rotation on.
// Cases erase or change entries before the file is written.
struct Job {
  // The map writes its elements in key order, so call_qorcore comes first and version last,
  // whatever the order here. Erasing a key drops the element, while setting it to "" keeps the
  // element with an empty value.
  std::map<std::string, std::string> switches = {
      {"version", "2"}, {"rotate_building", "true"}, {"call_qorcore", "false"}, {"climatezone", "zone5"}};
  // False leaves the whole element out, which is not the same as an empty map: that would still
  // write the element, without attributes.
  bool hasInput = true;
  // The paths are relative and depend on the fixture's working folder. There is no corepath here,
  // which a run accepts as long as call_qorcore is not "true".
  std::map<std::string, std::string> input = {{"zutfile", "zones.xml"}, {"settings", "settings.xml"}};
  bool hasResults = true;
  // With rotation on, geometry and zone files take the four numbered suffixes, but ext is still
  // required: the materials files use it, as in materials_office_b.xml.
  std::map<std::string, std::string> results = {{"log", "log.xml"},         {"ext", "_b"},
                                                {"ext000", "_b000"},        {"ext090", "_b090"},
                                                {"ext180", "_b180"},        {"ext270", "_b270"}};

  std::string text() const {
    std::string xml = "<?xml version=\"1.0\"?>\n<butdata>\n";
    for (const auto& [element, value] : switches) xml += "<" + element + " value=\"" + escaped(value) + "\"/>\n";
    auto attributes = [](const std::map<std::string, std::string>& map) {
      std::string a;
      for (const auto& [name, value] : map) a += " " + name + "=\"" + escaped(value) + "\"";
      return a;
    };
    if (hasInput) xml += "<input" + attributes(input) + "/>\n";
    if (hasResults) xml += "<results" + attributes(results) + "/>\n";
    return xml + "</butdata>\n";
  }
};

// The example office in a scratch folder that is the working folder.
class JobRun : public ::testing::Test {
 protected:
  // dir_ must stay declared before cwd_: members are initialised in declaration order, so the
  // folder exists when prepare fills it, and they are destroyed in reverse, so cwd_ ends before
  // the folder does.
  JobRun() : cwd_(prepare(dir_)) {}
  static const fs::path& prepare(const TempDir& dir) {
    copyFolder(examplePath("office"), dir.path());
    // The example's own job file goes, so that a run can only read one that a test wrote.
    fs::remove(dir.path() / "job.xml");
    return dir.path();
  }
  // Overwrites job.xml and leaves it in place, so a test can repeat the same run by calling
  // QORBB_run directly.
  int run(const Job& job) {
    writeFile("job.xml", job.text());
    return QORBB_run("job.xml");
  }
  TempDir dir_;
  ScopedCwd cwd_;
};

// Events are compared as a whole list, so an extra, missing or reordered event fails the case.
// Missing settings give 1001 and then 1008 with an empty path, while a missing zutfile gives 1003
// alone.
TEST_F(JobRun, EachMissingSettingIsReportedInStepOrder) {
  struct Case {
    const char* name;
    std::function<void(Job&)> change;
    std::vector<LogEvent> events;
    int result;
  } cases[] = {
      {"complete", [](Job&) {}, {}, QORBB_OK},
      {"no version", [](Job& j) { j.switches.erase("version"); }, {{2009, {"2"}}}, QORBB_OK},
      {"version 2.0", [](Job& j) { j.switches["version"] = "2.0"; }, {{2009, {"2"}}}, QORBB_OK},
      {"no climatezone", [](Job& j) { j.switches.erase("climatezone"); }, {{1011, {}}}, QORBB_FAILED},
      {"empty climatezone", [](Job& j) { j.switches["climatezone"] = ""; }, {{1011, {}}}, QORBB_FAILED},
      {"no input", [](Job& j) { j.hasInput = false; }, {{1002, {}}, {1008, {""}}}, QORBB_FAILED},
      {"no zutfile", [](Job& j) { j.input.erase("zutfile"); }, {{1003, {}}}, QORBB_FAILED},
      {"no settings", [](Job& j) { j.input.erase("settings"); }, {{1001, {}}, {1008, {""}}}, QORBB_FAILED},
      {"core on, no corepath", [](Job& j) { j.switches["call_qorcore"] = "true"; }, {{1018, {}}}, QORBB_FAILED},
      {"core on, empty corepath",
       [](Job& j) {
         j.switches["call_qorcore"] = "true";
         j.input["corepath"] = "";
       },
       {{1018, {}}},
       QORBB_FAILED},
      {"core True (off), no corepath", [](Job& j) { j.switches["call_qorcore"] = "True"; }, {}, QORBB_OK},
      {"no ext", [](Job& j) { j.results.erase("ext"); }, {{1006, {}}}, QORBB_FAILED},
      {"rotation on, ext090 empty", [](Job& j) { j.results["ext090"] = ""; }, {{1006, {}}}, QORBB_FAILED},
      {"rotation on, every suffix missing",
       [](Job& j) {
         // Five missing suffixes still give a single 1006 event.
         for (const char* s : {"ext", "ext000", "ext090", "ext180", "ext270"}) j.results.erase(s);
       },
       {{1006, {}}},
       QORBB_FAILED},
      {"rotation off, rotated suffixes missing",
       [](Job& j) {
         j.switches["rotate_building"] = "false";
         for (const char* s : {"ext000", "ext090", "ext180", "ext270"}) j.results.erase(s);
       },
       {},
       QORBB_OK},
      {"several missing",
       [](Job& j) {
         // The expected events follow the order of the run's checks, not of these changes: 1011,
         // 1003, 1018, 1001, 1006, and last 1008 for the settings file that could not be read.
         j.switches.erase("climatezone");
         j.input.erase("zutfile");
         j.input.erase("settings");
         j.switches["call_qorcore"] = "true";
         j.results.erase("ext");
       },
       {{1011, {}}, {1003, {}}, {1018, {}}, {1001, {}}, {1006, {}}, {1008, {""}}},
       QORBB_FAILED},
      {"zone file missing", [](Job& j) { j.input["zutfile"] = "absent.xml"; }, {{1007, {"absent.xml"}}},
       QORBB_FAILED},
      {"settings file missing", [](Job& j) { j.input["settings"] = "absent.xml"; }, {{1008, {"absent.xml"}}},
       QORBB_FAILED},
      {"zone 3 where the settings have one table for it", [](Job& j) { j.switches["climatezone"] = "zone3"; }, {},
       QORBB_OK},
      {"zone 3 where the settings tell its regimes apart",
       [](Job& j) {
         // The same zone passes with the example's settings in the case before, so 1013 depends on
         // the settings file and not on the zone name alone.
         j.switches["climatezone"] = "zone3";
         j.input["settings"] = "settings-90.1-2019-si.xml";
       },
       {{1013, {"zone3"}}},
       QORBB_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A log left by the previous case could otherwise be read as this one's.
    fs::remove("log.xml");
    Job job;
    c.change(job);
    EXPECT_EQ(run(job), c.result);
    EXPECT_EQ(readLog("log.xml"), c.events);
    // Nothing but the log is written when the reading fails.
    EXPECT_EQ(fs::exists("office_ground_b.xml") || fs::exists("office_ground_b000.xml"), c.result == QORBB_OK);
    // The check above needs these gone before the next case, or a failing run would seem to have
    // written them. Removing a file that does not exist is no error.
    for (const char* f : {"office_ground_b.xml", "office_ground_b000.xml", "materials_office_b.xml"}) fs::remove(f);
  }
}

TEST_F(JobRun, WithoutALogPathTheResultIsTwoAndNothingIsWritten) {
  struct Case {
    const char* name;
    std::function<void(Job&)> change;
  } cases[] = {
      {"no results", [](Job& j) { j.hasResults = false; }},
      {"no log", [](Job& j) { j.results.erase("log"); }},
      {"empty log", [](Job& j) { j.results["log"] = ""; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Job job;
    c.change(job);
    EXPECT_EQ(run(job), QORBB_NO_LOG);
    // Rotation is on by default in Job, so this is a name that a run which went on to write the
    // model would have used.
    EXPECT_FALSE(fs::exists("office_ground_b000.xml"));
  }

  struct Unreadable {
    const char* name;
    const char* text;  // null: no job file
  } unreadable[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"not XML", "results log=\"log.xml\""},
      {"not well-formed", "<butdata><results log=\"log.xml\" ext=\"_b\"></butdata>"},
      {"another root",
       "<job><version value=\"2\"/><climatezone value=\"zone5\"/><input zutfile=\"zones.xml\" "
       "settings=\"settings.xml\"/><results log=\"log.xml\" ext=\"_b\"/></job>"},
  };
  for (const Unreadable& u : unreadable) {
    SCOPED_TRACE(u.name);
    fs::remove("job.xml");
    // Null leaves the file missing, while "" creates an empty one; both are tested.
    if (u.text) writeFile("job.xml", u.text);
    EXPECT_EQ(QORBB_run("job.xml"), QORBB_NO_LOG);
    // Some of these texts do name log.xml, so this shows that no log path is taken from a job file
    // that is rejected.
    EXPECT_FALSE(fs::exists("log.xml"));
  }
}

// Any other value means off and is not an error: the run still succeeds and writes the unrotated
// names.
TEST_F(JobRun, OnlyTheExactTextTrueSwitchesRotationOn) {
  struct Case {
    const char* value;
    bool rotated;
  } cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"1", false}, {"", false}, {" true", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Job job;
    job.switches["rotate_building"] = c.value;
    ASSERT_EQ(run(job), QORBB_OK);
    EXPECT_EQ(fs::exists("office_upper_b000.xml"), c.rotated);
    EXPECT_EQ(fs::exists("office_upper_b270.xml"), c.rotated);
    EXPECT_EQ(fs::exists("office_upper_b.xml"), !c.rotated);
    EXPECT_TRUE(fs::exists("materials_office_b.xml"));
    // Without this, office_upper_b000.xml from the "true" case would still be there for "True" and
    // fail it.
    for (const char* f : {"office_upper_b000.xml", "office_upper_b270.xml", "office_upper_b.xml"}) fs::remove(f);
  }
}

TEST_F(JobRun, LogInAMissingFolderStillWritesTheModel) {
  Job job;
  job.results["log"] = "absent/log.xml";
  EXPECT_EQ(run(job), QORBB_NO_LOG);
  // The run does not create the log's folder.
  EXPECT_FALSE(fs::exists("absent"));
  // A sample across geometry, zone and materials files and all four rotations: QORBB_NO_LOG here
  // comes with a written model, unlike a job that names no log.
  for (const char* f : {"office_ground_b000.xml", "office_upper_b090.xml", "storage_b270.xml", "zones_b180.xml",
                        "materials_office_b.xml", "materials_storage_b.xml"}) {
    EXPECT_TRUE(fs::exists(f)) << f;
  }
}

TEST_F(JobRun, LogFileTextIsExactAndTheSameInASecondRun) {
  Job job;
  job.switches.erase("climatezone");
  // The name is escaped in the job file, decoded by the run and escaped again in the log, so both
  // the raw text and the value read back are checked.
  job.input["settings"] = "set&tings\"1\".xml";
  ASSERT_EQ(run(job), QORBB_FAILED);
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<log>\n"
      " <qorbb version=\"4.6.17\"/>\n"
      " <evn id=\"1011\"/>\n"
      " <evn id=\"1008\" data1=\"set&amp;tings&quot;1&quot;.xml\"/>\n"
      "</log>\n";
  EXPECT_EQ(readFile("log.xml"), expected);
  EXPECT_EQ(readLog("log.xml"), (std::vector<LogEvent>{{1011, {}}, {1008, {"set&tings\"1\".xml"}}}));

  // The first run's log is still there, so equal text shows that it is replaced and not appended
  // to.
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_FAILED);
  EXPECT_EQ(readFile("log.xml"), expected);
}

}  // namespace
}  // namespace qorbb::test
