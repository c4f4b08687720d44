// Nothing the run read is ever overwritten: a variant, material or averaged
// result file whose name is one of the run's input files (the same file, by
// whatever path) is refused with 1016 and fails the step, and the proposed
// files are byte for byte the same after every run.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <functional>
#include <map>

#include "support/test_support.h"

namespace qorbb::test {
namespace {

std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no '" + from + "' in the example file");
  return text.replace(at, from.size(), to);
}

void edit(const fs::path& file, const std::string& from, const std::string& to) {
  writeFile(file, replaceFirst(readFile(file), from, to));
}

// Every file of the folder as it is now; symbolic links as their target.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = readFile(entry.path());
  }
  return files;
}

std::vector<std::string> refusedSaves(const fs::path& log) {
  std::vector<std::string> names;
  for (const LogEvent& event : readLog(log)) {
    if (event.code == 1016) names.push_back(event.args.at(0));
  }
  return names;
}

struct Case {
  const char* name;
  // Renames and rewrites files of the example in the folder.
  std::function<void(const fs::path& dir)> prepare;
  const char* jobFile;
  int status;
  std::vector<std::string> refused;  // the 1016 arguments, in order
};

void runCase(const Case& c) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  c.prepare(dir.path());
  const std::map<std::string, std::string> before = snapshot(dir.path());

  ScopedCwd cwd(dir.path());
  EXPECT_EQ(QORBB_run(c.jobFile), c.status);
  EXPECT_EQ(refusedSaves("baseline_log.xml"), c.refused);
  for (const auto& [name, content] : before) EXPECT_EQ(readFile(name), content) << name << " was changed by the run";
}

TEST(NothingLost, SavesOverInputFilesAreRefused) {
  const Case cases[] = {
      {"the example", [](const fs::path&) {}, "job.xml", QORBB_OK, {}},
      // office_ground + "_baseline_090" is block office_upper's geometry,
      // which the zone file names by another path text.
      {"a suffix that turns one block's geometry name into another's",
       [](const fs::path& d) {
         fs::rename(d / "office_upper.xml", d / "office_ground_baseline_090.xml");
         edit(d / "zones.xml", "input=\"office_upper.xml\"", "input=\"./office_ground_baseline_090.xml\"");
       },
       "job.xml", QORBB_FAILED, {"office_ground_baseline_090.xml"}},
      {"a material file whose baseline name is another material file",
       [](const fs::path& d) {
         fs::rename(d / "materials_storage.xml", d / "materials_office_baseline.xml");
         edit(d / "storage.xml", "parts=\"materials_storage.xml\"", "parts=\"materials_office_baseline.xml\"");
       },
       "job.xml", QORBB_FAILED, {"materials_office_baseline.xml"}},
      {"a material file whose baseline name is the settings file",
       [](const fs::path& d) {
         fs::rename(d / "settings.xml", d / "materials_storage_baseline.xml");
         edit(d / "job.xml", "settings=\"settings.xml\"", "settings=\"materials_storage_baseline.xml\"");
       },
       "job.xml", QORBB_FAILED, {"materials_storage_baseline.xml"}},
      {"a zone variant whose name is a geometry file",
       [](const fs::path& d) {
         fs::rename(d / "storage.xml", d / "zones_baseline_180.xml");
         edit(d / "zones.xml", "input=\"storage.xml\"", "input=\"zones_baseline_180.xml\"");
       },
       "job.xml", QORBB_FAILED, {"zones_baseline_180.xml"}},
      {"a geometry variant whose name is the job file",
       [](const fs::path& d) { fs::rename(d / "job.xml", d / "storage_baseline_270.xml"); },
       "storage_baseline_270.xml", QORBB_FAILED, {"storage_baseline_270.xml"}},
#ifdef _WIN32
      // Windows file names are the same file in any letter case. (MinGW's
      // standard library makes no symbolic links.)
      {"a variant name that is the settings file in other letters",
       [](const fs::path& d) {
         fs::rename(d / "settings.xml", d / "Zones_Baseline_000.XML");
         edit(d / "job.xml", "settings=\"settings.xml\"", "settings=\"Zones_Baseline_000.XML\"");
       },
       "job.xml", QORBB_FAILED, {"zones_baseline_000.xml"}},
#else
      {"a variant name that is a symbolic link to a material file",
       [](const fs::path& d) { fs::create_symlink("materials_office.xml", d / "office_upper_baseline_000.xml"); },
       "job.xml", QORBB_FAILED, {"office_upper_baseline_000.xml"}},
#endif
      {"a variant name that is a hard link to the settings file",
       [](const fs::path& d) { fs::create_hard_link(d / "settings.xml", d / "zones_baseline_000.xml"); },
       "job.xml", QORBB_FAILED, {"zones_baseline_000.xml"}},
      {"a failing run: a construction missing from its material file",
       [](const fs::path& d) { edit(d / "storage.xml", "name=\"roof_storage\"", "name=\"roof_missing\""); },
       "job.xml", QORBB_FAILED, {}},
  };
  for (const Case& c : cases) runCase(c);
}

TEST(NothingLost, RefusedSaveLeavesTheOtherFilesWritten) {
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  fs::rename(dir / "materials_storage.xml", dir / "materials_office_baseline.xml");
  edit(dir / "storage.xml", "parts=\"materials_storage.xml\"", "parts=\"materials_office_baseline.xml\"");
  ScopedCwd cwd(dir.path());
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_FAILED);
  // The storage hall's own baseline material file is still saved, under the
  // name its proposed path gives.
  EXPECT_NE(readFile("materials_office_baseline_baseline.xml").find("walls_steel_framed_sh"), std::string::npos);
}

// The output files of one run, each named twice (two variants, or an output
// and the log), refuse the run before anything is written, with the pair of
// paths; only the log is written.
TEST(NothingLost, OutputsThatAreOneFileRefuseTheRun) {
  struct Collision {
    const char* name;
    std::function<void(const fs::path& dir)> prepare;
    std::vector<std::string> paths;  // the arguments of the event
  };
  const Collision collisions[] = {
      {"the 0 degree suffix that of 90 degrees",
       [](const fs::path& d) { edit(d / "job.xml", "ext000=\"_baseline_000\"", "ext000=\"_baseline_090\""); },
       {"office_ground_baseline_090.xml", "office_ground_baseline_090.xml"}},
      {"a suffix that leads every file of a variant into one",
       [](const fs::path& d) {
         for (const char* folder : {"office_ground_x", "office_upper_x", "storage_x", "zones_x"}) fs::create_directory(d / folder);
         edit(d / "job.xml", "ext090=\"_baseline_090\"", "ext090=\"_x/../injected\"");
       },
       {"office_ground_x/../injected.xml", "office_upper_x/../injected.xml"}},
      {"the log named like a zone variant",
       [](const fs::path& d) { edit(d / "job.xml", "log=\"baseline_log.xml\"", "log=\"zones_baseline_180.xml\""); },
       {"zones_baseline_180.xml", "zones_baseline_180.xml"}},
      {"a material file named like a geometry variant",
       [](const fs::path& d) {
         fs::rename(d / "materials_storage.xml", d / "storage_baseline_090");
         edit(d / "storage.xml", "parts=\"materials_storage.xml\"", "parts=\"storage_baseline_090\"");
         edit(d / "job.xml", "ext=\"_baseline\"", "ext=\".xml\"");
       },
       {"storage_baseline_090.xml", "storage_baseline_090.xml"}},
  };
  for (const Collision& c : collisions) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    copyFolder(examplePath("office"), dir.path());
    c.prepare(dir.path());
    const std::map<std::string, std::string> before = snapshot(dir.path());
    ScopedCwd cwd(dir.path());
    EXPECT_EQ(QORBB_run("job.xml"), QORBB_FAILED);
    const std::string log = readFile("job.xml").find("zones_baseline_180") == std::string::npos ? "baseline_log.xml" : "zones_baseline_180.xml";
    std::vector<LogEvent> events = readLog(log);
    EXPECT_EQ(events, (std::vector<LogEvent>{{1027, c.paths}}));
    std::map<std::string, std::string> after = snapshot(dir.path());
    after.erase(log);
    EXPECT_TRUE(after == before) << "a file was written";
    EXPECT_FALSE(fs::exists("injected.xml"));
  }
}

// A confined run writes nothing unless every output and the log resolve,
// links followed, inside the job file's folder.
TEST(NothingLost, ConfinedRunsWriteOnlyInTheJobsFolder) {
  ScopedEnvironment confined("QORBB_CONFINE", "1");
  struct Confined {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& elsewhere)> prepare;
    int status;
    std::vector<LogEvent> events;
  };
  const Confined cases[] = {
      {"the example", [](const fs::path&, const fs::path&) {}, QORBB_OK, {}},
      {"a rotated suffix that leads out of the folder",
       [](const fs::path& d, const fs::path&) { edit(d / "job.xml", "ext180=\"_baseline_180\"", "ext180=\"/../../escaped\""); },
       QORBB_FAILED, {{1028, {"office_ground/../../escaped.xml"}}}},
#ifndef _WIN32
      {"a material file linked to another folder",
       [](const fs::path& d, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "materials.xml", d / "materials_storage_baseline.xml");
       },
       QORBB_FAILED, {{1028, {"materials_storage_baseline.xml"}}}},
#endif
      {"a log outside the folder",
       [](const fs::path& d, const fs::path& elsewhere) {
         edit(d / "job.xml", "log=\"baseline_log.xml\"", "log=\"" + utf8(elsewhere / "log.xml") + "\"");
       },
       QORBB_NO_LOG, {}},
  };
  for (const Confined& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir, elsewhere;
    copyFolder(examplePath("office"), dir.path());
    c.prepare(dir.path(), elsewhere.path());
    const std::map<std::string, std::string> before = snapshot(dir.path());
    ScopedCwd cwd(dir.path());
    EXPECT_EQ(QORBB_run("job.xml"), c.status);
    if (c.status != QORBB_NO_LOG) EXPECT_EQ(readLog("baseline_log.xml"), c.events);
    if (c.status != QORBB_OK) {
      std::map<std::string, std::string> after = snapshot(dir.path());
      after.erase("baseline_log.xml");
      EXPECT_TRUE(after == before) << "a file was written";
    }
    EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "a file was written outside the job's folder";
  }
}

#ifndef _WIN32
// A save replaces only a regular file: a FIFO or a device where an output or
// the log goes (directly, or at the end of a link) is left as it is, and the
// save is refused.
TEST(NothingLost, TargetsThatAreNoRegularFilesStayAsTheyAre) {
  struct Target {
    const char* name;
    const char* path;  // the output's path in the job's folder
    bool throughLink;
    int status;
    std::vector<std::string> refused;
  };
  const Target targets[] = {
      {"a geometry variant that is a FIFO", "office_ground_baseline_090.xml", false, QORBB_FAILED,
       {"office_ground_baseline_090.xml"}},
      {"a material file linked to a FIFO", "materials_office_baseline.xml", true, QORBB_FAILED,
       {"materials_office_baseline.xml"}},
      {"a log that is a FIFO", "baseline_log.xml", false, QORBB_NO_LOG, {}},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    TempDir dir;
    copyFolder(examplePath("office"), dir.path());
    const fs::path fifo = dir / (t.throughLink ? "pipe" : t.path);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    if (t.throughLink) fs::create_symlink("pipe", dir / t.path);
    ScopedCwd cwd(dir.path());
    EXPECT_EQ(QORBB_run("job.xml"), t.status);
    if (t.status != QORBB_NO_LOG) EXPECT_EQ(refusedSaves("baseline_log.xml"), t.refused);
    EXPECT_TRUE(fs::is_fifo(fifo)) << "the FIFO was replaced";
    if (t.throughLink) EXPECT_TRUE(fs::is_symlink(dir / t.path));
  }
}
#endif

#ifdef QORBB_SAMPLE_CORE
// The result files the averaging reads are inputs of the run: the averaged
// file is not saved over the 0 degree result it has just read, and a log
// named like a result file does not take its place.
TEST(NothingLost, ResultFilesTheAveragingReadsAreKept) {
  auto withCore = [](const fs::path& d) {
    edit(d / "job.xml", "<call_qorcore value=\"false\"/>", "<call_qorcore value=\"true\"/>");
    edit(d / "job.xml", "settings=\"settings.xml\"", std::string("settings=\"settings.xml\" corepath=\"") + QORBB_SAMPLE_CORE + "\"");
  };
  struct Kept {
    const char* name;
    const char* from;
    const char* to;
    int status;
  };
  const Kept cases[] = {
      {"the averaged result named like the 0 degree result", "ext=\"_baseline\"", "ext=\"_baseline_000\"", QORBB_FAILED},
      {"the log named like the 90 degree result", "log=\"baseline_log.xml\"", "log=\"building_results_baseline_090.xml\"",
       QORBB_NO_LOG},
  };
  for (const Kept& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    copyFolder(examplePath("office"), dir.path());
    withCore(dir.path());
    edit(dir / "job.xml", c.from, c.to);
    ScopedCwd cwd(dir.path());
    EXPECT_EQ(QORBB_run("job.xml"), c.status);
    if (c.status == QORBB_FAILED) EXPECT_EQ(refusedSaves("baseline_log.xml"), std::vector<std::string>{"building_results_baseline_000.xml"});
    // Every result file is still the one the core wrote.
    for (const char* result : {"building_results_baseline_000.xml", "building_results_baseline_090.xml"}) {
      EXPECT_NE(readFile(result).find("<qordata"), std::string::npos) << result;
    }
  }
}

TEST(NothingLost, AveragedResultOverTheZoneFileIsRefused) {
  // The zone file's result path has no extension, so with the single
  // suffix ".xml" the averaged results would land on the zone file itself.
  const Case averaged{"an averaged result path that is the zone file",
                      [](const fs::path& d) {
                        edit(d / "job.xml", "<call_qorcore value=\"false\"/>", "<call_qorcore value=\"true\"/>");
                        edit(d / "job.xml", "settings=\"settings.xml\"",
                             std::string("settings=\"settings.xml\" corepath=\"") + QORBB_SAMPLE_CORE + "\"");
                        edit(d / "job.xml", "ext=\"_baseline\"", "ext=\".xml\"");
                        edit(d / "zones.xml", "output=\"building_results.xml\"", "output=\"zones\"");
                      },
                      "job.xml", QORBB_FAILED, {"zones.xml"}};
  runCase(averaged);
}
#endif

}  // namespace
}  // namespace qorbb::test
