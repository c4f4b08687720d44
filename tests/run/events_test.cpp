// The log file of a run, and the job file reader's events.
#include "run/events.h"

#include <gtest/gtest.h>

#include "run/phases.h"
#include "support/test_run.h"
#include "support/test_support.h"

namespace qorbb {
namespace {

using test::readFile;
using test::TempDir;
using test::TestRun;


TEST(Events, LogFileHoldsEveryEventInOrder) {
  EventSink events;
  TempDir dir;
  std::string path = (dir / "log.xml").string();
  ASSERT_TRUE(writeLogFile(path, events));
  EXPECT_EQ(readFile(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<log>\n <qorbb version=\"4.6.17\"/>\n</log>\n");

  events.report(Event::exceptionInPhase);
  events.report(Event::insulationNotNeeded, {"walls_steel_framed", "3.5", "a<b>&\"c'"});
  ASSERT_TRUE(writeLogFile(path, events));
  EXPECT_EQ(readFile(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<log>\n"
            " <qorbb version=\"4.6.17\"/>\n"
            " <evn id=\"2\"/>\n"
            " <evn id=\"2015\" data1=\"walls_steel_framed\" data2=\"3.5\" data3=\"a&lt;b&gt;&amp;&quot;c'\"/>\n"
            "</log>\n");
  EXPECT_EQ(test::readLog(path), (std::vector<LogEvent>{
                                     {2, {}}, {2015, {"walls_steel_framed", "3.5", "a<b>&\"c'"}}}));
  EXPECT_EQ(events.events().size(), 2u);  // writing leaves the log as it was
}

TEST(Events, LogFileInAMissingFolderFails) {
  EventSink events;
  TempDir dir;
  EXPECT_FALSE(writeLogFile((dir / "absent" / "log.xml").string(), events));
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
  EXPECT_FALSE(writeLogFile("", events));
}

// A job file with another root leaves no log path, so these events are never
// written; they are checked here at the reader.
TEST(Events, JobFileWithAnotherRootReportsEveryMissingSetting) {
  TestRun run;
  TempDir dir;
  std::string job = (dir / "job.xml").string();
  test::writeFile(job,
                  "<job><version value=\"2\"/><climatezone value=\"zone5\"/>"
                  "<input zutfile=\"z.xml\" settings=\"s.xml\"/><results log=\"log.xml\" ext=\"_b\"/></job>");
  EXPECT_EQ(readJobFile(run, job), Status::failed);
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{2009, {"2"}}, {1011, {}}, {1002, {}}, {1004, {}}, {1008, {""}}}));
  EXPECT_TRUE(run.job.logPath.empty());
}

}  // namespace
}  // namespace qorbb
