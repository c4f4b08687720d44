// The event catalogue: finding its rows, and events in words.
#include <gtest/gtest.h>

#include "events/event_catalogue.h"

namespace qorbb {
namespace {

// That every row has a text showing exactly its arguments, in code order,
// is checked where the catalogue is compiled; here, finding the rows.
TEST(EventCatalogue, RowsAreFoundByCodeAndByShape) {
  for (const EventInfo& row : eventCatalogue()) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(&eventInfo(row.event), &row);
    EXPECT_EQ(eventCode(row.event), row.code);
    EXPECT_EQ(findEvent(row.code, static_cast<size_t>(row.argumentCount)), &row);
    EXPECT_EQ(findEvent(row.code)->code, row.code);
  }
  EXPECT_EQ(eventCode(Event::partWithoutConstruction), 1065);
  // The two shapes of 1064 share the code; an event of another shape, from
  // a log written elsewhere, reads with the first.
  EXPECT_EQ(findEvent(1064), &eventInfo(Event::variantPathEmpty));
  EXPECT_EQ(findEvent(1064, 2), &eventInfo(Event::variantPathEmpty));
  EXPECT_EQ(findEvent(1064, 3), &eventInfo(Event::orientationNotCompass));
  EXPECT_EQ(findEvent(1064, 0), &eventInfo(Event::variantPathEmpty));
  EXPECT_EQ(eventCode(Event::orientationNotCompass), 1064);
  EXPECT_EQ(findEvent(1014), nullptr);
  EXPECT_EQ(findEvent(3000), nullptr);
  EXPECT_EQ(severityOf(2500), Severity::warning);
  EXPECT_EQ(severityOf(1500), Severity::error);
}

TEST(EventCatalogue, DescribesEventsInWords) {
  struct Case {
    int code;
    std::vector<std::string> data;
    std::string expected;
  };
  const Case cases[] = {
      {1065, {"block2.xml", "W12"},
       "error 1065: building part \"W12\" of geometry block2.xml names no construction of its "
       "material file"},
      {2013, {"m.xml", "5"}, "warning 2013: material file m.xml: \"version\" is not \"5\"; reading goes on"},
      {1004, {}, "error 1004: the job file has no \"results\" element"},
      {2, {}, "exception 2: an exception escaped a phase of the run; the later phases were skipped"},
      // The two shapes of 1064.
      {1064, {"thermal_block", "input"},
       "error 1064: attribute \"input\" of element \"thermal_block\" is empty, so its file path "
       "cannot be given the variant suffix"},
      {1064, {"office.xml", "W1", "up"},
       "error 1064: building part \"W1\" of office.xml has orientation \"up\", which is not a "
       "compass name; its area is in no sector"},
      // A log from elsewhere: missing and surplus arguments, unknown codes.
      {1065, {"block2.xml"},
       "error 1065: building part \"?\" of geometry block2.xml names no construction of its "
       "material file"},
      {1003, {"extra"},
       "error 1003: the job file names no zone file (\"input\" \"zutfile\" is empty or missing) "
       "[data1: extra]"},
      {1500, {"a"}, "error 1500: an event this qorbb does not know [data1: a]"},
      {2500, {}, "warning 2500: an event this qorbb does not know"},
  };
  for (const Case& c : cases) EXPECT_EQ(describeEvent(c.code, c.data), c.expected);
}

}  // namespace
}  // namespace qorbb
