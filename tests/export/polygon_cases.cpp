// The baseline polygons of openings: scaled about their centroids, the band
// when grown openings do not fit, the placements that fail, and the turn of
// a variant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "baseline_polygons.h"

namespace qorbb::exporter {
namespace {

// A rectangle in the south wall y = 0, wound to face south.
Polygon wallRect(double x0, double z0, double w, double h) {
  return {{x0, 0, z0}, {x0 + w, 0, z0}, {x0 + w, 0, z0 + h}, {x0, 0, z0 + h}};
}

double area(const Polygon& p) { return import::newellArea(p).area; }

struct Opening {
  Polygon polygon;
  double factor;  // baseline area over proposed
};

std::vector<OpeningShape> shapes(const std::vector<Opening>& openings) {
  std::vector<OpeningShape> out;
  for (const Opening& o : openings) out.push_back({o.polygon, area(o.polygon), area(o.polygon) * o.factor});
  return out;
}

double minZ(const Polygon& p) {
  double z = 1e300;
  for (const Point& q : p) z = std::min(z, q.z);
  return z;
}
double maxZ(const Polygon& p) {
  double z = -1e300;
  for (const Point& q : p) z = std::max(z, q.z);
  return z;
}

// A wall shaped as an L on its side: a foot 1 wide and 3 high at the right,
// a body 6 wide from 3 to 10, a column 1 wide above it at the left; inset
// by the margin.
Polygon ell(double m) {
  auto at = [](double x, double z) { return Point{x, 0, z}; };
  return {at(0 + m, 3 + m), at(5 + m, 3 + m), at(5 + m, 0 + m), at(6 - m, 0 + m), at(6 - m, 10 - m),
          at(1 - m, 10 - m), at(1 - m, 14 - m), at(0 + m, 14 - m)};
}

TEST(BaselinePolygons, ScaleBandOrRefuse) {
  using Outcome = BaselineOpenings::Outcome;
  // A gable end: 10 wide, 3 to the eaves, 5 to the ridge.
  const Polygon gable{{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {5, 0, 5}, {0, 0, 3}};
  struct Case {
    const char* what;
    Polygon host;
    std::vector<Opening> openings;
    Outcome outcome;
    std::size_t failed = 0;
  };
  const Case cases[] = {
      {"grows in the middle", wallRect(0, 0, 10, 3), {{wallRect(4, 1, 2, 1), 2.0}}, Outcome::scaled},
      {"shrinks at the host's edge", wallRect(0, 0, 10, 3), {{wallRect(0, 0, 4, 3), 0.5}}, Outcome::scaled},
      {"grows at the host's edge", wallRect(0, 0, 10, 3), {{wallRect(0, 0.5, 4, 2), 1.2}}, Outcome::band},
      {"two grow into each other", wallRect(0, 0, 10, 3),
       {{wallRect(1, 1, 3.9, 1), 1.5}, {wallRect(5.1, 1, 3.9, 1), 1.5}}, Outcome::band},
      {"grows past the host, beside a door", wallRect(0, 0, 10, 4),
       {{wallRect(0.5, 0, 1, 2.1), 1.0}, {wallRect(3, 2.2, 6.5, 1.2), 1.6}}, Outcome::band},
      {"grows in a gable", gable, {{wallRect(1, 0.5, 8, 2.4), 1.4}}, Outcome::band},
      // An L of a wall with an L of a window just inside it: shrunk about its
      // centroid, the window's foot leaves the wall's.
      {"shrinks out of a concave host", ell(0), {{ell(0.02), 0.5}}, Outcome::band},
      {"keeps its size", wallRect(0, 0, 10, 3), {{wallRect(0, 0, 10, 3), 1.0}}, Outcome::scaled},
      {"more than the host", wallRect(0, 0, 10, 3), {{wallRect(1, 0.5, 8, 2), 2.0}}, Outcome::cannotPlace, 0},
      {"no baseline area", wallRect(0, 0, 10, 3), {{wallRect(1, 1, 1, 1), 1.0}, {wallRect(4, 1, 1, 1), 0.0}},
       Outcome::cannotPlace, 1},
      {"a band that the door leaves no room for", wallRect(0, 0, 10, 3),
       {{wallRect(0.5, 0, 1, 3), 1.0}, {wallRect(3, 0.5, 6, 2), 1.8}}, Outcome::cannotPlace, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<OpeningShape> in = shapes(c.openings);
    const BaselineOpenings out = baselineOpenings(c.host, in);
    ASSERT_EQ(out.outcome, c.outcome);
    if (c.outcome == Outcome::cannotPlace) {
      EXPECT_EQ(out.failed, c.failed);
      continue;
    }
    ASSERT_EQ(out.polygons.size(), in.size());
    double wanted = 0, got = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
      wanted += in[i].baselineArea;
      if (out.polygons[i].empty()) continue;
      got += area(out.polygons[i]);
      EXPECT_TRUE(insidePolygon(out.polygons[i], c.host)) << i;
      // Still in the host's plane, facing its way.
      const Point n = import::newellArea(out.polygons[i]).normal, h = import::newellArea(c.host).normal;
      EXPECT_NEAR(n.x * h.x + n.y * h.y + n.z * h.z, 1.0, 1e-12) << i;
      for (const Point& p : out.polygons[i]) EXPECT_NEAR(p.y, 0.0, 1e-12);
      for (std::size_t j = 0; j < i; ++j)
        if (!out.polygons[j].empty()) EXPECT_FALSE(polygonsOverlap(out.polygons[i], out.polygons[j])) << i << j;
    }
    EXPECT_NEAR(got, wanted, 1e-12 * wanted);
    if (c.outcome == Outcome::scaled) {
      for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_FALSE(out.inBand[i]);
        EXPECT_NEAR(area(out.polygons[i]), in[i].baselineArea, 1e-12 * in[i].baselineArea);
      }
    }
  }
}

// The band spans the host from edge to edge, as near the openings as the
// doors let it, and replaces every opening that changes size.
TEST(BaselinePolygons, BandAcrossTheHost) {
  const Polygon host = wallRect(0, 0, 10, 3);
  const Polygon door = wallRect(0.5, 0, 1, 2.1);
  const std::vector<OpeningShape> in = shapes({{wallRect(3, 0.2, 3, 1), 1.4}, {door, 1.0}, {wallRect(6.5, 0.2, 3, 1), 1.4}});
  const BaselineOpenings out = baselineOpenings(host, in);
  ASSERT_EQ(out.outcome, BaselineOpenings::Outcome::band);
  EXPECT_EQ(out.inBand, (std::vector<bool>{true, false, true}));
  ASSERT_EQ(out.polygons[1].size(), door.size());
  for (std::size_t i = 0; i < door.size(); ++i) {
    EXPECT_EQ(out.polygons[1][i].x, door[i].x);
    EXPECT_EQ(out.polygons[1][i].z, door[i].z);
  }
  EXPECT_TRUE(out.polygons[2].empty());
  const Polygon& band = out.polygons[0];
  EXPECT_NEAR(area(band), 2 * 3 * 1.4, 1e-12);
  // 8.4 over a width of 10: 0.84 high, from the door's head up.
  EXPECT_NEAR(minZ(band), 2.1, 1e-9);
  EXPECT_NEAR(maxZ(band), 2.94, 1e-9);
  double west = 1e300, east = -1e300;
  for (const Point& p : band) {
    west = std::min(west, p.x);
    east = std::max(east, p.x);
  }
  EXPECT_EQ(west, 0.0);
  EXPECT_EQ(east, 10.0);
  // Wound as the openings are: facing out of the same side.
  EXPECT_NEAR(import::newellArea(band).normal.y, -1.0, 1e-12);
}

// A skylight in a pitched roof shrinks about its centroid in the roof's plane.
TEST(BaselinePolygons, SkylightInAPitchedRoof) {
  // A roof rising 1 in 2 to the north, 8 wide and 6 up the slope's run.
  auto roofPoint = [](double x, double y) { return Point{x, y, 3 + y / 2}; };
  const Polygon roof{roofPoint(0, 0), roofPoint(8, 0), roofPoint(8, 6), roofPoint(0, 6)};
  const Polygon skylight{roofPoint(3, 2), roofPoint(5, 2), roofPoint(5, 4), roofPoint(3, 4)};
  const double proposed = area(skylight);
  const BaselineOpenings out = baselineOpenings(roof, {{skylight, proposed, proposed * 0.25}});
  ASSERT_EQ(out.outcome, BaselineOpenings::Outcome::scaled);
  const Polygon& p = out.polygons[0];
  EXPECT_NEAR(area(p), proposed * 0.25, 1e-12);
  // Half the size about the same centre, on the roof.
  EXPECT_NEAR(p[0].x, 3.5, 1e-12);
  EXPECT_NEAR(p[0].y, 2.5, 1e-12);
  for (const Point& q : p) EXPECT_NEAR(q.z, 3 + q.y / 2, 1e-12);
  // Grown past the roof's low edge: a band level with the eaves.
  const BaselineOpenings grown = baselineOpenings(roof, {{skylight, proposed, proposed * 10}});
  ASSERT_EQ(grown.outcome, BaselineOpenings::Outcome::band);
  EXPECT_NEAR(area(grown.polygons[0]), proposed * 10, 1e-9);
  EXPECT_TRUE(insidePolygon(grown.polygons[0], roof));
}

TEST(BaselinePolygons, TurnedAsTheVariantsTurn) {
  struct Case {
    double degrees;
    Point north;  // where the point one north of the origin goes
  };
  const Case cases[] = {{0, {0, 1, 2}}, {90, {1, 0, 2}}, {180, {0, -1, 2}}, {270, {-1, 0, 2}},
                        {-90, {-1, 0, 2}}, {450, {1, 0, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const Point p = turned(Point{0, 1, 2}, c.degrees);
    // Quarter turns are exact.
    EXPECT_EQ(p.x, c.north.x);
    EXPECT_EQ(p.y, c.north.y);
    EXPECT_EQ(p.z, c.north.z);
  }
  const Point thirty = turned(Point{0, 1, 0}, 30);
  EXPECT_NEAR(thirty.x, 0.5, 1e-15);
  EXPECT_NEAR(thirty.y, std::sqrt(3.0) / 2, 1e-15);
}

}  // namespace
}  // namespace qorbb::exporter
