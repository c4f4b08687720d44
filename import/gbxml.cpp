// Reading a gbXML building into the plain records of a qorbb model: the
// document, its units and its polygons.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "gbxml_reader.h"
#include "import.h"
#include "rules.h"

namespace qorbb::import {
namespace gbxml {
namespace {

// Turns a gbXML file into an ImportResult that holds either a finished model or a status and a
// message. Reader::read checks the file, settles the length unit, indexes the elements that others
// refer to by id, then has the spaces grouped, the surfaces read and the names settled, in that
// order. Points come from polygon(), which reads a PolyLoop or turns to rectangle(); for an
// opening, rectangle() may call polygon() again on the host surface. Failures meet in error_,
// where the first message stays, and later steps test ok() before they use what was read.
std::string trimmed(const char* message) {
  std::string s(message);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

bool named(Node node, std::string_view name) { return elementNameIs(node, name); }

// The matches are collected before use, so a caller can check how many there are and index them,
// as the coordinate readers do.
std::vector<Node> children(Node parent, std::string_view name) {
  std::vector<Node> out;
  for (Node c = findChild(parent, name); c; c = findNextSibling(c, name)) out.push_back(c);
  return out;
}

Node child(Node parent, std::string_view name) { return findChild(parent, name); }

std::string attribute(Node node, const char* name) { return getAttribute(node, name); }

// An attribute the element carries, or one its document type gives a value.
bool hasAttribute(Node node, const char* name) {
  return qorbb::hasAttribute(node, name) || hasAttributeText(node, name);
}

std::string text(Node node) {
  std::string s = textContent(node);
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  // A text of blanks alone is already empty here, so start stays 0 and substr gives an empty
  // string.
  std::size_t start = 0;
  while (start < s.size() && blank(s[start])) ++start;
  return s.substr(start);
}

// The whole string has to be a number: "12.5" is read, while "12.5 m", "1,5" and an empty string
// give nothing. from_chars takes a point as decimal sign whatever the locale, and does not skip
// leading blanks, so element content goes through text() first.
std::optional<double> number(const std::string& s) {
  double value = 0;
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  // from_chars does not accept a leading plus sign; the test for an empty string comes first
  // because begin is dereferenced.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // from_chars also reads "inf" and "nan" without an error, hence the separate test for a finite
  // value.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The value of element in SI by its "unit" attribute; a missing unit is the
// schema's SI default.
std::optional<double> Reader::valueOf(Node owner, Node element, FactorOf factorOf, const char* defaultUnit) {
  if (!element) return std::nullopt;
  std::string raw = text(element);
  auto v = number(raw);
  if (!v) {
    fail(fmt::format("{}: {} \"{}\" is not a number", describe(owner),
                     elementName(element), raw));
    return std::nullopt;
  }
  std::string unit = hasAttribute(element, "unit") ? attribute(element, "unit") : defaultUnit;
  auto factor = factorOf(unit);
  if (!factor) {
    fail(fmt::format("{}: {} has the unit \"{}\", which this import cannot convert",
                     describe(owner), elementName(element), unit));
    return std::nullopt;
  }
  // The text can be a finite number and still overflow here: 1e308 with a factor of 10 becomes
  // infinite.
  double si = *v * *factor;
  if (!std::isfinite(si)) {
    fail(fmt::format("{}: {} \"{}\" is out of range", describe(owner),
                     elementName(element), raw));
    return std::nullopt;
  }
  return si;
}

// A number of a RectangularGeometry: its element's text in the file's
// length unit (or the geometry's own unit), in metres; angles in degrees.
std::optional<double> Reader::rectangleValue(Node owner, Node geometry, const char* name, bool length) {
  Node element = child(geometry, name);
  // A missing element and one that is not a number end in the same failure, since each of these
  // values is required for the rectangle.
  auto v = element ? number(text(element)) : std::nullopt;
  if (!v) {
    fail(fmt::format("{}: its RectangularGeometry has no {} that is a number", describe(owner), name));
    return std::nullopt;
  }
  if (!length) return *v;
  double factor = lengthFactor_;
  if (hasAttribute(geometry, "unit")) {
    auto own = lengthFactor(attribute(geometry, "unit"));
    if (!own) {
      fail(fmt::format("{}: its RectangularGeometry has the unit \"{}\", which this import cannot convert",
                       describe(owner), attribute(geometry, "unit")));
      return std::nullopt;
    }
    // The geometry's own unit replaces the file's factor; the two are not multiplied.
    factor = *own;
  }
  return *v * factor;
}

// The corner of a RectangularGeometry: its CartesianPoint, three
// coordinates for a surface, two (along the host's width and up its height)
// for an opening.
std::optional<Point> Reader::rectangleCorner(Node owner, Node geometry, std::size_t coordinates) {
  Node point = child(geometry, "CartesianPoint");
  std::vector<Node> coords = children(point, "Coordinate");
  // An opening asks for two coordinates and may carry three; a surface needs exactly three. The
  // upper bound also keeps the loop below within xyz.
  if (coords.size() < coordinates || coords.size() > 3) {
    fail(fmt::format("{}: its RectangularGeometry's CartesianPoint has {} coordinates, not {}", describe(owner),
                     coords.size(), coordinates));
    return std::nullopt;
  }
  // For an opening the third value stays 0, and rectangle() uses only x and y of the result.
  double xyz[3] = {0, 0, 0};
  for (std::size_t i = 0; i < coordinates; ++i) {
    auto v = number(text(coords[i]));
    if (!v || !std::isfinite(*v * lengthFactor_)) {
      fail(fmt::format("{}: coordinate \"{}\" is not a number", describe(owner), text(coords[i])));
      return std::nullopt;
    }
    xyz[i] = *v * lengthFactor_;
  }
  return Point{xyz[0], xyz[1], xyz[2]};
}

// The polygon of a surface or an opening that carries a RectangularGeometry
// and no PlanarGeometry: a surface's from its corner, azimuth, tilt, width
// and height; an opening's in its surface's rectangle.
std::optional<std::vector<Point>> Reader::rectangle(Node owner) {
  Node geometry = child(owner, "RectangularGeometry");
  const bool opening = named(owner, "Opening");
  // For a surface, host and owner are the same element, so the code below can read the corner and
  // angles from the host and the size from the owner in both cases.
  Node host = opening ? parentElement(owner) : owner;
  Node hostGeometry = child(host, "RectangularGeometry");
  std::optional<Point> corner;
  std::optional<double> azimuth, tilt;
  if (opening && !child(host, "RectangularGeometry")) {
    // The host's rectangle from its polygon: the azimuth and tilt of its
    // normal, and its bottom-left corner seen from outside.
    auto points = polygon(host);
    // This cannot recurse further: the branch is entered only when the host has no
    // RectangularGeometry, so polygon() either reads the host's PolyLoop or fails.
    if (!points) return std::nullopt;
    const Point n = newellArea(*points).normal;
    constexpr double degree = 3.14159265358979323846 / 180;
    // The clamp keeps a rounding excess such as 1.0000000001 from making acos return NaN. A normal
    // with z 1 gives tilt 0, one with z 0 gives 90.
    tilt = std::acos(std::clamp(n.z, -1.0, 1.0)) / degree;
    // The angle runs from the y axis towards the x axis: normal (1, 0, 0) gives 90 and (0, -1, 0)
    // gives 180. A level surface has no horizontal direction to measure, so 0 is taken.
    azimuth = std::fabs(n.x) + std::fabs(n.y) < 1e-9 ? 0 : std::atan2(n.x, n.y) / degree;
    // A unit rectangle at the origin, built by the same function that builds surfaces, makes its
    // second and fourth points direction vectors that agree with the azimuth and tilt just found.
    const std::vector<Point> frame = rectanglePolygon({0, 0, 0}, *azimuth, *tilt, 1, 1);
    const Point u = frame[1], v = frame[3];  // unit width and height directions
    corner = points->front();
    auto along = [](const Point& p, const Point& d) { return p.x * d.x + p.y * d.y + p.z * d.z; };
    for (const Point& p : *points) {
      // The lowest point along v wins, and among points within 1e-6 m of that height the one least
      // far along u. With (u, v) corners (5, 0), (5, 3), (0, 3), (0, 0) the search starts at (5,
      // 0) and ends at (0, 0).
      const double dv = along(p, v) - along(*corner, v), du = along(p, u) - along(*corner, u);
      if (dv < -1e-6 || (dv < 1e-6 && du < 0)) corner = p;
    }
  } else {
    if (!hostGeometry) {
      fail(fmt::format("{}: no PlanarGeometry PolyLoop, and a RectangularGeometry without a corner", describe(owner)));
      return std::nullopt;
    }
    corner = rectangleCorner(host, hostGeometry, 3);
    azimuth = rectangleValue(host, hostGeometry, "Azimuth", false);
    tilt = rectangleValue(host, hostGeometry, "Tilt", false);
  }
  auto width = rectangleValue(owner, geometry, "Width", true);
  auto height = rectangleValue(owner, geometry, "Height", true);
  // The optionals are dereferenced below without further tests. That holds because each reader
  // above records a failure whenever it returns nothing.
  if (!ok()) return std::nullopt;
  if (!opening) return rectanglePolygon(*corner, *azimuth, *tilt, *width, *height);
  auto at = rectangleCorner(owner, geometry, 2);
  if (!at) return std::nullopt;
  return openingPolygon(*corner, *azimuth, *tilt, at->x, at->y, *width, *height);
}

std::optional<std::vector<Point>> Reader::polygon(Node owner, bool quiet) {
  if (quiet) {
    // The polygon if it can be read, and no failure if not; nor does it
    // count as built from a rectangle.
    const std::string kept = error_;
    // Noted before the inner call, which may insert the id itself; an id listed by an earlier,
    // ordinary reading has to stay listed.
    const bool listed = rectangular_.count(attribute(owner, "id")) > 0;
    std::optional<std::vector<Point>> points = polygon(owner, false);
    // Putting the old message back makes ok() hold again if it held before the call, so a surface
    // can be measured for the summary without ending the import.
    error_ = kept;
    if (!listed) rectangular_.erase(attribute(owner, "id"));
    return points;
  }
  Node loop = child(child(owner, "PlanarGeometry"), "PolyLoop");
  if (!loop) {
    if (!child(owner, "RectangularGeometry")) {
      fail(fmt::format("{}: no PlanarGeometry PolyLoop", describe(owner)));
      return std::nullopt;
    }
    auto points = rectangle(owner);
    if (!points) return std::nullopt;
    // A width or height of 0 gives a numerically valid rectangle that encloses nothing; it is
    // refused before the id is listed as built from a rectangle.
    if (newellArea(*points).area <= 1e-9) {
      fail(fmt::format("{}: its RectangularGeometry has no area", describe(owner)));
      return std::nullopt;
    }
    rectangular_.insert(attribute(owner, "id"));
    return points;
  }
  std::vector<Point> points;
  for (Node p : children(loop, "CartesianPoint")) {
    std::vector<Node> coords = children(p, "Coordinate");
    if (coords.size() != 3) {
      fail(fmt::format("{}: a CartesianPoint has {} coordinates, not 3", describe(owner),
                       coords.size()));
      return std::nullopt;
    }
    double xyz[3];
    for (int i = 0; i < 3; ++i) {
      std::string raw = text(coords[static_cast<std::size_t>(i)]);
      auto v = number(raw);
      if (!v) {
        fail(fmt::format("{}: coordinate \"{}\" is not a number", describe(owner), raw));
        return std::nullopt;
      }
      xyz[i] = *v * lengthFactor_;
      // Tested after scaling, since the product can overflow although number() returned a finite
      // value.
      if (!std::isfinite(xyz[i])) {
        fail(fmt::format("{}: coordinate \"{}\" is out of range", describe(owner), raw));
        return std::nullopt;
      }
    }
    points.push_back({xyz[0], xyz[1], xyz[2]});
  }
  // A loop A B C A becomes A B C. The size test protects front() and back() on an empty loop.
  if (points.size() >= 2 && std::fabs(points.front().x - points.back().x) < 1e-12 &&
      std::fabs(points.front().y - points.back().y) < 1e-12 &&
      std::fabs(points.front().z - points.back().z) < 1e-12)
    points.pop_back();  // a loop written closed
  // Counted after the closing point is gone, so A B A is refused as two points.
  if (points.size() < 3) {
    fail(fmt::format("{}: its polygon has {} points, fewer than 3", describe(owner), points.size()));
    return std::nullopt;
  }
  // Three or more points on one line pass the count but have no area, and so no usable normal.
  if (newellArea(points).area <= 1e-9) {
    fail(fmt::format("{}: its polygon has no area", describe(owner)));
    return std::nullopt;
  }
  return points;
}

// Status 65 is for input that is not gbXML, either malformed XML or another root element; the
// other failures give 1. Failures up to the root element return at once, later ones gather in
// error_ and are reported at the end.
ImportResult Reader::read(const std::filesystem::path& input) {
  ImportResult result;
  // A file that is not there says nothing about gbXML.
  std::error_code missing;
  // The overload with an error_code reports through it instead of throwing, and a status that
  // could not be determined counts as not existing.
  const std::filesystem::file_status found = std::filesystem::status(input, missing);
  if (!std::filesystem::exists(found) || std::filesystem::is_directory(found)) {
    result.status = 1;
    result.message = fmt::format("{} cannot be read: {}", input.string(),
                                 std::filesystem::is_directory(found) ? "it is a folder"
                                 : missing                             ? missing.message()
                                                                       : "no such file");
    return result;
  }
  CXmlDoc doc;
  ForeignFileProblem problem;
  doc.loadForeign(input, problem);
  if (!doc.hasDocument()) {
    result.status = problem.unreadable ? 1 : 65;
    result.message = problem.unreadable ? fmt::format("{} cannot be read", input.string())
                                        : fmt::format("{} is not a gbXML file: not well-formed XML at line {}: {}",
                                                      input.string(), problem.line, trimmed(problem.message.c_str()));
    return result;
  }
  // gbXML needs no entities; refusing their declarations keeps every text of
  // the document as long as the file itself.
  if (doc.declaresEntities()) {
    result.status = 1;
    result.message = fmt::format("{}: declares entities in a document type, which a gbXML file does not use",
                                 input.string());
    return result;
  }
  Node root = doc.rootElement();
  if (!named(root, "gbXML")) {
    result.status = 65;
    result.message = fmt::format("{} is not a gbXML file: its root element is {}", input.string(),
                                 root ? elementName(root) : std::string("missing"));
    return result;
  }
  std::string lengthUnit = hasAttribute(root, "lengthUnit") ? attribute(root, "lengthUnit") : "Meters";
  std::string areaUnit = hasAttribute(root, "areaUnit") ? attribute(root, "areaUnit") : "SquareMeters";
  auto lf = lengthFactor(lengthUnit);
  if (!lf) fail(fmt::format("gbXML: lengthUnit \"{}\" is not a unit this import can convert", lengthUnit));
  if (!areaFactor(areaUnit)) fail(fmt::format("gbXML: areaUnit \"{}\" is not a unit this import can convert", areaUnit));
  // Has to be set before the first polygon is read, because coordinates are scaled to metres as
  // they are parsed. The area unit is only checked, and no factor for it is kept.
  if (lf) lengthFactor_ = *lf;

  Node campus = child(root, "Campus");
  // A campus may hold several buildings; their spaces are read together,
  // each taking its occupancy from its own building's type.
  std::vector<Node> buildings = children(campus, "Building");
  if (ok() && buildings.empty()) fail("gbXML: no Campus with a Building");
  if (Node azimuth = child(child(campus, "Location"), "CADModelAzimuth")) {
    auto v = number(text(azimuth));
    if (!v) fail(fmt::format("Location: CADModelAzimuth \"{}\" is not a number", text(azimuth)));
    else campusAzimuth_ = *v;
  }

  // Fills a map from id to element for the lookups by reference in element(). emplace leaves an
  // existing entry alone, so of two elements with the same id the first is the one found. A
  // missing id fails the import.
  auto index = [&](std::map<std::string, Node>& map, Node parent, const char* name) {
    for (Node n : children(parent, name)) {
      std::string id = attribute(n, "id");
      if (id.empty()) {
        fail(fmt::format("{} (line {}): no id", name, lineNumber(n)));
        return;
      }
      map.emplace(id, n);
    }
  };
  index(constructions_, root, "Construction");
  index(layers_, root, "Layer");
  index(materials_, root, "Material");
  index(windowTypes_, root, "WindowType");
  index(zones_, root, "Zone");
  std::vector<Node> spaces;
  for (Node building : buildings) {
    // The vector keeps the spaces in document order, while spaces_ is sorted by id and is shared
    // by the buildings.
    for (Node sp : children(building, "Space")) spaces.push_back(sp);
    index(spaces_, building, "Space");
  }
  std::vector<Node> surfaces = children(campus, "Surface");
  if (ok() && surfaces.empty()) fail("gbXML: the Campus has no Surface");
  if (ok() && spaces.empty())
    fail(buildings.size() > 1 ? "gbXML: no Building has a Space" : "gbXML: the Building has no Space");

  groupBlocks(root, spaces);
  if (ok()) gatherSpaceCorners(surfaces);

  // Stopping at the first failure avoids work whose result would be thrown away with the model.
  for (Node s : surfaces) {
    if (!ok()) break;
    surface(s);
  }
  // Copied only after the surfaces, whose reading adds ids; coming from a set, the list is sorted
  // and without duplicates.
  model_.summary.rectangular.assign(rectangular_.begin(), rectangular_.end());
  if (ok()) finishNames();
  if (!ok()) {
    result.status = 1;
    result.message = error_;
    return result;
  }
  // The model is moved out, which leaves the Reader spent: one Reader serves one file.
  result.model = std::move(model_);
  return result;
}

}  // namespace gbxml

ImportResult readGbxml(const std::filesystem::path& input, bool unconditionedAsSemiheated) {
  gbxml::Reader reader(unconditionedAsSemiheated);
  return reader.read(input);
}

}  // namespace qorbb::import
