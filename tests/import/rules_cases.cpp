// The reading rules of the gbXML import, as tables of numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rules.h"

namespace qorbb::import {
namespace {

// Checks the rules that turn gbXML text and coordinates into SI numbers, orientations and class
// codes. Each test holds its own table and loops over it with a trace label, so a failure names
// its row; no state passes between tests. The geometry rules form a chain: corner points give an
// area and a normal, the surface type gives the side the normal must face, the turned normal gives
// azimuth and tilt, and those are sorted into classes. Slabs take another path, from an outline to
// areas by distance from the edge.
TEST(ImportUnits, FactorsToSi) {
  struct Case {
    // A plain function pointer lets one table cover the factor functions of all quantities, so
    // they must keep this common signature.
    std::optional<double> (*factor)(std::string_view);
    const char* unit;
    double expected;  // 0: not a unit
  };
  // A unit counts only for its own quantity and in its exact spelling: "Meters" is refused as an
  // area and "feet" as a length. Derived factors follow from the base ones: a square foot is
  // 0.3048 * 0.3048 = 0.09290304 m2, and a pound per cubic inch is 1728 times a pound per cubic
  // foot.
  const Case cases[] = {
      {lengthFactor, "Meters", 1},          {lengthFactor, "Feet", 0.3048},
      {lengthFactor, "Inches", 0.0254},     {lengthFactor, "Yards", 0.9144},
      {lengthFactor, "Millimeters", 0.001}, {lengthFactor, "Kilometers", 1000},
      {lengthFactor, "feet", 0},            {lengthFactor, "Furlongs", 0},
      {areaFactor, "SquareFeet", 0.09290304}, {areaFactor, "SquareMeters", 1},
      {areaFactor, "Meters", 0},
      {conductivityFactor, "WPerMeterK", 1}, {conductivityFactor, "BtuPerHourFtF", 1.730735},
      {conductivityFactor, "WPerCmC", 100},
      {resistanceFactor, "HrSquareFtFPerBTU", 0.1761102}, {resistanceFactor, "SquareMeterKPerW", 1},
      {transmittanceFactor, "BtuPerHourSquareFtF", 5.678263},
      {transmittanceFactor, "WPerSquareMeterK", 1},
      {fractionFactor, "Percent", 0.01},     {fractionFactor, "Fraction", 1},
      {densityFactor, "LbsPerCubicFt", 16.01846337}, {densityFactor, "LbsPerCubicIn", 27679.90471},
      {densityFactor, "GramsPerCubicCm", 1000},
      {specificHeatFactor, "BTUPerLbF", 4186.8}, {specificHeatFactor, "JPerKgK", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    auto f = c.factor(c.unit);
    // Zero can stand for refusal in the table because no real unit has the factor 0.
    if (c.expected == 0) {
      EXPECT_FALSE(f.has_value());
    } else {
      // Reading an empty optional is undefined, so this check has to end the test before the value
      // is used.
      ASSERT_TRUE(f.has_value());
      EXPECT_DOUBLE_EQ(*f, c.expected);
    }
  }
}

TEST(ImportPolygons, NewellAreaAndNormal) {
  struct Case {
    const char* what;
    std::vector<Point> points;
    double area;
    Point normal;
  };
  // The winding sets the sign of the normal, by the right-hand rule. For the south wall the edges
  // (4,0,0) and (0,0,3) have the cross product (0,-12,0): area 12, facing -y. The roof's edges
  // (1,0,-1) and (0,1,0) give (1,0,1), whose length is the area, sqrt(2). Outlines without area
  // must return a zero normal, not the result of dividing by a zero length.
  const Case cases[] = {
      {"unit square in the plan, counter-clockwise", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1, {0, 0, 1}},
      {"the same clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 1, {0, 0, -1}},
      {"south wall 4 x 3", {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}}, 12, {0, -1, 0}},
      {"triangle far from the origin", {{1e6, 1e6, 5}, {1e6 + 3, 1e6, 5}, {1e6, 1e6 + 2, 5}}, 3, {0, 0, 1}},
      {"L shape", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 3, {0, 0, 1}},
      {"pitched roof 45 degrees facing east",
       {{0, 0, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, std::sqrt(2.0), {std::sqrt(0.5), 0, std::sqrt(0.5)}},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, 0, {0, 0, 0}},
      {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PolygonArea a = newellArea(c.points);
    EXPECT_NEAR(a.area, c.area, 1e-9);
    EXPECT_NEAR(a.normal.x, c.normal.x, 1e-12);
    EXPECT_NEAR(a.normal.y, c.normal.y, 1e-12);
    EXPECT_NEAR(a.normal.z, c.normal.z, 1e-12);
  }
}

TEST(ImportPolygons, FacingOfNormals) {
  const double r = std::sqrt(0.5);
  struct Case {
    const char* what;
    Point normal;
    Side side;
    double campus;
    double azimuth, tilt;
  };
  // Azimuth runs clockwise from north (+y), and tilt is the angle of the normal above the
  // horizontal. The campus angle is added and the sum wrapped into 0 to 360: 270 + 100 gives 10,
  // and 0 - 30 gives 330. A side of up or down reverses a normal that points the other way, so
  // (-r,0,-r) becomes (r,0,r), azimuth 90 and tilt 45. A level normal has no wrong side and stays
  // as it is.
  const Case cases[] = {
      {"north wall", {0, 1, 0}, Side::asDrawn, 0, 0, 0},
      {"east wall", {1, 0, 0}, Side::asDrawn, 0, 90, 0},
      {"south wall", {0, -1, 0}, Side::asDrawn, 0, 180, 0},
      {"west wall", {-1, 0, 0}, Side::asDrawn, 0, 270, 0},
      {"north-west wall", {-r, r, 0}, Side::asDrawn, 0, 315, 0},
      {"north wall, campus turned 30 degrees", {0, 1, 0}, Side::asDrawn, 30, 30, 0},
      {"west wall, campus turned 100 degrees", {-1, 0, 0}, Side::asDrawn, 100, 10, 0},
      {"north wall, campus turned -30 degrees", {0, 1, 0}, Side::asDrawn, -30, 330, 0},
      {"roof wound facing down", {0, 0, -1}, Side::up, 0, 0, 90},
      {"floor wound facing up", {0, 0, 1}, Side::down, 0, 0, -90},
      {"roof as drawn", {0, 0, 1}, Side::up, 0, 0, 90},
      {"east pitch of a roof wound down", {-r, 0, -r}, Side::up, 0, 90, 45},
      {"a wall keeps its winding", {0, -1, 0}, Side::up, 0, 180, 0},
      {"exterior wall pitched 50 degrees facing down", {0, -0.64278761, -0.76604444}, Side::asDrawn, 0, 180, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The normal is turned before the angles are taken, because reversing it moves the azimuth by
    // 180 degrees as well as changing the sign of the tilt.
    Facing f = facing(orientNormal(c.normal, c.side), c.campus);
    EXPECT_NEAR(f.azimuth, c.azimuth, 1e-6);
    EXPECT_NEAR(f.tilt, c.tilt, 1e-6);
  }
}

TEST(ImportPolygons, WallsAreSixtyDegreesOrMoreFromHorizontalDespiteNoise) {
  // A surface at exactly 60 degrees from horizontal, its coordinates carrying
  // exporter noise of 1e-7: still a wall.
  const double h = std::tan(60.0 * 3.14159265358979323846 / 180.0);
  std::vector<Point> sloped = {{0, 0, 0}, {10, 0, 0}, {10, 1 + 1e-7, h}, {0, 1, h - 1e-7}};
  // The noise by itself moves the tilt to about 30.000002, beyond the 30.000001 that the table
  // below already expects as upward. Both checks can hold only if the noise is gone from the tilt
  // before tiltClass compares it, so a tolerance inside tiltClass would not do.
  Facing f = facing(newellArea(sloped).normal, 0);
  EXPECT_NEAR(f.tilt, 30, 1e-5);
  EXPECT_EQ(tiltClass(f.tilt), Tilt::vertical);

  struct Case {
    double tilt;
    Tilt cls;
  };
  // Tilt belongs to the normal, so a surface 60 degrees from horizontal has tilt 30. Both limits,
  // 30 and -30, still count as vertical.
  const Case cases[] = {{0, Tilt::vertical},  {30, Tilt::vertical}, {-30, Tilt::vertical},
                        {30.000001, Tilt::upward}, {90, Tilt::upward},       {-30.000001, Tilt::downward},
                        {-90, Tilt::downward}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    EXPECT_EQ(tiltClass(c.tilt), c.cls);
  }
}

TEST(ImportPolygons, CompassDirectionWithRotateBelowFortyFive) {
  struct Case {
    double azimuth;
    const char* name;
    double rotate;
  };
  // A sector starts at its own direction and runs clockwise for 45 degrees; the direction is not
  // rounded to the nearest one. So 44.9 is still north with rotate 44.9, and 255.016 is south_west
  // (225) with 30.016 left over. Azimuths outside the circle are wrapped first: -10 becomes 350,
  // which is 315 + 35.
  const Case cases[] = {{0, "north", 0},          {44.9, "north", 44.9},    {45, "north_east", 0},
                        {117.429, "east", 27.429}, {180, "south", 0}, {255.016, "south_west", 30.016},
                        {359.5, "north_west", 44.5}, {360, "north", 0},     {-10, "north_west", 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.azimuth);
    CompassDirection d = compassDirection(c.azimuth);
    EXPECT_EQ(compassName(d.sector), c.name);
    EXPECT_NEAR(d.rotate, c.rotate, 1e-9);
    EXPECT_GE(d.rotate, 0);
    // Rotate excludes 45 itself, since that value would already be the next sector with rotate 0.
    EXPECT_LT(d.rotate, 45);
  }
}

TEST(ImportSurfaceTypes, RoleAndSide) {
  struct Case {
    const char* type;
    SurfaceRole role;
    Side side;
  };
  // Skipped and unknown are different answers: "Air" is a recognised type that is left out, while
  // a misspelt or empty type is not recognised at all. Spelling is compared with its case.
  const Case cases[] = {
      {"ExteriorWall", SurfaceRole::envelope, Side::asDrawn},
      {"Roof", SurfaceRole::envelope, Side::up},
      {"ExposedFloor", SurfaceRole::envelope, Side::down},
      {"RaisedFloor", SurfaceRole::envelope, Side::down},
      {"UndergroundWall", SurfaceRole::belowGradeWall, Side::asDrawn},
      {"SlabOnGrade", SurfaceRole::slabOnGrade, Side::down},
      {"UndergroundSlab", SurfaceRole::belowGradeFloor, Side::down},
      {"InteriorWall", SurfaceRole::interior, Side::asDrawn},
      {"InteriorFloor", SurfaceRole::interior, Side::asDrawn},
      {"Ceiling", SurfaceRole::interior, Side::asDrawn},
      {"Shade", SurfaceRole::skipped, Side::asDrawn},
      {"Air", SurfaceRole::skipped, Side::asDrawn},
      {"FreestandingColumn", SurfaceRole::skipped, Side::asDrawn},
      {"EmbeddedColumn", SurfaceRole::skipped, Side::asDrawn},
      {"exteriorwall", SurfaceRole::unknown, Side::asDrawn},
      {"", SurfaceRole::unknown, Side::asDrawn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SurfaceKind k = surfaceKind(c.type);
    EXPECT_EQ(k.role, c.role);
    EXPECT_EQ(k.side, c.side);
  }
}

TEST(ImportGroundContact, BelowGradeWallBands) {
  struct Case {
    double depth;
    const char* band;
  };
  // Each band includes its lower edge depth, so a wall exactly 1 m or 2 m deep stays in the
  // shallower band.
  const Case cases[] = {{0, "bw_0_to_1m"},   {0.3048, "bw_0_to_1m"}, {1, "bw_0_to_1m"},  {1.0001, "bw_1_to_2m"},
                        {2, "bw_1_to_2m"},   {3.048, "bw_gt_2m"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    // The band is a C string, so the text has to be compared; comparing pointers would test
    // addresses.
    EXPECT_STREQ(belowGradeWallBand(c.depth), c.band);
  }
}

TEST(ImportGroundContact, SlabBandsByDistanceFromTheEdge) {
  const Point up{0, 0, 1};
  // Corners run counter-clockwise seen from above, which agrees with the upward normal passed to
  // outline.
  auto rect = [](double w, double l) {
    return std::vector<Point>{{0, 0, 0}, {w, 0, 0}, {w, l, 0}, {0, l, 0}};
  };
  struct Case {
    const char* what;
    std::vector<Point> points;
    bool belowGrade;
    std::vector<std::pair<std::string, double>> bands;
  };
  // A band is the difference between the areas left after moving the edges inwards. For 30 x 20:
  // 600 m2 in all, 28 x 18 = 504 at 1 m and 18 x 8 = 144 at 6 m, hence 96, 360 and 144. Below
  // grade only the 6 m limit applies, so the first two merge into 456. Bands without area are left
  // out of the result.
  const Case cases[] = {
      {"30 x 20 slab", rect(30, 20), false, {{"sog_0_to_1m", 96}, {"sog_1_to_6m", 360}, {"sog_gt_6m", 144}}},
      {"10 x 20 slab: nothing beyond 5 m", rect(10, 20), false, {{"sog_0_to_1m", 56}, {"sog_1_to_6m", 144}}},
      {"1.5 x 1.5 slab: all within 1 m", rect(1.5, 1.5), false, {{"sog_0_to_1m", 2.25}}},
      {"30 x 20 basement floor", rect(30, 20), true, {{"bf_0_to_6m", 456}, {"bf_gt_6m", 144}}},
      // An L of two 20 x 10 wings (300 m2): 1 m in, an L of 18 x 8 and
      // 8 x 10 (224 m2); the 10 m wide wings are gone 5 m in.
      {"L of two 20 x 10 wings",
       {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}},
       false,
       {{"sog_0_to_1m", 76}, {"sog_1_to_6m", 224}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Band> bands = slabBands(outline(c.points, up), c.belowGrade);
    // The loop indexes both lists by the same counter, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(bands.size(), c.bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
      EXPECT_EQ(bands[i].code, c.bands[i].first);
      EXPECT_NEAR(bands[i].area, c.bands[i].second, 1e-9);
    }
  }
  // Wound the other way round its normal, the same slab gives the same bands.
  std::vector<Point> clockwise = {{0, 0, 0}, {0, 20, 0}, {30, 20, 0}, {30, 0, 0}};
  std::vector<Band> bands = slabBands(outline(clockwise, {0, 0, -1}), false);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_NEAR(bands[2].area, 144, 1e-9);
}

TEST(ImportOpenings, FramingSkylightAndDoorClasses) {
  struct Case {
    const char* frame;
    const char* name;
    bool glazedDoor;
    const char* framing;
  };
  // These rows fix which hint wins. A nonmetal frame beats the glazed door flag (the patio door),
  // an entrance in the name counts without the flag, and "storefront" beats the aluminium beside
  // it. Without a telling word the class is mfother.
  const Case windows[] = {
      {"", "Double glazing - 1/4 in thick - gray/low-E", false, "mfother"},
      {"", "3'0\" x 3'0\" Double pane  Alum Construction", false, "mfother"},
      {"Wood", "Double Clear", false, "nonmetalframing"},
      {"", "Vinyl frame double low-E", false, "nonmetalframing"},
      {"", "Curtain Wall Glazing", false, "mfcurtainstorefront"},
      {"", "Aluminium storefront", false, "mfcurtainstorefront"},
      {"", "Glazed door", true, "mfentrancedoor"},
      {"", "Main entrance, double glazed", false, "mfentrancedoor"},
      {"Fiberglass", "Patio door", true, "nonmetalframing"},
  };
  for (const Case& c : windows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windowFramingClass(c.frame, c.name, c.glazedDoor), c.framing);
  }
  struct Sky {
    const char* name;
    const char* kind;
  };
  // The word "curb" alone cannot decide, as "without curb" contains it too. Plastic glazing gives
  // the plastic curb kind even when the name mentions no curb.
  const Sky skylights[] = {{"Dbl Low-E (e3=.2) Clear 3/13 Air", "skylwithoutcurb"},
                           {"Acrylic dome", "skylcurbplastic"},
                           {"Polycarbonate skylight", "skylcurbplastic"},
                           {"Glass skylight on curb", "skylcurbglass"},
                           {"Glass skylight without curb", "skylwithoutcurb"}};
  for (const Sky& s : skylights) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(skylightKind("", s.name), s.kind);
  }
  struct Door {
    const char* type;
    const char* name;
    const char* cls;
  };
  // The name can overrule the type: overhead and garage doors are non-swinging although their type
  // reads NonSlidingDoor.
  const Door doors[] = {{"NonSlidingDoor", "Steel door", "opaquedoorswing"},
                        {"SlidingDoor", "Sliding warehouse door", "opaquedoornoswing"},
                        {"NonSlidingDoor", "Overhead door 10x12", "opaquedoornoswing"},
                        {"NonSlidingDoor", "Garage door", "opaquedoornoswing"}};
  for (const Door& d : doors) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(opaqueDoorClass(d.type, d.name), d.cls);
  }
}

TEST(ImportOccupancy, ResidentialBuildingTypes) {
  struct Case {
    const char* type;
    bool residential;
  };
  // Lodging counts as residential along with dwellings. Empty, "Unknown" and wrongly cased types
  // fall to nonresidential rather than raising an error.
  const Case cases[] = {{"SingleFamily", true}, {"MultiFamily", true}, {"Dormitory", true}, {"Hotel", true},
                        {"Motel", true},        {"Office", false},     {"SchoolOrUniversity", false},
                        {"Unknown", false},     {"", false},           {"multifamily", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(residentialBuildingType(c.type), c.residential);
  }
}

}  // namespace
}  // namespace qorbb::import
