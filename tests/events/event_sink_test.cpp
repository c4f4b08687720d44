// The event sink of a run: reporting, reporting once, and starting over.
#include "events/event_sink.h"

#include <gtest/gtest.h>

namespace qorbb {
namespace {

// The log is an ordered list that keeps duplicates, while reportOnce drops an event only when its
// code and its whole argument list equal those of an entry already there, even one that plain
// report added. Of the fourteen calls, three repeats are dropped and eleven entries remain.
TEST(EventSink, ReportAppendsEveryTimeReportOnceOnlyWhatIsNew) {
  EventSink events;
  events.report(Event::materialFileUnreadable, {"m.xml"});
  events.report(Event::materialFileUnreadable, {"m.xml"});
  events.reportOnce(Event::materialFileUnreadable, {"m.xml"});  // equal to an event already logged
  events.reportOnce(Event::partWithoutConstruction, {"g.xml", "W1"});
  events.reportOnce(Event::partWithoutConstruction, {"g.xml", "W1"});
  events.reportOnce(Event::partWithoutConstruction, {"G.xml", "W1"});  // differs in letter case only
  events.reportOnce(Event::partWithoutConstruction, {"h.xml", "W1"});  // another path
  events.reportOnce(Event::partNotClassified, {"g.xml", "W1"});        // another code
  // This event and the next share code 1064, so the code alone cannot tell them apart; the extra
  // empty argument must count as a difference.
  events.reportOnce(Event::variantPathEmpty, {"g.xml", "W1"});
  events.reportOnce(Event::orientationNotCompass, {"g.xml", "W1", ""});  // same code, one more
  // Run together without a separator, {"g.xml", "W1"} and {"g.xmlW1", ""} both give g.xmlW1, so
  // the boundaries between arguments have to take part in the comparison.
  events.reportOnce(Event::partWithoutConstruction, {"g.xmlW1", ""});    // same characters, other split
  events.reportOnce(Event::partWithoutConstruction, {"g.xml|2:W1", ""}); // looks like a joined key
  // An event without arguments must be remembered as well.
  events.reportOnce(Event::zoneFileWithoutBlock);
  events.reportOnce(Event::zoneFileWithoutBlock);
  EXPECT_EQ(events.events(), (std::vector<LogEvent>{{1053, {"m.xml"}},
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

TEST(EventSink, ResetEmptiesTheLogAndWhatReportOnceRemembers) {
  EventSink events;
  events.reportOnce(Event::occupancyUnknown, {"g.xml"});
  events.clear();
  EXPECT_TRUE(events.events().empty());
  // If clear emptied the log but kept the memory of reportOnce, this second report would be
  // swallowed and the log would stay empty.
  events.reportOnce(Event::occupancyUnknown, {"g.xml"});
  EXPECT_EQ(events.events(), (std::vector<LogEvent>{{2004, {"g.xml"}}}));
}

}  // namespace
}  // namespace qorbb
