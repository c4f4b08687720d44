// The baseline class of a building part, the split of its direction over
// the compass sectors, and the building's area sums.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "geometry/geometry.h"
#include "events/event_sink.h"

namespace qorbb {
namespace {


// A document parsed from text, named like a geometry file read from disk.
CXmlDoc parse(const std::string& text, const char* url = "geo.xml") {
  CXmlDoc doc;
  // The url is the file name that events about this document carry: the 1064 events expected
  // further down begin with "geo.xml".
  doc.parse(text, url);
  return doc;
}

// One "building_part" element with the given attributes (null: absent).
struct Part {
  // Held next to the element because the element belongs to this document and must not outlive it.
  CXmlDoc doc;
  Element element = nullptr;
  explicit Part(std::initializer_list<std::pair<const char*, const char*>> attributes) {
    doc = parse("<building_part/>");
    // Taken from the member only after the assignment above, so that it belongs to the document
    // the Part keeps.
    element = doc.rootElement("building_part");
    for (const auto& [name, value] : attributes) {
      // Null leaves the attribute out, while "" sets it to empty text. The tables below use both
      // as separate cases.
      if (value) setAttribute(element, name, value);
    }
  }
};

// The class depends on two elements: the construction's name tells wall from window, and the part
// supplies orientation, tilt and "ashraetype". A north wall is 2, but with a tilt of -31 it is 4;
// a north window is 8, and a north-east one with a tilt of 30.5 is 14.
TEST(Classify, ReadsTheConstructionKindAndThePartsAttributes) {
  struct Case {
    const char* construction;  // element name of the construction; null: none found
    const char* orientation;
    const char* tilt;
    const char* ashraetype;
    // 0 stands for no class: a part without orientation, a door, or no construction at all.
    AshraeType expected;
  } cases[] = {
      {"window", "roof", nullptr, "opaquedoorswing", 6},
      {"window", "north_east", "30.5", nullptr, 14},
      {"window", "north", nullptr, nullptr, 8},
      {"wall", "north", "-31", nullptr, 4},
      {"wall", "north", nullptr, "skylwithoutcurb", 2},  // "ashraetype" is for windows only
      {"wall", nullptr, "90", nullptr, 0},
      {"door", "north", nullptr, "mfother", 0},
      {nullptr, "north", nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.construction ? c.construction : "(none)") << " / "
                                    << (c.orientation ? c.orientation : "(absent)") << " / "
                                    << (c.tilt ? c.tilt : "(absent)") << " / "
                                    << (c.ashraetype ? c.ashraetype : "(absent)"));
    Part part({{"orientation", c.orientation}, {"tilt", c.tilt}, {"ashraetype", c.ashraetype}});
    // Declared outside the condition so that the element taken from it is still valid when
    // classifyPart reads it.
    CXmlDoc construction;
    if (c.construction) construction = parse("<" + std::string(c.construction) + " name=\"c\"/>", "mat.xml");
    Element element = c.construction ? construction.rootElement(c.construction) : nullptr;
    EXPECT_EQ(classifyPart(part.element, element), c.expected);
  }
  // The temporary Part lives until the end of the full expression, so its element is valid
  // throughout the call. A part without a tilt counts as vertical.
  EXPECT_EQ(tiltClass(Part({{"tilt", "60"}}).element), Tilt::upward);
  EXPECT_EQ(tiltClass(Part({}).element), Tilt::vertical);
}

// The azimuth is the compass direction plus the turn, wrapped into one circle, and its weight is
// shared between the two sectors whose centres, 45 degrees apart, enclose it. North-west turned by
// 30 is 315 + 30 = 345, which is 30 of 45 degrees past the centre of sector 7: sector 0 gets 2/3
// and sector 7 keeps 1/3.
TEST(SectorSplit, TurnsTheCompassSectorByTheRotateText) {
  struct Case {
    const char* orientation;
    // Read as far as it forms a number: " 30abc" turns by 30, while absent, empty and "nan" texts
    // do not turn at all.
    const char* rotate;
    double azimuth;
    // The second is the next sector clockwise, with 0 following 7. It is set even when its weight
    // is 0.
    int first, second;
    double firstWeight, secondWeight;
  } cases[] = {
      {"north", nullptr, 0, 0, 1, 1, 0},
      {"north", "", 0, 0, 1, 1, 0},
      {"south", nullptr, 180, 4, 5, 1, 0},
      {"north_west", "30", 345, 7, 0, 1.0 / 3, 2.0 / 3},
      {"north", " 30abc", 30, 0, 1, 1.0 / 3, 2.0 / 3},
      {"north", "-30", 330, 7, 0, 2.0 / 3, 1.0 / 3},
      {"north", "nan", 0, 0, 1, 1, 0},
  };
  EventSink sink;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.orientation << " rotate " << (c.rotate ? c.rotate : "(absent)"));
    Part part({{"name", "p"}, {"orientation", c.orientation}, {"rotate", c.rotate}});
    SectorSplit split;
    // An assertion, since the values of the split mean nothing when the call fails.
    ASSERT_TRUE(sectorSplit(part.element, split, sink));
    EXPECT_NEAR(split.azimuth, c.azimuth, 1e-9);
    EXPECT_EQ(split.first, c.first);
    EXPECT_EQ(split.second, c.second);
    EXPECT_NEAR(split.firstWeight, c.firstWeight, 1e-12);
    EXPECT_NEAR(split.secondWeight, c.secondWeight, 1e-12);
  }
  // Rotate texts that are not clean numbers are accepted silently.
  EXPECT_TRUE(sink.events().empty());
}

// Names must match exactly, including case, so "North" is refused, and a valid rotate does not
// help.
TEST(SectorSplit, OrientationThatIsNoCompassNameReports1064) {
  EventSink sink;
  for (const char* orientation : {"roof", "North", "", "bw_0_to_1m"}) {
    Part part({{"name", "sky"}, {"orientation", orientation}, {"rotate", "30"}});
    SectorSplit split;
    EXPECT_FALSE(sectorSplit(part.element, split, sink));
  }
  // A part without a name is still reported, with an empty name in the event.
  Part noName({{"orientation", "up"}});
  SectorSplit split;
  EXPECT_FALSE(sectorSplit(noName.element, split, sink));
  // One sink collects the events of all calls in order: file, part name, then the orientation as
  // written.
  EXPECT_EQ(sink.events(), (std::vector<LogEvent>{{1064, {"geo.xml", "sky", "roof"}},
                                             {1064, {"geo.xml", "sky", "North"}},
                                             {1064, {"geo.xml", "sky", ""}},
                                             {1064, {"geo.xml", "sky", "bw_0_to_1m"}},
                                             {1064, {"geo.xml", "", "up"}}}));
}

// The sums of one building and the sector arrays of one geometry file.
struct Sums {
  AreaSummary summary;
  SectorAreas own;
  // The starting values lie beyond any level used here, so the first level read replaces them, and
  // a sector still holding one has received no level.
  SectorArray lowest = VUTData::filled(1e10);
  SectorArray highest = VUTData::filled(-1e10);
  EventSink sink;

  // The class is passed in rather than derived, so a test can combine any class with any
  // construction and orientation.
  void account(const Part& part, const char* construction, AshraeType type, double area) {
    CXmlDoc doc = parse("<" + std::string(construction) + " name=\"c\"/>", "mat.xml");
    accountPart(part.element, doc.rootElement(construction), type, area, summary, own, lowest, highest, sink);
  }
};

TEST(AccountPart, VerticalFenestrationRaisesLevelsOfBothSectors) {
  Sums s;
  Part south({{"orientation", "south"}, {"highest_level", "3"}, {"lowest_level", "1"}});
  s.account(south, "window", 9, 10);
  EXPECT_EQ(s.summary.windowArea, 10);
  EXPECT_EQ(s.summary.windowAreaBySector[4], 10);
  EXPECT_EQ(s.summary.windowAreaBySector[5], 0);
  EXPECT_EQ(s.own.window[4], 10);
  // Sector 5 takes no area but both sectors take the levels.
  EXPECT_EQ(s.highest[4], 3);
  EXPECT_EQ(s.highest[5], 3);
  EXPECT_EQ(s.lowest[4], 1);
  EXPECT_EQ(s.lowest[5], 1);
  // Sectors next to the pair keep their starting values.
  EXPECT_EQ(s.highest[3], -1e10);
  EXPECT_EQ(s.lowest[6], 1e10);

  // Levels only widen; unparsable and NaN levels change nothing.
  Part inner({{"orientation", "south"}, {"rotate", "22.5"}, {"highest_level", "2"}, {"lowest_level", "nan"}});
  // 180 + 22.5 lies midway between sectors 4 and 5, so each takes half of the 4: sector 4 goes
  // from 10 to 12 and sector 5 from 0 to 2.
  s.account(inner, "window", 8, 4);
  EXPECT_EQ(s.highest[4], 3);
  EXPECT_EQ(s.highest[5], 3);
  EXPECT_EQ(s.lowest[4], 1);
  EXPECT_EQ(s.summary.windowAreaBySector[4], 12);
  EXPECT_EQ(s.summary.windowAreaBySector[5], 2);
  EXPECT_EQ(s.own.window[5], 2);
  EXPECT_EQ(s.summary.windowArea, 14);

  Part wide({{"orientation", "south_west"}, {"highest_level", "4"}, {"lowest_level", "-1"}});
  // South-west is the centre of sector 5, so the levels go to 5 and 6 and sector 4 keeps its own.
  s.account(wide, "window", 11, 1);
  EXPECT_EQ(s.highest[5], 4);
  EXPECT_EQ(s.highest[6], 4);
  EXPECT_EQ(s.highest[4], 3);
  EXPECT_EQ(s.lowest[5], -1);
  EXPECT_EQ(s.lowest[4], 1);
  EXPECT_EQ(s.summary.topLevel, -1e10);  // windows never raise the building's top
  EXPECT_TRUE(s.sink.events().empty());
}

// The total does not depend on the split. When the orientation has no sector, the area still
// counts once, but the sector sums and levels stay untouched and the event is reported.
TEST(AccountPart, FenestrationOnTheRoofEntersOnlyTheTotal) {
  Sums s;
  Part roof({{"name", "glass_roof"}, {"orientation", "roof"}, {"highest_level", "9"}, {"lowest_level", "8"}});
  s.account(roof, "window", 8, 5);
  EXPECT_EQ(s.summary.windowArea, 5);
  EXPECT_EQ(s.summary.windowAreaBySector, SectorArray{});
  EXPECT_EQ(s.own.window, SectorArray{});
  EXPECT_EQ(s.highest, VUTData::filled(-1e10));
  EXPECT_EQ(s.lowest, VUTData::filled(1e10));
  EXPECT_EQ(s.sink.events(), (std::vector<LogEvent>{{1064, {"geo.xml", "glass_roof", "roof"}}}));
}

TEST(AccountPart, EachClassEntersItsOwnSum) {
  Sums s;
  s.account(Part({{"orientation", "north"}, {"rotate", "30"}}), "wall", 2, 9);
  s.account(Part({{"orientation", "roof"}}), "wall", 1, 100);
  s.account(Part({{"orientation", "roof"}}), "window", 12, 1);
  s.account(Part({{"orientation", "roof"}}), "window", 13, 2);
  s.account(Part({{"orientation", "north"}, {"tilt", "60"}}), "window", 14, 4);
  // These classes enter none of the sums; at 1000 each, a leak into any of them would stand out.
  for (AshraeType other : {3, 4, 5, 6, 7}) s.account(Part({{"orientation", "north"}}), "wall", other, 1000);
  EXPECT_EQ(s.summary.wallArea, 9);
  EXPECT_NEAR(s.summary.wallAreaBySector[0], 3, 1e-12);
  EXPECT_NEAR(s.summary.wallAreaBySector[1], 6, 1e-12);
  EXPECT_EQ(s.summary.roofArea, 100);
  // Classes 12, 13 and 14 together: 1 + 2 + 4.
  EXPECT_EQ(s.summary.skylightArea, 7);
  EXPECT_EQ(s.summary.windowArea, 0);
  EXPECT_EQ(s.summary.windowAreaBySector, SectorArray{});
  EXPECT_EQ(s.own.window, SectorArray{});
  // Roof orientations cause no event here, unlike for the vertical window class above, because
  // roofs and skylights are summed without sectors.
  EXPECT_TRUE(s.sink.events().empty());
}

TEST(AccountPart, TopLevelComesFromWallConstructionsOnly) {
  Sums s;
  s.account(Part({{"orientation", "roof"}, {"highest_level", "12"}}), "wall", 1, 50);
  EXPECT_EQ(s.summary.topLevel, 12);
  s.account(Part({{"orientation", "north"}, {"highest_level", "20"}}), "window", 8, 1);
  // The construction's element name decides, not the class: class 6 on a window leaves the top at
  // 12.
  s.account(Part({{"orientation", "roof"}, {"highest_level", "30"}}), "window", 6, 1);
  EXPECT_EQ(s.summary.topLevel, 12);
  // Class 5 adds to no area sum, yet its wall construction raises the top, and the orientation
  // need not be a compass name.
  s.account(Part({{"orientation", "sog_0_to_1m"}, {"highest_level", "15"}}), "wall", 5, 1);
  EXPECT_EQ(s.summary.topLevel, 15);
  // The top only rises: 14 is below 15, and "nan" and empty levels are ignored.
  s.account(Part({{"orientation", "north"}, {"highest_level", "14"}}), "wall", 2, 1);
  s.account(Part({{"orientation", "north"}, {"highest_level", "nan"}}), "wall", 2, 1);
  s.account(Part({{"orientation", "north"}, {"highest_level", ""}}), "wall", 2, 1);
  EXPECT_EQ(s.summary.topLevel, 15);
}

}  // namespace
}  // namespace qorbb
