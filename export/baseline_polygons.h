// The baseline shape of a host surface's openings: each opening is scaled in
// its own plane about its centroid to the area the baseline gives it; when
// grown openings do not fit their host, one horizontal band across the host
// takes their area. The gbXML export writes these polygons and the report
// draws them, so both show the same building.
#pragma once

#include <cstddef>
#include <vector>

#include "rules.h"

namespace qorbb::exporter {

using import::Point;
using Polygon = std::vector<Point>;

// One opening of a host surface. The two areas are in one unit, any unit:
// only their ratio counts, so the polygon may be in the unit of its file.
struct OpeningShape {
  Polygon polygon;          // as drawn in the proposed building
  double proposedArea = 0;  // the proposed opening's area
  double baselineArea = 0;  // the area the baseline gives it; the proposed area for one that keeps its size (a door)
};

struct BaselineOpenings {
  enum class Outcome {
    scaled,       // every opening scaled about its centroid, inside the host and clear of the others
    band,         // an opening did not fit: one band holds the area of all that change size
    cannotPlace,  // no placement: `failed` is the opening that cannot be placed
  };
  Outcome outcome = Outcome::scaled;
  // One polygon per opening, in the order given. With a band, the first
  // opening that changes size carries the band and every other one that
  // changes size has an empty polygon: the band replaces them all. Openings
  // that keep their size keep their polygons.
  std::vector<Polygon> polygons;
  std::vector<bool> inBand;  // per opening: its area went into the band
  std::size_t failed = 0;
};

// Relative difference below which two areas are one: an opening of that
// baseline area keeps its polygon as it is.
inline constexpr double sameArea = 1e-12;

// The baseline polygons of a host's openings.
//
// Scaling: an opening's polygon grows or shrinks about its area centroid, in
// its own plane, by the square root of baseline over proposed area. The
// result must lie inside the host polygon (touching its edges counts as
// inside) and overlap no other opening of the host.
//
// Band: when an opening that changes size does not fit (one that grows past
// its host's edge, or a concave one that shrinks out of a concave host),
// every opening of the host that changes size is replaced by one band: the
// part of the host between two lines level with the ground (for a
// horizontal host, two lines running east-west), with the sum of their
// baseline areas. The band lies as close to the openings' centroid as it
// can, within the host and clear of the openings that keep their size
// (doors). It spans the host from edge to edge.
//
// Cannot place: a band that does not fit, or an opening whose baseline area
// is no area at all.
BaselineOpenings baselineOpenings(const Polygon& host, const std::vector<OpeningShape>& openings);

// A point turned about the vertical axis through the origin, clockwise seen
// from above, so that every azimuth grows by degrees; quarter turns are
// exact. The variant _090 is the building turned by 90.
Point turned(Point p, double degrees);
Polygon turned(Polygon polygon, double degrees);

// Whether the polygon lies inside the host (edges may touch) and whether two
// polygons of one plane overlap (touching is no overlap): the checks the
// placement makes, for the tests of a written file.
// Points closer to an edge than tolerance times the host's size lie on it.
bool insidePolygon(const Polygon& inner, const Polygon& host, double tolerance = 1e-9);
bool polygonsOverlap(const Polygon& a, const Polygon& b);

}  // namespace qorbb::exporter
