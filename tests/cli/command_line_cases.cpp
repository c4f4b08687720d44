// The qorbb command as a person runs it: jobs, exit status, wrong command lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "job_runner.h"
#include "events/event_catalogue.h"
#include "support/json_schema.h"
#include "support/test_support.h"

namespace qorbb::test {
namespace {

// Runs the qorbb command in the current folder with the arguments.
Ran runQorbb(const std::vector<std::string>& args) { return runProgram(QORBB_CLI, args); }

// The parts of a job file that differ between tests. Tests fill it by position, as in
// {"good_log.xml", "_good"}, so the order of the members matters and the defaulted ones must stay
// last.
struct Job {
  std::string log;
  std::string suffix;  // variants get suffix_000 ... suffix_270, material files suffix
  std::string zones = "zones.xml";
  std::string settings = "settings.xml";
  std::string version = "2";
};

// Rotation is always on, so a job asks for four variants: the suffix "_good" gives ext "_good" and
// ext090 "_good_090". The values go into the XML without escaping and must not hold quotes, "<" or
// "&".
std::string jobXml(const Job& job) {
  const std::string& s = job.suffix;
  return "<butdata><version value=\"" + job.version +
         "\"/><rotate_building value=\"true\"/><climatezone value=\"zone5\"/>"
         "<input zutfile=\"" + job.zones + "\" settings=\"" + job.settings +
         "\"/><results log=\"" + job.log + "\" ext=\"" + s + "\" ext000=\"" + s +
         "_000\" ext090=\"" + s + "_090\" ext180=\"" + s + "_180\" ext270=\"" + s +
         "_270\"/></butdata>";
}

// A copy of the example office, with more job files beside its own.
class Office : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so files one test adds or changes in the office are
  // not seen by another.
  void SetUp() override { copyFolder(examplePath("office"), dir()); }
  // The office lies one level below the temporary folder, so that tests can start the command from
  // the parent and notice files written outside the office.
  fs::path dir() const { return tmp_ / "office"; }
  void addJob(const std::string& name, const Job& job) { writeFile(dir() / name, jobXml(job)); }
  // The settings file with another version, which the run warns about.
  void addOtherSettings(const std::string& name) {
    std::string settings = readFile(dir() / "settings.xml");
    const std::string version = "<version value=\"2\"/>";
    size_t at = settings.find(version);
    // A failed ASSERT leaves this helper only; the calling test goes on without the settings file.
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, version.size(), "<version value=\"3\"/>");
    writeFile(dir() / name, settings);
  }

  TempDir tmp_;
};

TEST_F(Office, RunsTheExampleAndLeavesEveryVariant) {
  ScopedCwd cwd(tmp_.path());
  Ran ran = runQorbb({"run", "-C", "office", "job.xml"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "job.xml: done (result 0), 0 errors, 0 warnings\n");
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(logCodes(dir() / "baseline_log.xml"), std::vector<int>{});
  // Four angles times four names make 16 files, such as office_upper_baseline_090.xml.
  for (std::string angle : {"000", "090", "180", "270"})
    for (std::string name : {"zones", "office_ground", "office_upper", "storage"})
      EXPECT_TRUE(fs::exists(dir() / (name + "_baseline_" + angle + ".xml"))) << name << angle;
}

// Three jobs at once in one folder: each writes its own files and log, and
// its output is printed whole, in job order. The failing job's log holds a
// warning before its error; the error is printed first.
TEST_F(Office, ThreeJobsAtOnceKeepTheirOwnResultsAndLogs) {
  addJob("good.xml", {"good_log.xml", "_good"});
  // Two faults on purpose: the missing zone file gives error 1007 and version "1" gives warning
  // 2009.
  addJob("bad.xml", {"bad_log.xml", "_bad", "missing_zones.xml", "settings.xml", "1"});
  // The folder has to exist before the run; a log in a folder that does not exist cannot be
  // written, as ExitStatusIsTheWorstResult shows.
  fs::create_directories(dir() / "logs");
  addOtherSettings("settings_v3.xml");
  addJob("other.xml", {"logs/other_log.xml", "_other", "zones.xml", "settings_v3.xml"});

  ScopedCwd cwd(tmp_.path());
  Ran ran = runQorbb({"run", "good.xml", "bad.xml", "other.xml", "-j", "3", "-C", "office"});
  // One failing job among three sets the status, though the other two are done.
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_EQ(ran.out,
            "good.xml: done (result 0), 0 errors, 0 warnings\n"
            "bad.xml: failed (result 1), 1 error, 1 warning\n"
            "error 1007: zone file missing_zones.xml is missing or not well-formed XML\n"
            "warning 2009: the job file's \"version\" is not \"2\"; reading goes on\n"
            "other.xml: done (result 0), 0 errors, 1 warning\n"
            "warning 2010: the settings file's \"version\" is not \"2\"; reading goes on\n");
  EXPECT_EQ(ran.err, "");

  EXPECT_EQ(logCodes(dir() / "good_log.xml"), std::vector<int>{});
  EXPECT_EQ(logCodes(dir() / "bad_log.xml"), (std::vector<int>{2009, 1007}));
  EXPECT_EQ(logCodes(dir() / "logs/other_log.xml"), std::vector<int>{2010});
  // Zone files carry suffix and angle, while the material file carries the suffix alone, since the
  // variants share it.
  for (std::string suffix : {"_good", "_other"}) {
    EXPECT_TRUE(fs::exists(dir() / ("zones" + suffix + "_270.xml"))) << suffix;
    EXPECT_TRUE(fs::exists(dir() / ("materials_office" + suffix + ".xml"))) << suffix;
  }
  // The failed job must leave no zone file behind.
  EXPECT_FALSE(fs::exists(dir() / "zones_bad_000.xml"));
}

// Without -C a job runs in its own file's folder, however it is named from
// here, and nothing lands in the folder the command was started in; with -C
// every job runs in DIR, where the paths in the job files are read.
TEST_F(Office, AJobRunsInItsOwnFolderWithoutDashC) {
  addJob("other.xml", {"other_log.xml", "_other"});
  const std::string absolute = (dir() / "other.xml").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::vector<std::string> logs;  // written, in the office folder
  };
  // The JSON row expects the log as "office/baseline_log.xml", a path from where the command was
  // started, although the job file names it relative to its own folder. The absent job likewise
  // keeps its name as given on the command line.
  const Case cases[] = {
      {{"office/job.xml"}, 0, "office/job.xml: done (result 0), 0 errors, 0 warnings\n", {"baseline_log.xml"}},
      {{"./office/other.xml"}, 0, "./office/other.xml: done (result 0), 0 errors, 0 warnings\n", {"other_log.xml"}},
      {{absolute}, 0, absolute + ": done (result 0), 0 errors, 0 warnings\n", {"other_log.xml"}},
      {{"-j", "2", "office/job.xml", "office/other.xml"},
       0,
       "office/job.xml: done (result 0), 0 errors, 0 warnings\n"
       "office/other.xml: done (result 0), 0 errors, 0 warnings\n",
       {"baseline_log.xml", "other_log.xml"}},
      {{"--json", "office/job.xml"},
       0,
       "{\"job\":\"office/job.xml\",\"result\":0,\"log\":\"office/baseline_log.xml\",\"problem\":null,"
       "\"events\":[]}\n",
       {"baseline_log.xml"}},
      {{"office/absent.xml"}, 2,
       "office/absent.xml: no log written (result 2): job file office/absent.xml is missing or not well-formed XML\n",
       {}},
  };
  ScopedCwd cwd(tmp_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // Logs of the row before are removed, so that a log found below comes from this run. Removing
    // a file that does not exist is no error for fs::remove.
    for (const char* log : {"baseline_log.xml", "other_log.xml"}) fs::remove(dir() / log);
    std::vector<std::string> args = {"run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ran ran = runQorbb(args);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    EXPECT_EQ(ran.out, c.out);
    EXPECT_EQ(ran.err, "");
    for (const std::string& log : c.logs) EXPECT_EQ(logCodes(dir() / log), std::vector<int>{}) << log;
    // After each run the office folder must still be the sole entry of the working folder.
    for (const auto& entry : fs::directory_iterator(tmp_.path()))
      EXPECT_EQ(entry.path().filename(), "office") << "a run left a file in the working folder";
  }
  // With -C the job's paths are read from DIR, as the library reads them.
  Ran ran = runQorbb({"run", "-C", ".", "office/job.xml"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.out.find("settings file settings.xml is missing"), std::string::npos) << ran.out;
}

TEST_F(Office, ExitStatusIsTheWorstResult) {
  addJob("good.xml", {"good_log.xml", "_good"});
  addJob("bad.xml", {"bad_log.xml", "_bad", "missing_zones.xml"});
  // no_such_folder is never created, so the log cannot be written and the result is 2.
  addJob("nolog.xml", {"no_such_folder/log.xml", "_nolog"});
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string lastLine;
  };
  // The status is the highest result of all jobs, while the last line belongs to the last job
  // given. In the last row these differ: status 2 comes from nolog.xml, yet the output ends with
  // good.xml being done.
  const Case cases[] = {
      {{"good.xml"}, 0, "good.xml: done (result 0), 0 errors, 0 warnings"},
      {{"bad.xml"}, 1, "error 1007: zone file missing_zones.xml is missing or not well-formed XML"},
      {{"nolog.xml"}, 2,
       "nolog.xml: no log written (result 2): log file no_such_folder/log.xml cannot be written"},
      {{"absent.xml"}, 2,
       "absent.xml: no log written (result 2): job file absent.xml is missing or not well-formed XML"},
      {{"good.xml", "bad.xml"}, 1,
       "error 1007: zone file missing_zones.xml is missing or not well-formed XML"},
      {{"-j", "2", "nolog.xml", "bad.xml", "good.xml"}, 2,
       "good.xml: done (result 0), 0 errors, 0 warnings"},
  };
  ScopedCwd cwd(dir());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = {"run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ran ran = runQorbb(args);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    // Stops the test before size() - 1 would wrap around on empty output.
    ASSERT_FALSE(ran.out.empty());
    std::string last = ran.out.substr(0, ran.out.size() - 1);
    // The final newline is already cut off, so this takes what follows the last one left. With a
    // single line rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    last = last.substr(last.rfind('\n') + 1);
    EXPECT_EQ(last, c.lastLine);
  }
}

// A user who does not trust a job file: --no-core loads no library it names,
// --confine refuses outputs outside its folder; for every job given.
TEST_F(Office, NoCoreAndConfineLimitWhatAJobMayDo) {
  std::string job = readFile(dir() / "job.xml");
  // The 29 is the length of the text searched for, as 23 is in the next replacement. Should the
  // example job no longer hold the text, find gives npos and replace throws std::out_of_range,
  // which fails the test.
  job.replace(job.find("<call_qorcore value=\"false\"/>"), 29, "<call_qorcore value=\"true\"/>");
  job.replace(job.find("settings=\"settings.xml\""), 23, "settings=\"settings.xml\" corepath=\"no_such_core.so\"");
  // Its own log and files: run beside job.xml at once, it must not read or
  // write that job's.
  for (size_t at; (at = job.find("baseline")) != std::string::npos;) job.replace(at, 8, "core");
  writeFile(dir() / "core.xml", job);
  addJob("outside.xml", {"../outside_log.xml", "_outside"});
  addJob("good.xml", {"good_log.xml", "_good"});
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string lastLine;
  };
  // A refused core is a warning and leaves the status at 0: the files are still written, without
  // simulation. A log outside the folder is refused outright, so that job ends with 2.
  const Case cases[] = {
      {{"--no-core", "core.xml"}, 0,
       "warning 2040: simulation core no_such_core.so is not loaded: cores are refused (QORBB_NO_CORE); no "
       "simulation, no averaging"},
      {{"--no-core", "-j", "2", "good.xml", "core.xml"}, 0,
       "warning 2040: simulation core no_such_core.so is not loaded: cores are refused (QORBB_NO_CORE); no "
       "simulation, no averaging"},
      {{"--confine", "outside.xml"}, 2,
       "outside.xml: no log written (result 2): log file ../outside_log.xml cannot be written"},
  };
  ScopedCwd cwd(dir());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = {"run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ran ran = runQorbb(args);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    ASSERT_FALSE(ran.out.empty());
    std::string last = ran.out.substr(0, ran.out.size() - 1);
    EXPECT_EQ(last.substr(last.rfind('\n') + 1), c.lastLine);
  }
  // The parent of the office is the temporary folder, which is where "../outside_log.xml" would
  // have landed.
  EXPECT_FALSE(fs::exists(dir().parent_path() / "outside_log.xml"));
}

// A job whose process ends before its outcome (a core that calls exit(0), as
// a Fortran STOP does, or one that crashes) ended abnormally: result 2, in
// words and in JSON, one job alone or among others.
TEST_F(Office, AJobThatEndsWithoutItsOutcomeEndedAbnormally) {
  const std::string job = readFile(dir() / "job.xml");
  // Writes exits.xml and crashes.xml, copies of the example job that differ in the core they load
  // and the log they name. The core paths come from macros set by the build.
  for (const auto& [name, core] : {std::pair{"exits", QORBB_TEST_CORE_EXITS}, {"crashes", QORBB_TEST_CORE_CRASHES}}) {
    std::string text = job;
    text.replace(text.find("<call_qorcore value=\"false\"/>"), 29, "<call_qorcore value=\"true\"/>");
    text.replace(text.find("settings=\"settings.xml\""), 23, std::string("settings=\"settings.xml\" corepath=\"") + core + "\"");
    // The 16 is the length of "baseline_log.xml". Just the first occurrence is replaced, which
    // gives exits_log.xml or crashes_log.xml.
    text.replace(text.find("baseline_log.xml"), 16, std::string(name) + "_log.xml");
    writeFile(dir() / (std::string(name) + ".xml"), text);
  }
  addJob("good.xml", {"good_log.xml", "_good"});
  struct Case {
    std::vector<std::string> args;
    // Tests the opening words of the message; what follows the colon, the way the process ended,
    // is left open.
    std::string said;  // in the last line
  };
  // In the rows with two jobs the one that ends abnormally comes last, so that its line is the
  // last of the output. In JSON its log is null, because no outcome told of one.
  const Case cases[] = {
      {{"exits.xml"}, "exits.xml: ended abnormally (result 2): "},
      {{"crashes.xml"}, "crashes.xml: ended abnormally (result 2): "},
      {{"-j", "2", "good.xml", "exits.xml"}, "exits.xml: ended abnormally (result 2): "},
      {{"--json", "exits.xml"}, "\"result\":2,\"log\":null,\"problem\":\"ended abnormally: "},
      {{"--json", "good.xml", "crashes.xml"}, "\"result\":2,\"log\":null,\"problem\":\"ended abnormally: "},
  };
  ScopedCwd cwd(dir());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = {"run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ran ran = runQorbb(args);
    EXPECT_EQ(ran.status, 2) << ran.err;
    ASSERT_FALSE(ran.out.empty());
    std::string last = ran.out.substr(0, ran.out.size() - 1);
    // Searches within the line instead of comparing it, since a JSON line begins with the job's
    // name and the text goes on after the colon.
    EXPECT_NE(last.substr(last.rfind('\n') + 1).find(c.said), std::string::npos) << ran.out;
  }
}

// For pipelines: one JSON object per job and line, in job order, whether the
// jobs ran in this process or in processes of their own.
TEST_F(Office, JsonLinesForPipelines) {
  addJob("good.xml", {"good_log.xml", "_good"});
  addJob("bad.xml", {"bad_log.xml", "_bad", "missing_zones.xml", "settings.xml", "1"});
  struct Expected {
    std::string job;
    int result;
    // Held as a JSON value so that it can be either a path or null; nullptr turns into JSON null
    // for the absent job.
    nlohmann::json log;
    std::vector<int> codes;  // in the order logged
  };
  const Expected good{"good.xml", 0, "good_log.xml", {}};
  const Expected bad{"bad.xml", 1, "bad_log.xml", {2009, 1007}};
  const Expected absent{"absent.xml", 2, nullptr, {}};
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<Expected> lines;
  };
  // The last row mixes options and job files and puts the absent job in the middle: the lines must
  // still follow the order of the command line, whichever job ends first.
  const Case cases[] = {
      {{"--json", "good.xml"}, 0, {good}},
      {{"--json", "good.xml", "bad.xml"}, 1, {good, bad}},
      {{"bad.xml", "-j", "3", "absent.xml", "good.xml", "--json"}, 2, {bad, absent, good}},
  };
  ScopedCwd cwd(dir());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = {"run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ran ran = runQorbb(args);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    EXPECT_EQ(ran.err, "");
    // The schema check reads a file, so the output is saved first.
    writeFile(dir() / "lines.jsonl", ran.out);
    expectMatchesSchema("run-line.schema.json", dir() / "lines.jsonl", true);

    std::vector<nlohmann::json> lines;
    std::istringstream in(ran.out);
    // A line that is no valid JSON makes parse throw, which fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // This has to be an ASSERT: the loop below indexes c.lines with positions of lines.
    ASSERT_EQ(lines.size(), c.lines.size()) << ran.out;
    for (size_t i = 0; i < lines.size(); ++i) {
      const Expected& e = c.lines[i];
      SCOPED_TRACE(e.job);
      EXPECT_EQ(lines[i]["job"], e.job);
      EXPECT_EQ(lines[i]["result"], e.result);
      EXPECT_EQ(lines[i]["log"], e.log);
      // A problem is told exactly when the result is 2. A job that failed with 1 has its errors
      // among the events instead.
      EXPECT_EQ(lines[i]["problem"].is_null(), e.result != 2);
      std::vector<int> codes;
      for (const auto& event : lines[i]["events"]) codes.push_back(event["code"]);
      EXPECT_EQ(codes, e.codes);
    }
  }
  // The error of the failing job in full.
  Ran ran = runQorbb({"run", "--json", "bad.xml"});
  // Index 1 is the error, because JSON keeps the order of the log, where warning 2009 comes first.
  // The plain text output would print the error first.
  nlohmann::json error = nlohmann::json::parse(ran.out)["events"][1];
  EXPECT_EQ(error["name"], "zoneFileUnreadable");
  EXPECT_EQ(error["severity"], "error");
  EXPECT_EQ(error["arguments"], nlohmann::json::array({"missing_zones.xml"}));
  EXPECT_EQ(error["text"], "zone file missing_zones.xml is missing or not well-formed XML");
}

// A command line that cannot be understood ends with 64, apart from the run results 0 to 2, and
// says why on stderr alone, so that a pipeline reading stdout gets nothing.
TEST(CommandLine, WrongCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // part of what stderr says
  };
  const Case cases[] = {
      {{}, "say what to do"},
      {{"frob"}, "frob"},
      {{"run"}, "job-files is required"},
      {{"run", "-j", "0", "job.xml"}, "--jobs"},
      {{"run", "-j", "many", "job.xml"}, "many"},
      {{"run", "--fast", "job.xml"}, "--fast"},
      {{"run", "-C", "/no/such/folder", "job.xml"}, "cannot change to folder /no/such/folder"},
      {{"explain"}, "code is required"},
      {{"explain", "abc"}, "abc"},
      {{"explain", "9999"}, "9999 is not an event code of qorbb (the codes are 2 to 3, 1000 to "},
      {{"explain", "1065", "1066"}, "1066"},
  };
  TempDir tmp;
  // The runs start in an empty folder, which lets the check after the loop show that none of them
  // left a file.
  ScopedCwd cwd(tmp.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Ran ran = runQorbb(c.args);
    EXPECT_EQ(ran.status, 64);
    EXPECT_EQ(ran.out, "");
    EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
  }
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "a wrong command line wrote something";
}

// The codes that a refused code is told are exactly the catalogue's: a gap
// between two codes is no range that holds it.
TEST(CommandLine, ExplainOfAnUnknownCodeListsTheCatalogueCodes) {
  // Code 1 lies just below the first code of the catalogue, so it is refused and the message lists
  // the codes there are.
  Ran ran = runQorbb({"explain", "1"});
  EXPECT_EQ(ran.status, 64);
  const std::string opening = "(the codes are ";
  const size_t from = ran.err.find(opening);
  ASSERT_NE(from, std::string::npos) << ran.err;
  std::string list = ran.err.substr(from + opening.size());
  list = list.substr(0, list.find(')'));
  std::set<int> listed;
  std::istringstream in(list);
  for (std::string part; std::getline(in, part, ',');) {
    // The last two ranges may be joined by " and " instead of a comma. Given "2 to 3, 1000 to 1005
    // and 1010", the comma split leaves " 1000 to 1005 and 1010"; turning the 5 characters of "
    // and " into a comma lets the inner loop read "1000 to 1005" and "1010" separately.
    if (const size_t at = part.find(" and "); at != std::string::npos) part.replace(at, 5, ",");
    std::istringstream pieces(part);
    for (std::string range; std::getline(pieces, range, ',');) {
      int first = 0, last = 0;
      std::string to;
      std::istringstream words(range);
      words >> first;
      // A range such as "1000 to 1005" yields all three values. For a single code like "1010"
      // reading the word fails, and the code counts as a range of one.
      if (words >> to >> last) {
        EXPECT_EQ(to, "to") << range;
        EXPECT_LT(first, last) << range;
      } else {
        last = first;
      }
      for (int code = first; code <= last; ++code) listed.insert(code);
    }
  }
  // Comparing sets ignores the order of the catalogue. A code missing from the list fails the
  // test, and so does a range that spans a gap.
  std::set<int> catalogue;
  for (const EventInfo& e : eventCatalogue()) catalogue.insert(e.code);
  EXPECT_EQ(listed, catalogue) << list;
}

TEST(CommandLine, HelpVersionAndExplain) {
  Ran version = runQorbb({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "qorbb 4.6.17\n");

  Ran help = runQorbb({"--help"});
  EXPECT_EQ(help.status, 0);
  for (std::string word : {"run", "explain", "Exit status"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  // Each command's help names its options and its own exit status.
  struct Help {
    std::string command;
    std::vector<std::string> words;
  };
  const Help helps[] = {
      {"run", {"-C,--directory", "-j,--jobs", "JOB.xml", "Exit status: the worst run result"}},
      {"explain", {"CODE", "Exit status: 0; 64 for a code"}},
      {"report", {"--units si|ip:{si,ip}", "--json FILE", "Exit status: 0 when everything asked for was written"}},
      {"import", {"--climate-zone", "--edition", "65 when the file is not gbXML"}},
  };
  for (const Help& h : helps) {
    SCOPED_TRACE(h.command);
    Ran sub = runQorbb({h.command, "--help"});
    EXPECT_EQ(sub.status, 0);
    for (const std::string& word : h.words) EXPECT_NE(sub.out.find(word), std::string::npos) << word << sub.out;
    // The phrase belongs to the exit status of run; finding it elsewhere would mean that another
    // command shows run's text.
    if (h.command != "run") EXPECT_EQ(sub.out.find("run result"), std::string::npos) << sub.out;
  }

  // A PDF only where the command can print one.
  const bool offersPdf = runQorbb({"report", "--help"}).out.find("--pdf") != std::string::npos;
#ifdef _WIN32
  EXPECT_FALSE(offersPdf);
#else
  EXPECT_TRUE(offersPdf);
#endif

  Ran explain = runQorbb({"explain", "1065"});
  EXPECT_EQ(explain.status, 0);
  // Explaining a code has no event at hand, so placeholders such as <data1> stand where a log
  // would show the arguments.
  EXPECT_EQ(explain.out.substr(0, explain.out.find('\n')),
            "error 1065: building part \"<data2>\" of geometry <data1> names no construction of "
            "its material file");
  EXPECT_NE(explain.out.find("Arguments: data1: the geometry file path, data2: the part name"),
            std::string::npos);
  EXPECT_NE(explain.out.find("Reported by: the geometry file reader"), std::string::npos);
  EXPECT_NE(explain.out.find("Meaning: "), std::string::npos);
}

// Calls the ordering function directly, without starting the command. The events are split by
// severity, not sorted by number: 2 counts as an error and stays between 1007 and 1065 as logged,
// and the warnings 2009 and 2013 follow in their own log order.
TEST(CommandLine, ErrorsComeBeforeWarningsInLogOrder) {
  std::vector<LogEvent> logged = {
      {2009, {"2"}}, {1007, {"z.xml"}}, {2013, {"m.xml", "5"}}, {2, {}}, {1065, {"g.xml", "W"}}};
  std::vector<int> codes;
  for (const LogEvent& e : cli::errorsFirst(logged)) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<int>{1007, 2, 1065, 2009, 2013}));
}

}  // namespace
}  // namespace qorbb::test
