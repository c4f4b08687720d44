// The event log: reporting, reporting once, and the log file.
#include "run/events.h"

#include <gtest/gtest.h>

#include "run/phases.h"
#include "run/run_state.h"
#include "support/test_support.h"

namespace qorbb {
namespace {

using test::readFile;
using test::TempDir;

// The tests drive the log through its reporting calls and check what it then holds, either in
// memory or as XML on disk. The log outlives a single test, so each test calls resetRun() first;
// otherwise events of one test would appear in the next one's list. events() returns a copy of the
// list, in the order of reporting. Expected lists give codes as numbers while the calls use Event
// names, so these tests also pin the number behind each name they use.
std::vector<LogEvent> events() { return eventLog().events; }

TEST(Events, ReportAppendsEveryTimeReportOnceOnlyWhatIsNew) {
  resetRun();
  reportEvent(Event::materialFileUnreadable, {"m.xml"});
  reportEvent(Event::materialFileUnreadable, {"m.xml"});
  reportEventOnce(Event::materialFileUnreadable, {"m.xml"});  // equal to an event already logged
  reportEventOnce(Event::partWithoutConstruction, {"g.xml", "W1"});
  reportEventOnce(Event::partWithoutConstruction, {"g.xml", "W1"});
  reportEventOnce(Event::partWithoutConstruction, {"G.xml", "W1"});  // differs in letter case only
  reportEventOnce(Event::partWithoutConstruction, {"h.xml", "W1"});  // another path
  reportEventOnce(Event::partNotClassified, {"g.xml", "W1"});        // another code
  reportEventOnce(Event::variantPathEmpty, {"g.xml", "W1"});
  // Shares code 1064 with variantPathEmpty, so only the number of arguments keeps this from
  // counting as a repeat of the line before.
  reportEventOnce(Event::orientationNotCompass, {"g.xml", "W1", ""});  // same code, one more
  // Arguments have to count separately: run together, g.xml and W1 would give the same g.xmlW1.
  reportEventOnce(Event::partWithoutConstruction, {"g.xmlW1", ""});    // same characters, other split
  reportEventOnce(Event::partWithoutConstruction, {"g.xml|2:W1", ""}); // looks like a joined key
  reportEventOnce(Event::zoneFileWithoutBlock);
  reportEventOnce(Event::zoneFileWithoutBlock);
  // Fourteen calls leave eleven events. Dropped are the third m.xml, the second g.xml with W1 and
  // the second zoneFileWithoutBlock; the plain reportEvent keeps its repeat.
  EXPECT_EQ(events(), (std::vector<LogEvent>{{1053, {"m.xml"}},
                                             {1053, {"m.xml"}},
                                             {1065, {"g.xml", "W1"}},
                                             {1065, {"G.xml", "W1"}},
                                             {1065, {"h.xml", "W1"}},
                                             {1066, {"g.xml", "W1"}},
                                             {1064, {"g.xml", "W1"}},
                                             {1064, {"g.xml", "W1", ""}},
                                             {1065, {"g.xmlW1", ""}},
                                             {1065, {"g.xml|2:W1", ""}},
                                             {1009, {}}}));
}

TEST(Events, ResetEmptiesTheLogAndWhatReportOnceRemembers) {
  resetRun();
  reportEventOnce(Event::occupancyUnknown, {"g.xml"});
  resetRun();
  EXPECT_TRUE(events().empty());
  // If the first report were still remembered after the reset, this one would be dropped and the
  // list would stay empty.
  reportEventOnce(Event::occupancyUnknown, {"g.xml"});
  EXPECT_EQ(events(), (std::vector<LogEvent>{{2004, {"g.xml"}}}));
}

TEST(Events, LogFileHoldsEveryEventInOrder) {
  resetRun();
  TempDir dir;
  std::string path = (dir / "log.xml").string();
  // A true result means failure, so success is asserted before the text is read. A log without
  // events still gets its root and version element.
  ASSERT_FALSE(writeLogFile(path));
  EXPECT_EQ(readFile(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<log>\n <qorbb version=\"4.6.17\"/>\n</log>\n");

  reportEvent(Event::exceptionInPhase);
  // The third argument holds the characters that matter in an attribute. The apostrophe stays as
  // it is, because the attributes are delimited by double quotes.
  reportEvent(Event::insulationNotNeeded, {"walls_steel_framed", "3.5", "a<b>&\"c'"});
  // Writing to the same path replaces the earlier file instead of appending to it.
  ASSERT_FALSE(writeLogFile(path));
  EXPECT_EQ(readFile(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<log>\n"
            " <qorbb version=\"4.6.17\"/>\n"
            " <evn id=\"2\"/>\n"
            " <evn id=\"2015\" data1=\"walls_steel_framed\" data2=\"3.5\" data3=\"a&lt;b&gt;&amp;&quot;c'\"/>\n"
            "</log>\n");
  EXPECT_EQ(test::readLog(path), (std::vector<LogEvent>{
                                     {2, {}}, {2015, {"walls_steel_framed", "3.5", "a<b>&\"c'"}}}));
  EXPECT_EQ(events().size(), 2u);  // writing leaves the log as it was
}

TEST(Events, LogFileInAMissingFolderFails) {
  resetRun();
  TempDir dir;
  EXPECT_TRUE(writeLogFile((dir / "absent" / "log.xml").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
  EXPECT_TRUE(writeLogFile(""));
}

// A job file with another root leaves no log path, so these events are never
// written; they are checked here at the reader.
TEST(Events, JobFileWithAnotherRootReportsEveryMissingSetting) {
  resetRun();
  TempDir dir;
  std::string job = (dir / "job.xml").string();
  test::writeFile(job,
                  "<job><version value=\"2\"/><climatezone value=\"zone5\"/>"
                  "<input zutfile=\"z.xml\" settings=\"s.xml\"/><results log=\"log.xml\" ext=\"_b\"/></job>");
  EXPECT_TRUE(readJobFile(job));
  // The settings are present in the file but sit under the wrong root, so none is found. An absent
  // input or results element gives one event (1002, 1004), not one for each attribute it would
  // hold. The 2 in event 2009 is the version expected, not the one read.
  EXPECT_EQ(events(), (std::vector<LogEvent>{{2009, {"2"}}, {1011, {}}, {1002, {}}, {1004, {}}, {1008, {""}}}));
  EXPECT_TRUE(runState().logPath.empty());
}

}  // namespace
}  // namespace qorbb
