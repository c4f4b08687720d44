// `qorbb report` as a person runs it: the real command line on a baseline run.
#include <gtest/gtest.h>

#include <sstream>

#include "example_run.h"

namespace qorbb::test {
namespace {

#ifdef QORBB_CLI
// Runs the qorbb command with the arguments, words separated by blanks.
Ran qorbb(const TempDir&, const std::string& args) {
  std::vector<std::string> words;
  std::istringstream in(args);
  for (std::string word; in >> word;) words.push_back(word);
  return runProgram(QORBB_CLI, words);
}
#endif

TEST(ReportCommandLine, EventsInWordsAndExitStatus) {
#ifndef QORBB_CLI
  GTEST_SKIP() << "the command line is not built";
#else
  TempDir dir;
  // A semiheated wall requirement that the template's other layers already beat.
  runExample(dir, {{"settings.xml",
                    "semih=\"0.676\"/>\n      <walls_steel_framed nonres=\"0.363\" res=\"0.363\" semih=\"0.704\"",
                    "semih=\"0.676\"/>\n      <walls_steel_framed nonres=\"0.363\" res=\"0.363\" semih=\"4.000\""}});
  const std::string folder = dir.path().string();

  Ran done = qorbb(dir, "report job.xml -C " + folder + " -o page.html");
  EXPECT_EQ(done.status, 0) << done.err;
  const std::string words = "walls_steel_framed\" already has a resistance of 0.3129714286";
  EXPECT_NE(done.out.find(words), std::string::npos) << done.out;
  EXPECT_NE(done.out.find("walls_steel_framed_sh"), std::string::npos);
  std::string page = readFile(dir / "page.html");
  EXPECT_NE(page.find("&quot;walls_steel_framed&quot; already has a resistance of 0.3129714286"), std::string::npos);
  EXPECT_NE(page.find("class=\"differs\""), std::string::npos);

  struct Case {
    std::string args;
    int status;
    const char* message;
  };
  const Case failures[] = {
      {"report absent.xml -C " + folder, 1, "cannot read the job file"},
      {"report job.xml -C " + folder + "/absent", 64, "is not a folder"},
      {"report job.xml -C " + folder + " -o no/such/folder/page.html", 1, "cannot write"},
      {"report", 64, "job-file"},
      {"report job.xml -C " + folder + " --units 1", 64, "--units: 1 not in {si,ip}"},
      // No output replaces a file of the model, proposed or baseline, or the log.
      {"report job.xml -C " + folder + " -o zones.xml", 1, "zones.xml is a file of the model or the run's log"},
      {"report job.xml -C " + folder + " --json job.xml", 1, "job.xml is a file of the model"},
#ifdef _WIN32
      // The Windows build offers no PDF at all.
      {"report job.xml -C " + folder + " --pdf page.pdf", 64, "--pdf"},
#else
      {"report job.xml -C " + folder + " --pdf materials_office_baseline.xml", 1, "materials_office_baseline.xml is a file"},
#endif
      {"report job.xml -C " + folder + " -o " + folder + "/baseline_log.xml", 1, "baseline_log.xml is a file"},
  };
  const auto before = snapshotFolder(dir.path());
  for (const Case& c : failures) {
    SCOPED_TRACE(c.args);
    Ran o = qorbb(dir, c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  EXPECT_EQ(snapshotFolder(dir.path()), before) << "a refused report changed a file";
  // The unit system in any letter case.
  Ran ip = qorbb(dir, "report job.xml -C " + folder + " -o page.html --units IP");
  EXPECT_EQ(ip.status, 0) << ip.err;
  EXPECT_NE(ip.out.find("Units: I-P"), std::string::npos) << ip.out;
#endif
}

}  // namespace
}  // namespace qorbb::test
