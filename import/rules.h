// The reading rules of a gbXML import: how units, polygons, surface types,
// window types and ground contact become the values of a qorbb model. Each is
// a pure function of plain values, so its test is a table of numbers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/classification.h"
#include "rules/vocabulary.h"

namespace qorbb::import {

// ---- Units ----------------------------------------------------------------
// Each gives the factor that turns a value in the named gbXML unit into SI
// (m, m2, W/(m K), m2 K/W, W/(m2 K), fraction, kg/m3, J/(kg K)); nothing
// when the unit is not one this import knows. Names are compared exactly, as
// the gbXML schema spells them.
std::optional<double> lengthFactor(std::string_view unit);
std::optional<double> areaFactor(std::string_view unit);
std::optional<double> conductivityFactor(std::string_view unit);
std::optional<double> resistanceFactor(std::string_view unit);
std::optional<double> transmittanceFactor(std::string_view unit);  // U-value
std::optional<double> fractionFactor(std::string_view unit);       // Fraction, Percent
std::optional<double> densityFactor(std::string_view unit);
std::optional<double> specificHeatFactor(std::string_view unit);

// ---- Polygons ---------------------------------------------------------------
struct Point {
  double x = 0, y = 0, z = 0;
};

// Area and unit normal of a planar polygon by Newell's method. The normal
// follows the winding (counter-clockwise seen from its tip); it is zero, and
// the area 0, for fewer than three points or a polygon without area.
struct PolygonArea {
  double area = 0;
  Point normal;
};
PolygonArea newellArea(const std::vector<Point>& points);

// Which way a surface faces once its type is known. Near-horizontal surfaces
// (normal more than 30 degrees from horizontal) take the side their type
// implies, whatever their winding: a roof faces up, a floor or slab down.
enum class Side { asDrawn, up, down };
Point orientNormal(Point unitNormal, Side side);

// Azimuth of a normal clockwise from north in [0, 360), the campus azimuth
// (the angle of the model's y axis clockwise from true north) included, and
// tilt as the elevation of the normal above the horizontal in [-90, 90].
// Both are rounded to 0.001 degrees, so that the 1e-7 noise of exported
// coordinates does not move a surface across a class limit. A normal
// pointing straight up or down has the azimuth 0.
struct Facing {
  double azimuth = 0;
  double tilt = 0;
};
Facing facing(Point unitNormal, double campusAzimuth);

// A wall is a surface at 60 degrees or more from horizontal, so a tilt
// (elevation of its normal) between -30 and 30 degrees, both included: the
// library's tiltClass, which this import uses as it is.

// An azimuth as a compass sector (0 north ... 7 north_west) and a rotation
// from it, 0 <= rotate < 45.
struct CompassDirection {
  int sector = 0;
  double rotate = 0;
};
// Its name is the library's compassName.
CompassDirection compassDirection(double azimuth);

// ---- Surface types -------------------------------------------------------------
enum class SurfaceRole {
  envelope,         // exterior walls, roofs, exposed and raised floors: classed by geometry
  belowGradeWall,   // underground walls: depth band of the bottom edge
  slabOnGrade,      // slabs on grade: perimeter bands
  belowGradeFloor,  // underground slabs: perimeter bands
  interior,         // interior walls, floors, ceilings: borders between blocks
  skipped,          // shades, air surfaces, columns
  unknown,
};
struct SurfaceKind {
  SurfaceRole role = SurfaceRole::unknown;
  Side side = Side::asDrawn;
};
SurfaceKind surfaceKind(std::string_view surfaceType);

// ---- Ground contact ------------------------------------------------------------
// Below-grade wall band by the depth of its bottom edge below grade (m):
// up to 1 m, up to 2 m, deeper.
const char* belowGradeWallBand(double bottomDepth);

// Area of a planar polygon farther than `distance` from its edge: the inner
// parallel polygon, A - P d + K d^2 with K the sum of tan(turn / 2) over the
// corners, until it vanishes. Exact for convex polygons and for rectilinear
// ones while no inner corner meets another edge.
struct Outline {
  double area = 0;
  double perimeter = 0;
  double cornerTerm = 0;  // K
};
Outline outline(const std::vector<Point>& points, Point unitNormal);
double insetArea(const Outline& outline, double distance);

// A slab split into bands by distance from its edge: for a slab on grade
// "sog_0_to_1m", "sog_1_to_6m", "sog_gt_6m"; for a basement floor
// "bf_0_to_6m", "bf_gt_6m". Bands without area are left out; the areas add
// up to the slab's area.
struct Band {
  const char* code;
  double area;
};
std::vector<Band> slabBands(const Outline& outline, bool belowGrade);

// ---- Openings --------------------------------------------------------------------
// Framing class of vertical fenestration (an input class name) from the
// window type's frame text and name, in this order: a nonmetal frame word
// (wood, vinyl, PVC, fiberglass, timber, nonmetal, composite) gives
// "nonmetalframing"; "curtain" or "storefront" gives "mfcurtainstorefront";
// a glazed door, or "entrance" in the text, "mfentrancedoor"; everything else
// is metal framing "mfother". Words are matched without regard to case.
std::string windowFramingClass(std::string_view frame, std::string_view name, bool glazedDoor);

// Skylight kind: "without curb", "no curb" or "curbless" give
// "skylwithoutcurb"; plastic, acrylic, polycarbonate or dome
// "skylcurbplastic"; "curb" "skylcurbglass"; anything else "skylwithoutcurb".
std::string skylightKind(std::string_view frame, std::string_view name);

// Opaque door class: a sliding door, or one named overhead, roll-up, garage
// or rolling, is non-swinging ("opaquedoornoswing"); every other door
// swings ("opaquedoorswing").
std::string opaqueDoorClass(std::string_view openingType, std::string_view name);

// ---- Occupancy ---------------------------------------------------------------------
// gbXML building types whose spaces are residential under 90.1: single- and
// multi-family homes, dormitories, hotels and motels.
bool residentialBuildingType(std::string_view buildingType);

// ---- RectangularGeometry ---------------------------------------------------------
// The polygon of a surface given as a RectangularGeometry: its bottom-left
// corner seen from outside, the azimuth of its outward normal (degrees
// clockwise from north, in the model's own coordinates), its tilt (degrees
// from up: 0 a roof facing up, 90 a wall), width and height. The corners go
// counter-clockwise seen from outside, as gbXML asks: along the width,
// then up the height.
std::vector<Point> rectanglePolygon(Point corner, double azimuth, double tilt, double width, double height);
// An opening's polygon in its host's rectangle: its bottom-left corner
// `along` the host's width and `up` its height from the host's corner.
std::vector<Point> openingPolygon(Point hostCorner, double hostAzimuth, double hostTilt, double along, double up,
                                  double width, double height);

// ---- Plausibility ------------------------------------------------------------------
// What building assemblies have, by kind: a U-value (W/(m2 K)) outside the
// kind's range, or an SHGC above 0.9, is reported with why; the empty text
// means plausible. Opaque constructions 0.05 to 6 (a bare sheet with its
// surface resistances gives 5.9), doors 0.3 to 10, windows and skylights
// 0.5 to 8.
enum class AssemblyKind { opaque, door, window };
std::string implausibleU(AssemblyKind kind, double u);
std::string implausibleShgc(double shgc);
// The I-P R-value that a material's name gives: "R11 batt", "Batt, R-11",
// "R 30 board", "R-13.5"; nothing when the name gives none.
std::optional<double> namedIpRValue(std::string_view name);
// True when an SI R-value (m2 K/W) lies nearer the I-P number of the name
// than that number turned into SI: an I-P value labelled SI.
bool rValueLooksIp(double siR, double namedIp);

}  // namespace qorbb::import
