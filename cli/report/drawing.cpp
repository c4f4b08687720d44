/*
 * Draws a building as inline SVG, from its polygons when the exporter yields both proposed and
 * baseline outlines, and otherwise as compass roses of window-to-wall ratios. drawBuilding makes
 * that choice, and both ways end in Drawing objects whose counts are also written as data
 * attributes. For polygons, project flattens model points, boundsOf measures the result, and
 * axonometric sorts, scales and writes the faces; the bounds handed to it must come from that same
 * projection. For roses, rose scales the ratios to a radius and wedge outlines each sector.
 */
#include "drawing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "gbxml_export.h"
#include "rules/sectors.h"

namespace qorbb::report {

namespace fs = std::filesystem;

namespace {

using exporter::Polygon;
using import::Point;

constexpr double pi = 3.14159265358979323846;

// Text of a model file (a variant suffix) in SVG text or an attribute value.
std::string escaped(const std::string& text) {
  // Builds a new string from the input characters, so the ampersand of an entity just written is
  // not escaped again. Bytes of multi-byte UTF-8 characters pass through unchanged.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// ---- axonometric -----------------------------------------------------------
//
// Seen from the south-west and above: east runs to the right and up, north to
// the left and up, height straight up. Far faces are drawn first, so that
// nearer ones cover them.

struct Screen {
  double x, y;
};

// SVG's y grows downward, hence the minus on the vertical term. With c about 0.866 and s 0.5, the
// point (10, 0, 3) lands at (8.66, -8): to the right and up.
Screen project(const Point& p) {
  const double c = std::cos(pi / 6), s = std::sin(pi / 6);
  return {(p.x - p.y) * c, -((p.x + p.y) * s + p.z)};
}

// Nearness to the viewer, who stands to the south-west, above.
double nearness(const Polygon& polygon) {
  // The mean over the corners, so that a face with many corners ranks no nearer for that alone. A
  // wall along y = 0, with x from 0 to 10 and z from 0 to 3, gets -5 + 1.8 = -3.2; the same wall
  // at y = 8 gets -11.2 and is drawn before it.
  double sum = 0;
  for (const Point& p : polygon) sum += -(p.x + p.y) + 1.2 * p.z;
  return polygon.empty() ? 0 : sum / polygon.size();
}

// Points into the outlines instead of copying the polygon, so the outlines must outlive the list
// of faces.
struct Face {
  const Polygon* polygon;
  std::string cls;
  double order;
};

const char* surfaceClass(const std::string& type) {
  if (type == "Roof") return "roof";
  if (type == "ExteriorWall" || type == "UndergroundWall") return "wall";
  return "floor";
}

// The class an opening is drawn in; none for an air opening, which is no
// part of the envelope.
const char* openingClass(const std::string& openingType, bool inRoof) {
  // The order of the tests matters: air and door types are settled before the roof is considered,
  // so a door in a roof stays a door, while any other opening there becomes a skylight whatever
  // its type says.
  if (openingType == "Air") return nullptr;
  if (openingType.find("Door") != std::string::npos) return "door";
  return inRoof || openingType.find("Skylight") != std::string::npos ? "skylight" : "window";
}

// Starts inside out, so that the first point added sets all four sides.
struct Bounds {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  void add(Screen s) {
    minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
  }
  bool empty() const { return minX > maxX; }
};

Bounds boundsOf(const exporter::VariantOutlines& v) {
  Bounds b;
  for (const exporter::SurfaceOutline& s : v.surfaces)
    for (const Point& p : s.polygon) b.add(project(p));
  return b;
}

// The north arrow at (x, y): north in the drawing's projection, or straight up for a plan.
std::string northArrow(double x, double y, Screen north) {
  // The projection does not keep lengths, so the direction is scaled to 1 first: a ground vector
  // of length 1 can come out 1.22 long. A zero vector falls back to (0, -1), which is up on the
  // screen.
  double length = std::hypot(north.x, north.y);
  double dx = length > 0 ? north.x / length : 0, dy = length > 0 ? north.y / length : -1;
  const double r = 16;
  // (-dy, dx) is perpendicular to the arrow and gives the two base corners of its head, 5 units to
  // either side of the shaft. The letter sits beyond the tip on the same line.
  return fmt::format(
      "<g class=\"north\"><line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\"/>"
      "<polygon points=\"{:.1f},{:.1f} {:.1f},{:.1f} {:.1f},{:.1f}\"/>"
      "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">N</text></g>",
      x - dx * r, y - dy * r, x + dx * r, y + dy * r, x + dx * (r + 8), y + dy * (r + 8), x + dx * r - dy * 5,
      y + dy * r + dx * 5, x + dx * r + dy * 5, y + dy * r - dx * 5, x + dx * (r + 19), y + dy * (r + 19) + 4);
}

// The bounds are passed in, not measured here, so that several buildings can share one scale.
Drawing axonometric(const exporter::VariantOutlines& v, const std::string& label, const Bounds& bounds,
                    double width, double height) {
  Drawing d{label, v.suffix, v.turn, 0, 0, {}};
  std::vector<Face> faces;
  for (const exporter::SurfaceOutline& s : v.surfaces) {
    // Openings take the host's order, not their own: a window low in its wall has a smaller mean
    // height and would otherwise sort before the wall and be covered by it.
    double order = nearness(s.polygon);
    faces.push_back({&s.polygon, surfaceClass(s.surfaceType), order});
    // An opening is drawn just after its host.
    for (const exporter::OpeningOutline& o : s.openings) {
      const char* kind = openingClass(o.openingType, s.surfaceType == "Roof");
      if (!kind) continue;
      std::string cls = kind;
      faces.push_back({&o.polygon, cls, order + 1e-9});
      if (cls == "window") ++d.windows;
      if (cls == "skylight") ++d.skylights;
    }
  }
  // Stability backs up the 1e-9 step: with very large coordinates the addition can be lost to
  // rounding, and an opening then still follows its host because it was pushed later.
  std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.order < b.order; });
  const double margin = 24;
  // The lower limit keeps the divisions below defined when all points share one screen coordinate.
  double spanX = std::max(bounds.maxX - bounds.minX, 1e-9), spanY = std::max(bounds.maxY - bounds.minY, 1e-9);
  // The smaller ratio fits both directions without distortion. A 500 by 340 drawing leaves 452 by
  // 292 inside the margins; spans of 20 and 10 allow 22.6 and 29.2, so 22.6 is used.
  double scale = std::min((width - 2 * margin) / spanX, (height - 2 * margin) / spanY);
  // Moves the bounds' minimum to the margin plus half the unused room. In the example above the
  // height takes 226 of 292, so the building starts at y = 24 + 33 = 57.
  double offX = margin + ((width - 2 * margin) - spanX * scale) / 2 - bounds.minX * scale;
  double offY = margin + ((height - 2 * margin) - spanY * scale) / 2 - bounds.minY * scale;
  std::string body;
  for (const Face& f : faces) {
    std::string points;
    for (const Point& p : *f.polygon) {
      Screen s = project(p);
      points += fmt::format("{}{:.1f},{:.1f}", points.empty() ? "" : " ", offX + s.x * scale, offY + s.y * scale);
    }
    body += fmt::format("<polygon class=\"{}\" points=\"{}\"/>\n", f.cls, points);
  }
  // True north stays where it is whatever the variant's turn: the building
  // turns under it. The model's +y axis points modelAzimuth clockwise from
  // true north, so true north is +y turned back by that angle.
  const double azimuth = v.modelAzimuth * pi / 180;
  // An azimuth of 90 gives (-1, 0, 0): with +y pointing east, true north lies along the model's
  // -x.
  Screen n = project({-std::sin(azimuth), std::cos(azimuth), 0});
  Screen o = project({0, 0, 0});
  // Label and suffix are escaped here; body and arrow are already markup and must go in as they
  // are.
  d.svg = fmt::format(
      "<svg class=\"drawing\" width=\"{0:.0f}\" height=\"{1:.0f}\" viewBox=\"0 0 {0:.0f} {1:.0f}\" role=\"img\" "
      "aria-label=\"{2}\" data-variant=\"{3}\" data-turn=\"{4:g}\" data-windows=\"{5}\" data-skylights=\"{6}\">\n"
      "<title>{2}</title>\n{7}{8}\n<text class=\"caption\" x=\"8\" y=\"{1:.0f}\" dy=\"-6\">{2}</text></svg>",
      width, height, escaped(label), escaped(v.suffix), v.turn, d.windows, d.skylights, body,
      northArrow(width - 28, 34, {n.x - o.x, n.y - o.y}));
  return d;
}

// ---- compass rose ------------------------------------------------------------

std::string wedge(double cx, double cy, int sector, double radius) {
  // Sine for x and minus cosine for y measure the angle clockwise from the top, so azimuth 90 lies
  // to the right of the centre. An angle past 360 does no harm, since only its sine and cosine are
  // used.
  double a0 = sectorAzimuth(sector, -22.5) * pi / 180, a1 = sectorAzimuth(sector, 22.5) * pi / 180;
  return fmt::format("M{:.1f},{:.1f} L{:.1f},{:.1f} A{:.1f},{:.1f} 0 0 1 {:.1f},{:.1f} Z", cx, cy,
                     cx + radius * std::sin(a0), cy - radius * std::cos(a0), radius, radius,
                     cx + radius * std::sin(a1), cy - radius * std::cos(a1));
}

// The window-to-wall ratio of each sector as a wedge, proposed and baseline,
// turned by the variant's rotation.
Drawing rose(const BaselineReport& r, const std::string& label, const std::string& suffix, double turn, double size,
             bool withProposed, std::size_t windows, std::size_t skylights) {
  Drawing d{label, suffix, turn, windows, skylights, {}};
  const double cx = size / 2, cy = size / 2 + 4, radius = size / 2 - 28;
  // The ratio that reaches the full radius, at least 0.5. The proposed ratios count even when
  // their wedges are left out, so the small roses keep the main one's proportions. At size 320 the
  // radius is 132, and a ratio of 0.4 under a top of 0.5 reaches 105.6.
  double top = 0.5;
  for (int s = 0; s < sectorCount; ++s)
    top = std::max({top, windowWallRatio(r.proposed, s).value_or(0), windowWallRatio(r.baseline, s).value_or(0)});
  std::string rings;
  for (double ring : {0.2, 0.4, 0.6, 0.8, 1.0}) {
    // The rings ascend, so the first one beyond the top ends the loop; the tolerance keeps a ring
    // that equals the top.
    if (ring > top + 1e-9) break;
    rings += fmt::format("<circle class=\"ring{}\" cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\"/>\n",
                         ring == 0.4 ? " limit" : "", cx, cy, radius * ring / top);
  }
  std::string wedges;
  for (int s = 0; s < sectorCount; ++s) {
    // Proposed goes in before baseline, so the baseline wedge is painted over it. A sector with no
    // ratio, or a ratio of zero, gets no wedge.
    if (withProposed)
      if (std::optional<double> p = windowWallRatio(r.proposed, s); p && *p > 0)
        wedges += fmt::format("<path class=\"proposed\" d=\"{}\"><title>{} proposed {:.1f} %</title></path>\n",
                              wedge(cx, cy, s, radius * *p / top), sectorName(s), *p * 100);
    if (std::optional<double> b = windowWallRatio(r.baseline, s); b && *b > 0)
      wedges += fmt::format("<path class=\"baseline\" d=\"{}\"><title>{} baseline {:.1f} %</title></path>\n",
                            wedge(cx, cy, s, radius * *b / top), sectorName(s), *b * 100);
  }
  std::string labels;
  for (int s = 0; s < sectorCount; s += 2) {
    double a = sectorAzimuth(s, 0) * pi / 180;
    labels += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n",
                          cx + (radius + 12) * std::sin(a), cy - (radius + 12) * std::cos(a) + 4,
                          std::string(1, static_cast<char>(std::toupper(sectorName(s)[0]))));
  }
  // Only rings and wedges are inside the rotated group. The compass letters follow it, so they
  // stay upright and in place while the building's sectors turn clockwise beneath them.
  d.svg = fmt::format(
      "<svg class=\"drawing rose\" width=\"{0:.0f}\" height=\"{1:.0f}\" viewBox=\"0 0 {0:.0f} {1:.0f}\" role=\"img\" "
      "aria-label=\"{2}\" data-variant=\"{3}\" data-turn=\"{4:g}\" data-windows=\"{5}\" data-skylights=\"{6}\">\n"
      "<title>{2}</title>\n<g transform=\"rotate({4:g} {7:.1f} {8:.1f})\">\n{9}{10}</g>\n{11}"
      "<text class=\"caption\" x=\"6\" y=\"{1:.0f}\" dy=\"-4\">{2}</text></svg>",
      size, size + 8, escaped(label), escaped(suffix), turn, windows, skylights, cx, cy, rings, wedges, labels);
  return d;
}

}  // namespace

BuildingDrawings drawBuilding(const fs::path& folder, const BaselineReport& r) {
  BuildingDrawings out;
  exporter::ExportOptions options{folder, r.jobPath, {}};
  std::string error;
  std::optional<exporter::VariantOutlines> proposed = exporter::proposedOutlines(options, error);
  std::optional<std::vector<exporter::VariantOutlines>> variants;
  // Asked for only once the proposed outlines exist, so a failure there leaves its own message in
  // error.
  if (proposed) variants = exporter::baselineOutlines(options, error);
  if (proposed && variants && !variants->empty()) {
    out.fromGeometry = true;
    // Proposed and baseline at one scale, side by side.
    Bounds both = boundsOf(*proposed);
    Bounds b = boundsOf(variants->front());
    // Two opposite corners are enough to widen one box by another.
    both.add({b.minX, b.minY});
    both.add({b.maxX, b.maxY});
    out.main.push_back(axonometric(*proposed, "proposed", both, 500, 340));
    out.main.push_back(axonometric(variants->front(), "baseline " + variants->front().suffix, both, 500, 340));
    // Each small drawing is fitted to its own bounds, so sizes cannot be compared between variants
    // as they can in the main pair.
    for (const exporter::VariantOutlines& v : *variants)
      out.variants.push_back(
          axonometric(v, fmt::format("{} ({:g}°)", v.suffix, v.turn), boundsOf(v), 240, 180));
    return out;
  }
  std::error_code ec;
  fs::path jobFolder = (folder / fs::path(std::u8string(r.jobPath.begin(), r.jobPath.end()))).parent_path();
  // The exporter's message is used only if an import record lies beside the job file; the
  // error_code overload makes a failed lookup count as no record instead of throwing.
  out.why = fs::exists(jobFolder / "import_record.json", ec) ? error : "it was not imported from gbXML";
  std::size_t windows = 0, skylights = 0;
  for (const OpeningChange& o : r.openings) {
    windows += o.kind == "window";
    skylights += o.kind == "skylight";
  }
  out.main.push_back(rose(r, "window-to-wall ratio by sector, proposed and baseline", "", 0, 320, true, windows,
                          skylights));
  for (const VariantCheck& v : r.variants) {
    // An empty rotation means no turn and is not handed to the number parser.
    double turn = v.rotation.empty() ? 0 : modelNumber(v.rotation);
    out.variants.push_back(rose(r, fmt::format("{} ({:g}°)", v.suffix, turn), v.suffix, turn, 170, false, windows,
                                skylights));
  }
  return out;
}

}  // namespace qorbb::report
