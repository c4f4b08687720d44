/*
 * Fits the openings of a host surface to their baseline areas by working in the host's plane: 3D
 * points become flat coordinates in a Frame, are scaled, tested and clipped there, and go back to
 * 3D. Each opening that must change is first scaled about its own centroid. If one of them then
 * leaves the host or overlaps another opening, all the changed ones are replaced by a single strip
 * cut across the host, with the same total area. The public tests for containment and overlap use
 * the same flat helpers. No state outlives a call, but flat points can be compared only when the
 * same Frame made them.
 */
#include "baseline_polygons.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace qorbb::exporter {
namespace {

struct Flat {
  double s = 0, t = 0;
};
using FlatPolygon = std::vector<Flat>;

Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point times(Point a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point cross(Point a, Point b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector stays zero; dividing by its length would fill the frame with NaN.
Point unit(Point a) {
  double l = std::sqrt(dot(a, a));
  return l > 0 ? times(a, 1 / l) : Point{};
}

// Coordinates in the plane of a polygon: t runs up the plane (for a
// horizontal plane, north), s across it, both measured from origin.
struct Frame {
  Point origin, across, up, normal;

  // Drops the distance from the plane, so back(flat(p)) returns the projection of p, not p itself,
  // when p lies off the plane.
  Flat flat(Point p) const {
    Point d = minus(p, origin);
    return {dot(d, across), dot(d, up)};
  }
  Point back(Flat f) const { return add(origin, add(times(across, f.s), times(up, f.t))); }
  FlatPolygon flat(const Polygon& polygon) const {
    FlatPolygon out;
    out.reserve(polygon.size());
    for (const Point& p : polygon) out.push_back(flat(p));
    return out;
  }
  Polygon back(const FlatPolygon& polygon) const {
    Polygon out;
    out.reserve(polygon.size());
    for (const Flat& f : polygon) out.push_back(back(f));
    return out;
  }
};

// across, up and normal form a right-handed set. A wall with normal (0,-1,0) gets up (0,0,1) and
// across (1,0,0), so s runs to the right for someone facing the wall from the side its normal
// points to.
Frame frameOf(const Polygon& polygon) {
  Frame frame;
  frame.origin = polygon.empty() ? Point{} : polygon.front();
  frame.normal = import::newellArea(polygon).normal;
  // The part of the z axis that lies in the plane. For a unit normal its squared length is the
  // squared sine of the tilt.
  Point vertical = minus(Point{0, 0, 1}, times(frame.normal, frame.normal.z));
  // Less than about half a degree from level: the plane is horizontal.
  if (dot(vertical, vertical) < 1e-4) vertical = minus(Point{0, 1, 0}, times(frame.normal, frame.normal.y));
  frame.up = unit(vertical);
  frame.across = cross(frame.up, frame.normal);
  return frame;
}

// Positive for counterclockwise points with s to the right and t up, negative for clockwise, 0 for
// an empty polygon. Measuring from the first point keeps precision when the coordinates are large.
double signedArea(const FlatPolygon& p) {
  double twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Flat& a = p[i];
    const Flat& b = p[(i + 1) % p.size()];
    twice += (a.s - p[0].s) * (b.t - p[0].t) - (b.s - p[0].s) * (a.t - p[0].t);
  }
  return twice / 2;
}

// Works relative to the first point and adds it back at the end. The divisor is six times the
// area, which is 3 * twice.
Flat centroid(const FlatPolygon& p) {
  double twice = 0, cs = 0, ct = 0;
  const Flat o = p.empty() ? Flat{} : p[0];
  for (std::size_t i = 0; i < p.size(); ++i) {
    Flat a{p[i].s - o.s, p[i].t - o.t};
    Flat b{p[(i + 1) % p.size()].s - o.s, p[(i + 1) % p.size()].t - o.t};
    double c = a.s * b.t - b.s * a.t;
    twice += c;
    cs += (a.s + b.s) * c;
    ct += (a.t + b.t) * c;
  }
  if (std::fabs(twice) <= 0) {
    // No area: the mean of the points.
    Flat mean;
    for (const Flat& f : p) {
      mean.s += f.s / static_cast<double>(p.size());
      mean.t += f.t / static_cast<double>(p.size());
    }
    return mean;
  }
  return {o.s + cs / (3 * twice), o.t + ct / (3 * twice)};
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. Divided by the length of o-a it is the distance of b from that line.
double cross2(Flat o, Flat a, Flat b) { return (a.s - o.s) * (b.t - o.t) - (a.t - o.t) * (b.s - o.s); }

double distanceToSegment(Flat p, Flat a, Flat b) {
  double ds = b.s - a.s, dt = b.t - a.t;
  double l2 = ds * ds + dt * dt;
  // Clamping u keeps the nearest point on the segment; a segment of no length is measured as the
  // point a.
  double u = l2 > 0 ? std::clamp(((p.s - a.s) * ds + (p.t - a.t) * dt) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(p.s - (a.s + u * ds), p.t - (a.t + u * dt));
}

enum class Where { outside, boundary, inside };

Where locate(Flat p, const FlatPolygon& polygon, double eps) {
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Flat& a = polygon[j];
    const Flat& b = polygon[i];
    // Tested before the crossing count, which rounding could tip either way for a point this close
    // to an edge.
    if (distanceToSegment(p, a, b) <= eps) return Where::boundary;
    // Counts edges crossed to the right of p. The strict comparison on both ends counts a corner
    // level with p once, and it rules out level edges, so b.t - a.t is never zero here.
    if ((a.t > p.t) != (b.t > p.t) && p.s < (b.s - a.s) * (p.t - a.t) / (b.t - a.t) + a.s) in = !in;
  }
  return in ? Where::inside : Where::outside;
}

// Whether two segments cross at a point inside both (not at an end, and not
// lying along each other).
bool crossProperly(Flat a, Flat b, Flat c, Flat d, double eps) {
  double lab = std::hypot(b.s - a.s, b.t - a.t), lcd = std::hypot(d.s - c.s, d.t - c.t);
  // Dividing by the segment length turns the cross products into distances, which can be compared
  // with eps; the max avoids a division by zero.
  double d1 = cross2(a, b, c) / std::max(lab, eps), d2 = cross2(a, b, d) / std::max(lab, eps);
  double d3 = cross2(c, d, a) / std::max(lcd, eps), d4 = cross2(c, d, b) / std::max(lcd, eps);
  return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

double sizeOf(const FlatPolygon& p) {
  double size = 0;
  for (const Flat& f : p) size = std::max({size, std::fabs(f.s), std::fabs(f.t)});
  return size;
}

// The boundary counts as inside, so an opening flush with the host's edge passes. The midpoint
// test catches an edge that spans a notch: with both ends on the notch's corners it crosses
// nothing properly, yet its middle is outside.
bool inside(const FlatPolygon& inner, const FlatPolygon& host, double eps) {
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const Flat& a = inner[i];
    const Flat& b = inner[(i + 1) % inner.size()];
    if (locate(a, host, eps) == Where::outside) return false;
    if (locate({(a.s + b.s) / 2, (a.t + b.t) / 2}, host, eps) == Where::outside) return false;
    for (std::size_t j = 0; j < host.size(); ++j)
      if (crossProperly(a, b, host[j], host[(j + 1) % host.size()], eps)) return false;
  }
  return true;
}

bool convex(const FlatPolygon& p) {
  int sign = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    double c = cross2(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// The part of subject inside the convex polygon clip.
FlatPolygon clipConvex(FlatPolygon subject, const FlatPolygon& clip) {
  // Makes the inner side of each clip edge the non-negative one, whichever way clip winds.
  const double orientation = signedArea(clip) > 0 ? 1 : -1;
  for (std::size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
    const Flat& p = clip[e];
    const Flat& q = clip[(e + 1) % clip.size()];
    FlatPolygon out;
    for (std::size_t i = 0; i < subject.size(); ++i) {
      const Flat& a = subject[i];
      const Flat& b = subject[(i + 1) % subject.size()];
      double da = orientation * cross2(p, q, a), db = orientation * cross2(p, q, b);
      if (da >= 0) out.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        // One of da and db is negative and the other is not, so the divisor is never zero. With da
        // = 3 and db = -1 the cut lies at u = 0.75 of the way from a to b.
        double u = da / (da - db);
        out.push_back({a.s + u * (b.s - a.s), a.t + u * (b.t - a.t)});
      }
    }
    subject = std::move(out);
  }
  return subject;
}

// Interiors that share area. Exact for a convex polygon (every opening
// drawn as a rectangle); for two concave ones, a corner or the centroid of
// one inside the other, or edges that cross.
bool overlap(const FlatPolygon& a, const FlatPolygon& b, double eps) {
  // eps is a length, so eps * size is an area: eps 1e-8 and size 10 ignore a shared area up to
  // 1e-7. Openings that merely touch therefore do not overlap. The polygon clipped against must be
  // the convex one, hence the swapped arguments in the second case.
  const double size = std::max(sizeOf(a), sizeOf(b));
  if (convex(b)) return std::fabs(signedArea(clipConvex(a, b))) > eps * size;
  if (convex(a)) return std::fabs(signedArea(clipConvex(b, a))) > eps * size;
  for (const Flat& p : a)
    if (locate(p, b, eps) == Where::inside) return true;
  for (const Flat& p : b)
    if (locate(p, a, eps) == Where::inside) return true;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j)
      if (crossProperly(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()], eps)) return true;
  return locate(centroid(a), b, eps) == Where::inside || locate(centroid(b), a, eps) == Where::inside;
}

// The part of the polygon with lo <= t <= hi (Sutherland-Hodgman against the
// two lines).
FlatPolygon clipBetween(const FlatPolygon& polygon, double lo, double hi) {
  auto clip = [](const FlatPolygon& in, double level, bool keepAbove) {
    FlatPolygon out;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const Flat& a = in[i];
      const Flat& b = in[(i + 1) % in.size()];
      bool aIn = keepAbove ? a.t >= level : a.t <= level;
      bool bIn = keepAbove ? b.t >= level : b.t <= level;
      if (aIn) out.push_back(a);
      if (aIn != bIn) {
        // The ends lie on different sides of the level, so b.t differs from a.t. The new point
        // takes level itself, not an interpolated value, so both ends of a cut are exactly level.
        double u = (level - a.t) / (b.t - a.t);
        out.push_back({a.s + u * (b.s - a.s), level});
      }
    }
    return out;
  };
  FlatPolygon out = clip(clip(polygon, lo, true), hi, false);
  // A line through a corner gives that corner twice.
  FlatPolygon distinct;
  for (const Flat& f : out)
    if (distinct.empty() || f.s != distinct.back().s || f.t != distinct.back().t) distinct.push_back(f);
  // The points form a ring, so the last one is also a neighbour of the first.
  while (distinct.size() > 1 && distinct.front().s == distinct.back().s && distinct.front().t == distinct.back().t)
    distinct.pop_back();
  return distinct;
}

double areaBetween(const FlatPolygon& polygon, double lo, double hi) {
  return std::fabs(signedArea(clipBetween(polygon, lo, hi)));
}

// The level at which the area between fixed and it reaches target, going up
// (or down) from fixed; nothing when the host ends first.
std::optional<double> reach(const FlatPolygon& host, double fixed, double end, double target, bool upward) {
  auto area = [&](double other) { return upward ? areaBetween(host, fixed, other) : areaBetween(host, other, fixed); };
  // The small slack lets a target equal to the whole remaining area through despite rounding.
  if (area(end) < target * (1 - 1e-12)) return std::nullopt;
  double near = fixed, far = end;
  // Bisection: near stays on the side with too little area, and far is the level returned. It
  // stops once no double lies between them. On a host 4 wide, going up from 0, a target of 6 gives
  // 1.5.
  for (int i = 0; i < 200 && near != far; ++i) {
    double mid = near + (far - near) / 2;
    if (mid == near || mid == far) break;
    (area(mid) < target ? near : far) = mid;
  }
  return far;
}

// A range of heights t. It blocks the host's whole width, since a band runs from side to side.
struct Interval {
  double lo = 0, hi = 0;
};

std::optional<FlatPolygon> band(const FlatPolygon& host, double target, double centre,
                                const std::vector<Interval>& keep, double eps) {
  double bottom = std::numeric_limits<double>::infinity(), top = -bottom;
  for (const Flat& f : host) {
    bottom = std::min(bottom, f.t);
    top = std::max(top, f.t);
  }
  // Tries a band centred on the openings, one from the bottom, one from the top, and one against
  // each side of every kept range. On a host 4 wide and 3 high with target 4, centre 1.5 and a
  // kept range 1 to 2, the centred band 1 to 2 is blocked. The bands 0 to 1 and 2 to 3 are equally
  // near, and 0 to 1 wins because it was added first.
  std::vector<Interval> candidates;
  auto up = [&](double lo) {
    if (auto hi = reach(host, lo, top, target, true)) candidates.push_back({lo, *hi});
  };
  auto down = [&](double hi) {
    if (auto lo = reach(host, hi, bottom, target, false)) candidates.push_back({*lo, hi});
  };
  // Centred on the openings: the half height that gives the area.
  centre = std::clamp(centre, bottom, top);
  // The largest half height that keeps a centred band within the host.
  double reachable = std::min(centre - bottom, top - centre);
  if (areaBetween(host, centre - reachable, centre + reachable) >= target) {
    double near = 0, far = reachable;
    for (int i = 0; i < 200; ++i) {
      double mid = near + (far - near) / 2;
      if (mid == near || mid == far) break;
      (areaBetween(host, centre - mid, centre + mid) < target ? near : far) = mid;
    }
    candidates.push_back({centre - far, centre + far});
  }
  up(bottom);
  down(top);
  for (const Interval& k : keep) {
    if (k.hi < top) up(k.hi);
    if (k.lo > bottom) down(k.lo);
  }
  const Interval* best = nullptr;
  for (const Interval& c : candidates) {
    // A band may touch a kept range, or overlap it by up to eps.
    bool clear = std::none_of(keep.begin(), keep.end(),
                              [&](const Interval& k) { return c.lo < k.hi - eps && k.lo + eps < c.hi; });
    if (!clear) continue;
    if (!best || std::fabs((c.lo + c.hi) / 2 - centre) < std::fabs((best->lo + best->hi) / 2 - centre)) best = &c;
  }
  if (!best) return std::nullopt;
  return clipBetween(host, best->lo, best->hi);
}

}  // namespace

// polygons and inBand run parallel to openings. An opening that changes size needs at least one
// point, because its first corner is read. On cannotPlace the polygons may be partly filled, and
// failed is the index of the opening that stopped the work.
BaselineOpenings baselineOpenings(const Polygon& host, const std::vector<OpeningShape>& openings) {
  BaselineOpenings result;
  result.polygons.resize(openings.size());
  result.inBand.assign(openings.size(), false);
  const Frame frame = frameOf(host);
  const FlatPolygon flatHost = frame.flat(host);
  const double eps = 1e-9 * std::max(sizeOf(flatHost), 1e-3);

  std::vector<FlatPolygon> placed(openings.size());
  std::vector<bool> changes(openings.size(), false);
  std::optional<std::size_t> misfit;
  for (std::size_t i = 0; i < openings.size(); ++i) {
    const OpeningShape& o = openings[i];
    FlatPolygon flat = frame.flat(o.polygon);
    // An opening whose area stays the same keeps its exact points, but is still placed as an
    // obstacle for the others.
    if (o.proposedArea > 0 && std::fabs(o.baselineArea - o.proposedArea) <= sameArea * o.proposedArea) {
      placed[i] = flat;
      result.polygons[i] = o.polygon;
      continue;
    }
    // Written as negations so that NaN is refused too, along with zero areas and a ratio that
    // overflows.
    if (!(o.baselineArea > 0) || !(o.proposedArea > 0) || !std::isfinite(o.baselineArea / o.proposedArea)) {
      result.outcome = BaselineOpenings::Outcome::cannotPlace;
      result.failed = i;
      return result;
    }
    changes[i] = true;
    // Area grows with the square of length: from 2 to 4.5 the ratio is 2.25 and k is 1.5.
    const double k = std::sqrt(o.baselineArea / o.proposedArea);
    const Flat c = centroid(flat);
    for (Flat& f : flat) f = {c.s + k * (f.s - c.s), c.t + k * (f.t - c.t)};
    placed[i] = std::move(flat);
    // Scaled in 3D about the centroid, so that the polygon keeps its own
    // plane even where the host's plane differs a little.
    const Point c3 = frame.back(c);
    // Moves the centre of scaling along the normal to the depth of the opening's first corner.
    // Without it, an opening 0.05 in front of the host would end up at 0.075 for k = 1.5.
    const Point offset = times(frame.normal, dot(minus(o.polygon.front(), c3), frame.normal));
    Polygon scaled;
    scaled.reserve(o.polygon.size());
    for (const Point& p : o.polygon) scaled.push_back(add(add(c3, offset), times(minus(p, add(c3, offset)), k)));
    result.polygons[i] = std::move(scaled);
  }
  // Every opening that changed size must fit: inside the host, clear of the
  // others. One that grew past its host's edge does not; nor does a concave
  // one that shrank out of a concave host.
  for (std::size_t i = 0; i < openings.size() && !misfit; ++i) {
    if (!changes[i]) continue;
    bool fits = inside(placed[i], flatHost, eps);
    for (std::size_t j = 0; j < openings.size() && fits; ++j)
      if (j != i && overlap(placed[i], placed[j], eps)) fits = false;
    if (!fits) misfit = i;
  }
  if (!misfit) return result;

  // One band for every opening that changes size.
  double target = 0, weighted = 0, weight = 0;
  std::vector<Interval> keep;
  std::size_t first = openings.size();
  for (std::size_t i = 0; i < openings.size(); ++i) {
    const FlatPolygon flat = frame.flat(openings[i].polygon);
    if (!changes[i]) {
      Interval k{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
      for (const Flat& f : flat) {
        k.lo = std::min(k.lo, f.t);
        k.hi = std::max(k.hi, f.t);
      }
      keep.push_back(k);
      continue;
    }
    if (first == openings.size()) first = i;
    // Applies the ratio to the area as drawn in the host's plane, the measure in which the band is
    // cut: ratio 1.5 and a drawn area of 2 add 3.
    target += openings[i].baselineArea / openings[i].proposedArea * std::fabs(signedArea(flat));
    double a = std::fabs(signedArea(flat));
    weighted += centroid(flat).t * a;
    weight += a;
  }
  std::optional<FlatPolygon> strip = band(flatHost, target, weight > 0 ? weighted / weight : 0, keep, eps);
  // Fewer than three points enclose no area.
  if (!strip || strip->size() < 3) {
    result.outcome = BaselineOpenings::Outcome::cannotPlace;
    result.failed = *misfit;
    return result;
  }
  result.outcome = BaselineOpenings::Outcome::band;
  // The band winds as the first opening it replaces did.
  const bool reverse = (signedArea(*strip) > 0) != (signedArea(frame.flat(openings[first].polygon)) > 0);
  if (reverse) std::reverse(strip->begin(), strip->end());
  for (std::size_t i = 0; i < openings.size(); ++i) {
    if (!changes[i]) continue;
    result.inBand[i] = true;
    // The first changed opening carries the whole band; the others get an empty polygon, with
    // inBand telling that the band covers them.
    result.polygons[i] = i == first ? frame.back(*strip) : Polygon{};
  }
  return result;
}

// Turns clockwise seen from above, about the z axis: 90 takes (0,1) to (1,0), and -90 counts as
// 270. Quarter turns swap coordinates exactly, free of the rounding of cos and sin. An angle that
// is not finite leaves the point as it is.
Point turned(Point p, double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (!std::isfinite(r)) return p;
  if (r < 0) r += 360;
  if (r == 0) return p;
  if (r == 90) return {p.y, -p.x, p.z};
  if (r == 180) return {-p.x, -p.y, p.z};
  if (r == 270) return {-p.y, p.x, p.z};
  const double a = r * std::numbers::pi / 180;
  const double c = std::cos(a), s = std::sin(a);
  return {p.x * c + p.y * s, -p.x * s + p.y * c, p.z};
}

Polygon turned(Polygon polygon, double degrees) {
  for (Point& p : polygon) p = turned(p, degrees);
  return polygon;
}

// tolerance is relative to the host's size: 1e-6 on a host of size 20 allows 2e-5. inner is
// projected onto the host's plane, so its distance from that plane plays no part.
bool insidePolygon(const Polygon& inner, const Polygon& host, double tolerance) {
  const Frame frame = frameOf(host);
  const FlatPolygon flatHost = frame.flat(host);
  return inside(frame.flat(inner), flatHost, tolerance * std::max(sizeOf(flatHost), 1e-3));
}

// b is projected onto the plane of a, so two parallel polygons at different depths can overlap;
// sharing just an edge does not count.
bool polygonsOverlap(const Polygon& a, const Polygon& b) {
  const Frame frame = frameOf(a);
  const FlatPolygon fa = frame.flat(a);
  return overlap(fa, frame.flat(b), 1e-9 * std::max(sizeOf(fa), 1e-3));
}

}  // namespace qorbb::exporter
