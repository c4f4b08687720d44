/*
 * Turns what a gbXML file says about units, polygons, surface types and names into the factors,
 * areas, angles and class codes of the model. Each function works from its arguments alone and
 * keeps nothing between calls. The geometry runs as a chain: a polygon gives an area and a unit
 * normal, the normal gives tilt and azimuth, and polygon and normal together give an outline from
 * which the slab bands are cut. The text rules search lower-cased names for words, and their tests
 * are ordered because the first match decides. Input that fits no rule comes back as an empty
 * optional, an unknown role, a default class or an empty message, not as an exception.
 */
#include "rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <utility>

#include <fmt/format.h>

#include "rules/sectors.h"
#include "rules/units.h"
#include "xml/number.h"

namespace qorbb::import {
namespace {

using Factors = std::initializer_list<std::pair<std::string_view, double>>;

// The match is exact, case included. An unknown unit gives no value rather than a factor of 1, so
// a caller can tell it from a unit that needs no conversion.
std::optional<double> lookup(Factors factors, std::string_view unit) {
  for (const auto& [name, factor] : factors)
    if (name == unit) return factor;
  return std::nullopt;
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Angles are kept to a thousandth of a degree: coordinate noise of 1e-7 on a
// surface a few centimetres across moves its normal by less than that.
double roundAngle(double degreesValue) { return std::round(degreesValue * 1e3) / 1e3; }

Point cross(Point a, Point b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double length(Point a) { return std::sqrt(dot(a, a)); }

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char matters: std::tolower is undefined for the negative values that
  // bytes of UTF-8 text can have as plain char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Finds parts of words too, so "wood" also matches "redwood". The text must already be lower case,
// as the words are.
bool containsAny(const std::string& text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

}  // namespace

// Here and in the factor functions below, a value in the given unit times the factor is the value
// in the model's unit: 250 Centimeters times 0.01 is 2.5 m.
std::optional<double> lengthFactor(std::string_view unit) {
  return lookup({{"Meters", 1.0},
                 {"Centimeters", 0.01},
                 {"Millimeters", 0.001},
                 {"Kilometers", 1000.0},
                 {"Feet", units::metresPerFoot},
                 {"Inches", units::metresPerInch},
                 {"Yards", units::metresPerYard},
                 {"Miles", units::metresPerMile}},
                unit);
}

std::optional<double> areaFactor(std::string_view unit) {
  return lookup({{"SquareMeters", 1.0},
                 {"SquareCentimeters", 1e-4},
                 {"SquareMillimeters", 1e-6},
                 {"SquareKilometers", 1e6},
                 {"SquareFeet", units::squareMetresPerSquareFoot},
                 {"SquareInches", units::metresPerInch * units::metresPerInch},
                 {"SquareYards", units::metresPerYard * units::metresPerYard},
                 {"SquareMiles", units::metresPerMile * units::metresPerMile}},
                unit);
}

std::optional<double> conductivityFactor(std::string_view unit) {
  return lookup({{"WPerMeterK", 1.0},
                 {"WPerCmC", 100.0},
                 {"BtuPerHourFtF", units::rounded::conductivitySiPerIp},
                 {"BtuInPerHourSquareFtF", units::rounded::conductivitySiPerIpInch}},
                unit);
}

std::optional<double> resistanceFactor(std::string_view unit) {
  return lookup({{"SquareMeterKPerW", 1.0}, {"HrSquareFtFPerBTU", units::rounded::rValueSiPerIp}}, unit);
}

std::optional<double> transmittanceFactor(std::string_view unit) {
  return lookup({{"WPerSquareMeterK", 1.0}, {"BtuPerHourSquareFtF", units::rounded::uFactorSiPerIp}}, unit);
}

std::optional<double> fractionFactor(std::string_view unit) {
  return lookup({{"Fraction", 1.0}, {"Percent", 0.01}}, unit);
}

std::optional<double> densityFactor(std::string_view unit) {
  return lookup({{"KgPerCubicM", 1.0},
                 {"KgPerCubicCm", 1e6},
                 {"GramsPerCubicCm", 1000.0},
                 {"LbsPerCubicFt", units::rounded::densitySiPerIp},
                 {"LbsPerCubicIn", units::rounded::densitySiPerIpInch}},
                unit);
}

std::optional<double> specificHeatFactor(std::string_view unit) {
  return lookup({{"JPerKgK", 1.0}, {"BTUPerLbF", units::specificHeatSiPerIp}, {"BtuPerLbF", units::specificHeatSiPerIp}}, unit);
}

// Adds the cross products of a triangle fan from the first point. Triangles in a concave notch
// come out with the opposite sign and subtract, so concave outlines are right too. The normal
// follows the winding: counter-clockwise seen from above gives +z.
PolygonArea newellArea(const std::vector<Point>& points) {
  PolygonArea result;
  if (points.size() < 3) return result;
  // Sum relative to the first point: the same result as the textbook sum, but
  // without the loss of digits of coordinates far from the origin.
  Point sum;
  const Point origin = points.front();
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    Point c = cross(minus(points[i], origin), minus(points[i + 1], origin));
    sum.x += c.x;
    sum.y += c.y;
    sum.z += c.z;
  }
  double twiceArea = length(sum);
  // Points on one line have no normal to divide out, and a NaN or infinite coordinate ends here as
  // well; both return the untouched result.
  if (!std::isfinite(twiceArea) || twiceArea <= 0) return result;
  result.area = twiceArea / 2;
  result.normal = {sum.x / twiceArea, sum.y / twiceArea, sum.z / twiceArea};
  return result;
}

// Turns a normal that points against the side its surface type calls for, but only when the
// surface is clearly sloped. A roof wound downwards, n.z = -1, becomes +1; a steep one with n.z =
// -0.3 stays as drawn, since there the winding may be right.
Point orientNormal(Point n, Side side) {
  const double horizontalLimit = std::sin(30.0 * std::numbers::pi / 180.0);  // elevation 30 degrees
  if (side == Side::asDrawn || std::fabs(n.z) <= horizontalLimit) return n;
  bool flip = (side == Side::up) ? n.z < 0 : n.z > 0;
  return flip ? Point{-n.x, -n.y, -n.z} : n;
}

// Tilt is the elevation of the normal: 90 faces up, 0 is vertical, -90 faces down. Azimuth runs
// clockwise from north (+y), so a normal along +x gives 90 before campusAzimuth is added.
Facing facing(Point n, double campusAzimuth) {
  Facing f;
  double horizontal = std::hypot(n.x, n.y);
  f.tilt = roundAngle(degrees(std::atan2(n.z, horizontal)));
  // A level surface has no compass direction, so the azimuth is left unset. The test can compare
  // exactly because the tilt is already rounded.
  if (f.tilt == 90.0 || f.tilt == -90.0) return f;
  double azimuth = degrees(std::atan2(n.x, n.y)) + campusAzimuth;
  azimuth = roundAngle(std::fmod(azimuth, 360.0));
  // std::fmod keeps the sign, so -90 becomes 270 here. The check after it catches rounding:
  // 359.9996 was rounded up to 360 and must become 0 to stay in the range from 0 to below 360.
  if (azimuth < 0) azimuth += 360.0;
  if (azimuth >= 360.0) azimuth -= 360.0;
  f.azimuth = azimuth;
  return f;
}

CompassDirection compassDirection(double azimuth) {
  SectorSplit split = splitAzimuth(azimuth);
  // An azimuth a hair below a sector's start can divide up into it.
  return {split.first, std::max(0.0, split.azimuth - 45.0 * split.first)};
}

SurfaceKind surfaceKind(std::string_view type) {
  if (type == "ExteriorWall") return {SurfaceRole::envelope, Side::asDrawn};
  if (type == "Roof") return {SurfaceRole::envelope, Side::up};
  if (type == "ExposedFloor" || type == "RaisedFloor") return {SurfaceRole::envelope, Side::down};
  if (type == "UndergroundWall") return {SurfaceRole::belowGradeWall, Side::asDrawn};
  if (type == "SlabOnGrade") return {SurfaceRole::slabOnGrade, Side::down};
  if (type == "UndergroundSlab") return {SurfaceRole::belowGradeFloor, Side::down};
  if (type == "InteriorWall" || type == "InteriorFloor" || type == "Ceiling" ||
      type == "UndergroundCeiling")
    return {SurfaceRole::interior, Side::asDrawn};
  if (type == "Shade" || type == "Air" || type == "FreestandingColumn" || type == "EmbeddedColumn")
    return {SurfaceRole::skipped, Side::asDrawn};
  // Kept apart from the skipped role, so that a type not listed here can be told from one left out
  // on purpose.
  return {SurfaceRole::unknown, Side::asDrawn};
}

// Upper limits belong to the shallower band: a depth of exactly 1.0 m is still "bw_0_to_1m".
const char* belowGradeWallBand(double depth) {
  if (depth <= 1.0) return "bw_0_to_1m";
  if (depth <= 2.0) return "bw_1_to_2m";
  return "bw_gt_2m";
}

// Gathers what insetArea needs. The normal must be of unit length and follow the winding of these
// points, as newellArea returns it; one turned by orientNormal would flip the sign of every turn,
// giving a square a corner term of -4 instead of 4.
Outline outline(const std::vector<Point>& points, Point n) {
  Outline o;
  std::size_t count = points.size();
  if (count < 3) return o;
  o.area = newellArea(points).area;
  for (std::size_t i = 0; i < count; ++i) {
    const Point& prev = points[(i + count - 1) % count];
    const Point& here = points[i];
    const Point& next = points[(i + 1) % count];
    Point in = minus(here, prev);
    Point out = minus(next, here);
    o.perimeter += length(out);
    double lin = length(in), lout = length(out);
    if (lin <= 0 || lout <= 0) continue;
    // Signed turn at the corner, positive when it turns the way the polygon
    // winds around its normal (a convex corner).
    double sine = dot(cross(in, out), n) / (lin * lout);
    double cosine = dot(in, out) / (lin * lout);
    double turn = std::atan2(sine, cosine);
    const double limit = 179.0 * std::numbers::pi / 180.0;  // a spike counts as nearly turned back
    // The tangent of half a turn grows without bound towards 180 degrees, so one spike would swamp
    // the sum. At 179 degrees it is about 115.
    turn = std::clamp(turn, -limit, limit);
    // Moving both edges at a corner inwards by d shortens the perimeter by 2 d tan(turn / 2). A
    // right-angled corner adds 1, and a reflex corner subtracts.
    o.cornerTerm += std::tan(turn / 2);
  }
  return o;
}

// Area left when every edge moves inwards by d. For a 30 m by 20 m slab, a = 600, p = 100 and k =
// 4, so d = 6 leaves 600 - 600 + 144 = 144, which is 18 by 8.
double insetArea(const Outline& o, double d) {
  if (d <= 0) return o.area;
  const double a = o.area, p = o.perimeter, k = o.cornerTerm;
  // The inner polygon shrinks while f(d) = a - p d + k d^2 falls; it is gone
  // at the first root, or at the lowest point of f when f has no root.
  double vanish;
  if (k > 0) {
    double disc = p * p - 4 * k * a;
    vanish = disc >= 0 ? (p - std::sqrt(disc)) / (2 * k) : p / (2 * k);
  } else if (k < 0) {
    double disc = p * p - 4 * k * a;  // > 0 since k < 0
    // With k negative the root of the discriminant exceeds p, so numerator and denominator are
    // both negative and this root is the positive one.
    vanish = (p - std::sqrt(disc)) / (2 * k);
    if (vanish < 0) vanish = (p + std::sqrt(disc)) / (2 * k);
  } else {
    vanish = p > 0 ? a / p : 0;
  }
  // Past the vanishing depth the parabola can rise again and would report area for a polygon that
  // is gone. The negated test also sends a NaN here.
  if (!(d < vanish)) return 0;
  double inner = a - p * d + k * d * d;
  return std::clamp(inner, 0.0, a);
}

// Splits the slab by distance from its edge; the bands add up to the whole area, apart from
// slivers dropped by add. The 30 m by 20 m slab on grade has 504 m2 inside 1 m and 144 m2 inside 6
// m, giving bands of 96, 360 and 144 m2.
std::vector<Band> slabBands(const Outline& o, bool belowGrade) {
  std::vector<Band> bands;
  auto add = [&](const char* code, double area) {
    if (area > 1e-9) bands.push_back({code, area});
  };
  if (belowGrade) {
    double in6 = insetArea(o, 6);
    add("bf_0_to_6m", o.area - in6);
    add("bf_gt_6m", in6);
  } else {
    double in1 = insetArea(o, 1), in6 = insetArea(o, 6);
    add("sog_0_to_1m", o.area - in1);
    add("sog_1_to_6m", in1 - in6);
    add("sog_gt_6m", in6);
  }
  return bands;
}

std::string windowFramingClass(std::string_view frame, std::string_view name, bool glazedDoor) {
  std::string text = lower(frame) + " " + lower(name);
  // Nonmetal words are tested first, so a "wood curtain wall" counts as nonmetal. A glazed door
  // named "storefront" likewise takes the storefront class before the door test is reached.
  if (containsAny(text, {"wood", "vinyl", "pvc", "fiberglass", "fibreglass", "timber", "nonmetal",
                         "non-metal", "composite"}))
    return "nonmetalframing";
  if (containsAny(text, {"curtain", "storefront", "store front"})) return "mfcurtainstorefront";
  if (glazedDoor || containsAny(text, {"entrance"})) return "mfentrancedoor";
  return "mfother";
}

std::string skylightKind(std::string_view frame, std::string_view name) {
  std::string text = lower(frame) + " " + lower(name);
  // Must come before the plain "curb" test, because "without curb" and "no curb" contain that
  // word.
  if (containsAny(text, {"without curb", "no curb", "curbless"})) return "skylwithoutcurb";
  if (containsAny(text, {"plastic", "acrylic", "polycarbonate", "dome"})) return "skylcurbplastic";
  if (containsAny(text, {"curb"})) return "skylcurbglass";
  return "skylwithoutcurb";
}

std::string opaqueDoorClass(std::string_view openingType, std::string_view name) {
  std::string text = lower(name);
  if (openingType == "SlidingDoor" || containsAny(text, {"overhead", "roll-up", "rollup", "garage", "rolling"}))
    return "opaquedoornoswing";
  return "opaquedoorswing";
}

bool residentialBuildingType(std::string_view type) {
  return type == "SingleFamily" || type == "MultiFamily" || type == "Dormitory" || type == "Hotel" ||
         type == "Motel";
}

std::vector<Point> rectanglePolygon(Point corner, double azimuth, double tilt, double width, double height) {
  return openingPolygon(corner, azimuth, tilt, 0, 0, width, height);
}

// The tilt here is measured from straight up, 0 for a flat roof and 90 for a wall, unlike the
// elevation that facing returns. The offsets along and up lie in the host's own plane.
std::vector<Point> openingPolygon(Point hostCorner, double hostAzimuth, double hostTilt, double along, double up,
                                  double width, double height) {
  constexpr double degree = 3.14159265358979323846 / 180;
  const double a = hostAzimuth * degree, t = hostTilt * degree;
  // The outward normal, x east, y north, z up; the width runs to the right
  // of one who faces the surface from outside, the height up its slope.
  const Point n{std::sin(t) * std::sin(a), std::sin(t) * std::cos(a), std::cos(t)};
  // For a south wall, azimuth 180 and tilt 90, n is (0, -1, 0), u is (1, 0, 0) and v is (0, 0, 1):
  // width runs east and height up.
  const Point u{-std::cos(a), std::sin(a), 0};
  const Point v{n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
  auto at = [&](double x, double y) {
    return Point{hostCorner.x + x * u.x + y * v.x, hostCorner.y + x * u.y + y * v.y,
                 hostCorner.z + x * u.z + y * v.z};
  };
  // Counter-clockwise seen from outside, so newellArea of these points gives back the outward
  // normal n.
  return {at(along, up), at(along + width, up), at(along + width, up + height), at(along, up + height)};
}

std::string implausibleU(AssemblyKind kind, double u) {
  struct Range {
    const char* what;
    double low, high;
  };
  static constexpr Range ranges[] = {{"opaque construction", 0.05, 6}, {"door", 0.3, 10}, {"window or skylight", 0.5, 8}};
  // The enumerator's value is the index, so the table must keep the order of AssemblyKind.
  const Range& r = ranges[static_cast<int>(kind)];
  // Written as a negation so that a NaN is reported too. Both limits themselves pass, and an empty
  // string means nothing was found.
  if (!(u >= r.low)) return fmt::format("U {} W/m2K is below the {} W/m2K of any {}", formatNumber(u), formatNumber(r.low), r.what);
  if (u > r.high) return fmt::format("U {} W/m2K is above the {} W/m2K of any {}", formatNumber(u), formatNumber(r.high), r.what);
  return {};
}

std::string implausibleShgc(double shgc) {
  if (shgc > 0.9) return fmt::format("SHGC {} is above the 0.9 of clear single glazing", formatNumber(shgc));
  return {};
}

// Takes the first usable R-number: "Fiberglass R-19" gives 19, and "R-13 + R-5" gives 13. In
// "R-value" no digit follows, so the search goes on.
std::optional<double> namedIpRValue(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c != 'R' && c != 'r') continue;
    // "R" as a word of its own start: not the r of "Fiberglass".
    if (i > 0 && std::isalpha(static_cast<unsigned char>(name[i - 1]))) continue;
    std::size_t at = i + 1;
    while (at < name.size() && (name[at] == '-' || name[at] == ' ' || name[at] == '=')) ++at;
    std::size_t end = at;
    while (end < name.size() && (std::isdigit(static_cast<unsigned char>(name[end])) || name[end] == '.')) ++end;
    if (end == at || !std::isdigit(static_cast<unsigned char>(name[at]))) continue;
    const double value = parseNumber(name.substr(at, end - at));
    if (value > 0 && std::isfinite(value)) return value;
  }
  return std::nullopt;
}

bool rValueLooksIp(double siR, double namedIp) {
  constexpr double ipToSi = units::rounded::namedRValueSiPerIp;  // 1 h ft2 F/Btu in m2 K/W
  if (!(siR > 0) || !(namedIp > 0)) return false;
  // Compares ratios, not differences, to see which reading of the name lies closer. For a named
  // R-19, a stated 19 matches the bare number and gives true, while 3.35 matches the converted
  // value and gives false; the turning point is near 8.
  return std::fabs(std::log(siR / namedIp)) < std::fabs(std::log(siR / (namedIp * ipToSi)));
}

}  // namespace qorbb::import
