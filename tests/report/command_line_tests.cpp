// `qorbb report` as a person runs it: the real command line on a baseline run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "example_run.h"

namespace qorbb::test {
namespace {

#ifdef QORBB_CLI
struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome qorbb(const TempDir& dir, const std::string& args) {
  std::string command = std::string(QORBB_CLI) + " " + args + " >" + (dir / "out.txt").string() + " 2>" +
                        (dir / "err.txt").string();
  int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir / "out.txt"), readFile(dir / "err.txt")};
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

  Outcome done = qorbb(dir, "report job.xml -C " + folder + " -o page.html");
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
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.args);
    Outcome o = qorbb(dir, c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
#endif
}

}  // namespace
}  // namespace qorbb::test
