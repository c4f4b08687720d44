// The simulation core as a host's run drives it: which entry points of the
// core library are called, which events a misbehaving core gives, and the
// averaged result file of the rotated variants.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

#include "support/test_run.h"
#include "support/test_support.h"
#include "support/xml_reader.h"

namespace qorbb::test {
namespace {

// A building model in a scratch folder that is the working folder, with a
// job file that switches the simulation core on. "hall" is one thermal
// block, whose geometry file names the result file; "office" has three, so
// the zone file names it.
struct Model {
  std::string folder;     // a fixture folder or an example
  std::string resultStem; // result file of the model, without ".xml"
};
const Model kHall{"results", "hall_results"};
const Model kOffice{"office", "building_results"};

class Workspace {
 public:
  explicit Workspace(const Model& model) {
    if (model.folder == "office") {
      copyFolder(examplePath("office"), dir_.path());
      fs::remove(dir_ / "job.xml");
    } else {
      copyFolder(fixturePath(model.folder), dir_.path());
      fs::copy_file(fixturePath("settings/ashrae-90.1-2007-si.xml"), dir_ / "settings.xml");
    }
    stem_ = model.resultStem;
  }

  int run(const std::string& corePath, bool rotate = true) {
    writeFile(dir_ / "job.xml",
              "<butdata>\n"
              "  <version value=\"2\"/>\n"
              "  <rotate_building value=\"" + std::string(rotate ? "true" : "false") + "\"/>\n"
              "  <call_qorcore value=\"true\"/>\n"
              "  <climatezone value=\"zone5\"/>\n"
              "  <input zutfile=\"zones.xml\" settings=\"settings.xml\" corepath=\"" + corePath + "\"/>\n"
              "  <results log=\"log.xml\" ext=\"_b\" ext000=\"_b000\" ext090=\"_b090\" ext180=\"_b180\""
              " ext270=\"_b270\"/>\n"
              "</butdata>\n");
    return QORBB_run("job.xml");
  }

  std::string result(const std::string& suffix) const { return stem_ + suffix + ".xml"; }
  std::vector<LogEvent> events() const { return readLog(dir_ / "log.xml"); }
  // The calls that a stand-in core recorded, one per line.
  std::string trace() const { return fs::exists(dir_ / "core_trace.txt") ? readFile(dir_ / "core_trace.txt") : ""; }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  ScopedCwd cwd_{dir_.path()};
  std::string stem_;
};

using Record = std::map<std::string, std::string>;

// The attributes of every "values" element of a result file, in document
// order.
std::vector<Record> readRecords(const std::string& path) {
  std::vector<Record> records;
  std::optional<XmlElement> root = readXml(path);
  if (!root) {
    ADD_FAILURE() << path << " cannot be parsed";
    return records;
  }
  for (const XmlElement* values : root->descendants("values")) records.push_back(values->attributeMap());
  return records;
}

double number(const std::string& text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(error, std::errc()) << "not a number: " << text;
  return value;
}

bool isTimeStep(const std::string& name) {
  return name == "period" || name == "month" || name == "day" || name == "hour";
}

TEST(CoreRun, RotatedVariantsAreAveragedIntoOneResultFile) {
  for (const Model& model : {kHall, kOffice}) {
    SCOPED_TRACE(model.folder);
    Workspace run(model);
    ASSERT_EQ(run.run(QORBB_SAMPLE_CORE), QORBB_OK);
    EXPECT_EQ(run.events(), std::vector<LogEvent>{});

    std::vector<std::vector<Record>> variants;
    for (const char* suffix : {"_b000", "_b090", "_b180", "_b270"}) variants.push_back(readRecords(run.result(suffix)));
    std::vector<Record> averaged = readRecords(run.result("_b"));
    ASSERT_EQ(averaged.size(), 13u);  // twelve months and the year
    for (const auto& variant : variants) ASSERT_EQ(variant.size(), averaged.size());
    // The turned building catches a different share of the sun, so there is
    // something to average.
    EXPECT_NE(variants[0][0].at("solar_gain_kwh"), variants[1][0].at("solar_gain_kwh"));

    for (std::size_t k = 0; k < averaged.size(); ++k) {
      SCOPED_TRACE("record " + std::to_string(k));
      ASSERT_EQ(averaged[k].size(), variants[0][k].size());
      for (const auto& [name, text] : variants[0][k]) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(averaged[k].contains(name));
        if (isTimeStep(name)) {
          EXPECT_EQ(averaged[k].at(name), text);
          continue;
        }
        double sum = 0;
        for (const auto& variant : variants) sum += number(variant[k].at(name));
        double mean = sum / 4;
        EXPECT_NEAR(number(averaged[k].at(name)), mean, 1e-9 * std::max(1.0, std::abs(mean)));
      }
    }
  }
}

TEST(CoreRun, WithoutRotationTheCoresOwnFileIsTheResult) {
  Workspace run(kHall);
  ASSERT_EQ(run.run(QORBB_SAMPLE_CORE, false), QORBB_OK);
  EXPECT_EQ(run.events(), std::vector<LogEvent>{});
  std::vector<Record> records = readRecords(run.result("_b"));
  ASSERT_EQ(records.size(), 13u);
  EXPECT_EQ(records[0].at("month"), "1");
  EXPECT_GT(number(records[0].at("heat_loss_kwh")), 0);
  EXPECT_FALSE(fs::exists(run.result("_b000")));
}

TEST(CoreRun, CoreNamedByAFileNameIsLoadedFromTheWorkingFolder) {
  Workspace run(kHall);
  fs::copy_file(QORBB_SAMPLE_CORE, run.dir() / "samplecore.so");
  ASSERT_EQ(run.run("samplecore.so", false), QORBB_OK);
  EXPECT_EQ(run.events(), std::vector<LogEvent>{});
  EXPECT_TRUE(fs::exists(run.result("_b")));
}

TEST(CoreRun, FailingCoresAreReportedAndNothingIsAveraged) {
  const std::string absent = (fs::temp_directory_path() / "no_such_core.so").string();
  const std::string runs =
      "create\nrun zones_b000.xml\nrun zones_b090.xml\nrun zones_b180.xml\nrun zones_b270.xml\ndestroy\n";
  struct Case {
    std::string core;
    std::vector<LogEvent> events;
    std::string calls;
  };
  const Case cases[] = {
      {absent, {{1022, {absent}}}, ""},
      {QORBB_NOT_A_LIBRARY, {{1022, {QORBB_NOT_A_LIBRARY}}}, ""},
      // Without both lifecycle entry points the library is no core: nothing
      // of it is called.
      {QORBB_TEST_CORE_NO_CREATE, {{1022, {QORBB_TEST_CORE_NO_CREATE, "QOR_create"}}}, ""},
      {QORBB_TEST_CORE_NO_DESTROY, {{1022, {QORBB_TEST_CORE_NO_DESTROY, "QOR_destroy"}}}, ""},
      {QORBB_TEST_CORE_CREATE_FAILS, {{1019, {QORBB_TEST_CORE_CREATE_FAILS}}}, "create\n"},
      {QORBB_TEST_CORE_NO_RUN, {{1020, {QORBB_TEST_CORE_NO_RUN}}}, "create\ndestroy\n"},
      // The second variant returns 1, the third 7; the fourth still runs.
      {QORBB_TEST_CORE_RUN_FAILS, {{1020, {"zones_b090.xml"}}, {1021, {"zones_b180.xml"}}}, runs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.core);
    Workspace run(kHall);
    EXPECT_EQ(run.run(c.core), QORBB_FAILED);
    EXPECT_EQ(run.events(), c.events);
    EXPECT_EQ(run.trace(), c.calls);
    EXPECT_FALSE(fs::exists(run.result("_b")));
  }
}

// A host that refuses cores: the run writes the baseline, loads no library
// (not even one that exists and would fail), simulates and averages nothing,
// and says so once.
TEST(CoreRun, RefusedCoresAreNeverLoaded) {
  ScopedEnvironment refused("QORBB_NO_CORE", "1");
  Workspace run(kHall);
  EXPECT_EQ(run.run(QORBB_TEST_CORE_CREATE_FAILS), QORBB_OK);
  EXPECT_EQ(run.events(), (std::vector<LogEvent>{{2040, {QORBB_TEST_CORE_CREATE_FAILS}}}));
  EXPECT_EQ(run.trace(), "");
  EXPECT_TRUE(fs::exists(run.dir() / "zones_b090.xml"));
  EXPECT_FALSE(fs::exists(run.result("_b")));
}

#ifndef _WIN32
// A core that calls QORBB_run again, on the thread of the run it serves:
// the inner call is a run of its own, served whole, and the outer run goes
// on untouched.
TEST(CoreRun, ARunCalledFromInsideTheCoreIsARunOfItsOwn) {
  Workspace run(kHall);
  writeFile(run.dir() / "nested_job.xml",
            "<butdata><version value=\"2\"/><rotate_building value=\"false\"/><call_qorcore value=\"false\"/>"
            "<climatezone value=\"zone5\"/><input zutfile=\"zones.xml\" settings=\"settings.xml\"/>"
            "<results log=\"nested_log.xml\" ext=\"_inner\"/></butdata>");
  EXPECT_EQ(run.run(QORBB_TEST_CORE_CALLS_RUN, false), QORBB_OK);
  EXPECT_EQ(run.events(), std::vector<LogEvent>{});
  EXPECT_EQ(run.trace(), "create\nrun zones_b.xml\nnested 0\ndestroy\n");
  EXPECT_EQ(readLog(run.dir() / "nested_log.xml"), std::vector<LogEvent>{});
  EXPECT_TRUE(fs::exists(run.dir() / "zones_inner.xml"));
}
#endif

TEST(CoreRun, MissingVariantResultFailsTheAveraging) {
  // The stand-in core writes the result files of the first, second and
  // fourth variant only, and reports success for all four.
  Workspace run(kOffice);
  EXPECT_EQ(run.run(QORBB_TEST_CORE_PARTIAL), QORBB_FAILED);
  EXPECT_EQ(run.events(), (std::vector<LogEvent>{{1026, {run.result("_b180")}}}));
  EXPECT_TRUE(fs::exists(run.result("_b270")));
  EXPECT_FALSE(fs::exists(run.result("_b")));
}

TEST(CoreRun, UnwritableAveragedResultFailsTheAveraging) {
  Workspace run(kHall);
  fs::create_directory(run.result("_b"));
  EXPECT_EQ(run.run(QORBB_SAMPLE_CORE), QORBB_FAILED);
  EXPECT_EQ(run.events(), (std::vector<LogEvent>{{1016, {run.result("_b")}}}));
  EXPECT_TRUE(fs::exists(run.result("_b270")));
}

}  // namespace
}  // namespace qorbb::test
