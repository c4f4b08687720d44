// Reading a gbXML building into the plain records of a qorbb model.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "import.h"
#include "rules.h"
#include "xml/number.h"

namespace qorbb::import {
namespace {

// The tree is owned by a local of Reader::read, while the index maps of the Reader hold bare
// pointers into it. No Node may be followed once read has returned.
struct DocFree {
  void operator()(xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }
};
struct CtxtFree {
  void operator()(xmlParserCtxt* ctxt) const noexcept { xmlFreeParserCtxt(ctxt); }
};
// Strings from xmlGetProp and xmlNodeGetContent are allocated by libxml2 and belong to the caller,
// so they must go back through xmlFree and not through delete.
struct XmlCharFree {
  void operator()(xmlChar* text) const noexcept { xmlFree(text); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;
using XmlText = std::unique_ptr<xmlChar, XmlCharFree>;

using Node = const xmlNode*;

// libxml2 pulls the bytes of the opened gbXML file through this.
int readFromStream(void* context, char* buffer, int length) {
  // The context is the address of the ifstream that Reader::read opened, passed through
  // xmlCtxtReadIO, so that stream has to outlive the parse.
  auto* stream = static_cast<std::ifstream*>(context);
  stream->read(buffer, length);
  // The last, short read sets eofbit and failbit but not badbit, so its bytes are still handed
  // over by gcount. The read after it returns 0, which libxml2 takes as the end of input; -1 marks
  // a real read error.
  return stream->bad() ? -1 : static_cast<int>(stream->gcount());
}

// Text and comment nodes between elements are passed over by the type test, and a null node simply
// does not match. libxml2 keeps the local name here, so a namespace prefix on the element makes no
// difference.
bool named(Node node, std::string_view name) {
  return node && node->type == XML_ELEMENT_NODE &&
         std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

// Direct children only, in document order; deeper descendants are not searched. A null parent
// gives an empty list, so a missing element upstream reads as one without children.
std::vector<Node> children(Node parent, std::string_view name) {
  std::vector<Node> out;
  if (!parent) return out;
  for (Node c = parent->children; c; c = c->next)
    if (named(c, name)) out.push_back(c);
  return out;
}

// The first match wins. Passing null through lets calls be nested, as child(child(owner,
// "PlanarGeometry"), "PolyLoop"), with a single test at the end.
Node child(Node parent, std::string_view name) {
  if (!parent) return nullptr;
  for (Node c = parent->children; c; c = c->next)
    if (named(c, name)) return c;
  return nullptr;
}

// A missing attribute and an empty one both come back as an empty string; callers that have to
// tell them apart ask hasAttribute first.
std::string attribute(Node node, const char* name) {
  if (!node) return {};
  XmlText value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
  return value ? std::string(reinterpret_cast<const char*>(value.get())) : std::string();
}

// Needed where absence selects a default: an absent unit becomes the default, while unit="" is
// still looked up as a unit.
bool hasAttribute(Node node, const char* name) {
  return node && xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// The content of nested elements is joined in as well. Only blanks at the two ends are cut, so
// line breaks inside a name stay.
std::string text(Node node) {
  if (!node) return {};
  XmlText value(xmlNodeGetContent(node));
  std::string s = value ? std::string(reinterpret_cast<const char*>(value.get())) : std::string();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && blank(s[start])) ++start;
  return s.substr(start);
}

// The whole string must be a number: "3.5" is read, while "3.5 m" stops at the space and gives
// nothing, as does an empty string. from_chars ignores the locale, so the decimal sign is a point
// on every machine.
std::optional<double> number(const std::string& s) {
  double value = 0;
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  // from_chars accepts a leading minus but no plus, so the plus is stepped over first.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // from_chars also accepts "inf" and "nan". They are turned away here, so callers only have to
  // check for overflow after multiplying by a unit factor.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// libxml2 ends its error messages with a newline, which would break the one-line message built in
// Reader::read.
std::string trimmed(const char* message) {
  std::string s(message);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// A name usable as a file name: letters, digits, "-" and "_" kept, every
// other run of characters becomes one "_".
std::string fileStem(const std::string& name) {
  // "Zone 1 / North" becomes "Zone_1_North": the blank, slash and blank form one run. Bytes beyond
  // ASCII count as other characters, so the UTF-8 bytes of one accented letter also collapse into
  // a single "_".
  std::string out;
  for (char c : name) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_';
    if (keep)
      out += c;
    else if (out.empty() || out.back() != '_')
      out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  while (!out.empty() && out.front() == '_') out.erase(out.begin());
  // A name without any usable character still needs a file, hence "block". Different names can
  // give the same stem here, by replacement or by the cut at 60; newBlock makes them unique.
  return out.empty() ? "block" : out.substr(0, 60);
}

// The SI factor of a gbXML unit name (rules.h); nothing for a unit not known.
using FactorOf = std::optional<double> (*)(std::string_view);

// One reading of a gbXML document into the records of a qorbb model. The
// first failure is kept with the element and id it concerns; after it the
// reading stops at the next check.

class Reader {
 public:
  // With semiheated set, spaces whose conditionType is "Unconditioned" go to semiheated blocks;
  // otherwise they are grouped like the other spaces.
  explicit Reader(bool semiheated) : semiheated_(semiheated) {}

  ImportResult read(const std::filesystem::path& input);

 private:
  // Later messages are dropped, since they are often only a consequence of the first. It returns
  // false so that a caller can fail and return in one statement.
  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }
  // An empty error_ is the only sign of success, so fail must not be given an empty message.
  // Methods that return an optional, an index or nothing rely on their callers to ask this.
  bool ok() const { return error_.empty(); }

  // An element without an id is located by its line in the file, so the message still leads to it.
  std::string describe(Node node) const {
    std::string id = attribute(node, "id");
    return id.empty() ? fmt::format("{} (line {})", reinterpret_cast<const char*>(node->name),
                                    xmlGetLineNo(node))
                      : fmt::format("{} {}", reinterpret_cast<const char*>(node->name), id);
  }

  // The value of element in SI by its "unit" attribute; a missing unit is the
  // schema's SI default. Nothing when the element is absent or on failure.
  std::optional<double> valueOf(Node owner, Node element, FactorOf factorOf,
                                const char* defaultUnit) {
    // An absent element is no failure. Absence and failure both return nothing, so callers first
    // test ok() and only then treat an empty result as a value not given.
    if (!element) return std::nullopt;
    std::string raw = text(element);
    auto v = number(raw);
    if (!v) {
      fail(fmt::format("{}: {} \"{}\" is not a number", describe(owner),
                       reinterpret_cast<const char*>(element->name), raw));
      return std::nullopt;
    }
    std::string unit = hasAttribute(element, "unit") ? attribute(element, "unit") : defaultUnit;
    auto factor = factorOf(unit);
    if (!factor) {
      fail(fmt::format("{}: {} has the unit \"{}\", which this import cannot convert",
                       describe(owner), reinterpret_cast<const char*>(element->name), unit));
      return std::nullopt;
    }
    // Both factors can be finite and the product still overflow, so the result is tested again
    // before it enters the model.
    double si = *v * *factor;
    if (!std::isfinite(si)) {
      fail(fmt::format("{}: {} \"{}\" is out of range", describe(owner),
                       reinterpret_cast<const char*>(element->name), raw));
      return std::nullopt;
    }
    return si;
  }

  // Returns the corners in metres, without a repeated closing point, at least three of them and
  // enclosing an area. On failure nothing is returned and the error is already set, so callers
  // just return.
  std::optional<std::vector<Point>> polygon(Node owner) {
    Node loop = child(child(owner, "PlanarGeometry"), "PolyLoop");
    if (!loop) {
      fail(child(owner, "RectangularGeometry")
               ? fmt::format("{}: no PlanarGeometry PolyLoop, only a RectangularGeometry, which this import "
                             "does not read (export the polygons, PlanarGeometry, too)",
                             describe(owner))
               : fmt::format("{}: no PlanarGeometry PolyLoop", describe(owner)));
      return std::nullopt;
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
        // lengthFactor_ has to be set from the root's lengthUnit before the first polygon is read.
        // The levels and areas computed later from these points are then in m and m2 without
        // further conversion.
        xyz[i] = *v * lengthFactor_;
        if (!std::isfinite(xyz[i])) {
          fail(fmt::format("{}: coordinate \"{}\" is out of range", describe(owner), raw));
          return std::nullopt;
        }
      }
      points.push_back({xyz[0], xyz[1], xyz[2]});
    }
    // Dropping the repeated point comes before the count below: A, B, C, A is left with three
    // corners and passes, while A, B, A is left with two and is refused.
    if (points.size() >= 2 && std::fabs(points.front().x - points.back().x) < 1e-12 &&
        std::fabs(points.front().y - points.back().y) < 1e-12 &&
        std::fabs(points.front().z - points.back().z) < 1e-12)
      points.pop_back();  // a loop written closed
    if (points.size() < 3) {
      fail(fmt::format("{}: its polygon has {} points, fewer than 3", describe(owner), points.size()));
      return std::nullopt;
    }
    // Three or more points can still lie on one line, which would leave no usable normal for the
    // facing of the surface.
    if (newellArea(points).area <= 1e-9) {
      fail(fmt::format("{}: its polygon has no area", describe(owner)));
      return std::nullopt;
    }
    return points;
  }

  // Follows an id reference. On a miss the message names the referring element, the attribute and
  // the kind expected, and null is returned with the error set.
  Node element(const std::map<std::string, Node>& index, const std::string& id, Node from,
               const char* attr, const char* kind) {
    auto it = index.find(id);
    if (it == index.end()) {
      fail(fmt::format("{}: {} \"{}\" names no {}", describe(from), attr, id, kind));
      return nullptr;
    }
    return it->second;
  }

  // Returns the index of the construction under this key; if the key is known, c is discarded.
  // Indices stay valid because constructions are only appended, and constructionIds_ grows in
  // step, so entry i of both describes the same construction.
  int addConstruction(const std::string& key, ModelConstruction c) {
    auto it = constructionByKey_.find(key);
    if (it != constructionByKey_.end()) return it->second;
    int index = static_cast<int>(model_.constructions.size());
    model_.constructions.push_back(std::move(c));
    constructionByKey_[key] = index;
    constructionIds_.push_back(key);
    return index;
  }

  std::string materialFor(Node m, double& thickness);
  int opaqueConstruction(Node surface);
  int windowConstruction(Node opening, const std::string& framingClass);
  int openingConstruction(Node opening, const std::string& inputClass, bool glazed);
  double layersResistance(Node construction, std::vector<ModelLayer>* layers);
  std::string sharedLayer(Node construction) const;
  bool refuseSharedLayer(Node construction, const std::string& layer) {
    return fail(fmt::format("{}: its Layer {} is shared by materials side by side (percentOfLayer), which this "
                            "import cannot write as layers in series; give the construction a U-value",
                            describe(construction), layer));
  }
  void surface(Node s);
  void envelopeOpenings(const std::vector<Node>& openings, ModelBlock& block, Tilt hostClass,
                        const Facing& host);
  void finishNames();

  bool semiheated_;
  std::string error_;
  // Metres per unit of the file's coordinates; it stays 1 when the root names no lengthUnit.
  double lengthFactor_ = 1;
  double campusAzimuth_ = 0;
  std::map<std::string, Node> constructions_, layers_, materials_, windowTypes_, zones_, spaces_;
  // Space id to an index into model_.blocks. It is filled completely before the first surface is
  // read, so an id not found here belongs to no Space.
  std::map<std::string, int> blockOfSpace_;
  // The keys carry the use as a prefix, "opaque:", "window:", "door:" or "glazing:", so one gbXML
  // id can serve several uses as separate constructions.
  std::map<std::string, int> constructionByKey_;
  std::vector<std::string> constructionIds_;
  std::map<std::string, int> materialIndex_;
  // Thickness in metres by material id, kept beside the model because a gbXML material has a
  // thickness of its own, while in the model it is written with each layer.
  std::map<std::string, double> materialThickness_;
  std::set<std::array<int, 3>> borderKeys_;  // two blocks, ascending, and a construction
  ImportedModel model_;
};

// Adds a material to the model at its first use and returns its id as the name. The thickness is
// set only on success; on failure the result is empty and the error is set.
std::string Reader::materialFor(Node m, double& thickness) {
  std::string id = attribute(m, "id");
  auto known = materialIndex_.find(id);
  if (known != materialIndex_.end()) {
    thickness = materialThickness_[id];
    return id;
  }
  std::string name = text(child(m, "Name"));
  // All five values are read before ok() is asked; if several are faulty, the first one is
  // reported.
  auto t = valueOf(m, child(m, "Thickness"), lengthFactor, "Meters");
  auto k = valueOf(m, child(m, "Conductivity"), conductivityFactor, "WPerMeterK");
  auto r = valueOf(m, child(m, "R-value"), resistanceFactor, "SquareMeterKPerW");
  auto rho = valueOf(m, child(m, "Density"), densityFactor, "KgPerCubicM");
  auto cp = valueOf(m, child(m, "SpecificHeat"), specificHeatFactor, "JPerKgK");
  if (!ok()) return {};
  ModelMaterial material;
  material.name = id;
  material.description = name;
  material.density = rho;
  material.specificHeat = cp;
  double thick = 0, conductivity = 0;
  // Zero or negative values count as not given. Thickness with conductivity is taken as it stands,
  // then the R-value, then conductivity alone. With conductivity and R-value but no thickness, the
  // R-value therefore decides.
  if (t && *t > 0 && k && *k > 0) {
    thick = *t;
    conductivity = *k;
  } else if (r && *r > 0 && std::isfinite((t && *t > 0 ? *t : 0.1) / *r)) {
    // The conductivity is chosen so that thickness divided by it gives the R-value back: R 2
    // without a thickness becomes 0.1 m at 0.05 W/mK, and R 4 with 0.2 m gives 0.05 W/mK too.
    thick = (t && *t > 0) ? *t : 0.1;
    conductivity = thick / *r;
    model_.summary.conversions.push_back(
        (t && *t > 0)
            ? fmt::format("material {} ({}): R-value {} m2K/W with thickness {} m, conductivity {} W/mK",
                          id, name, formatNumber(*r), formatNumber(thick), formatNumber(conductivity))
            : fmt::format("material {} ({}): R-value {} m2K/W only, written as 0.1 m at {} W/mK",
                          id, name, formatNumber(*r), formatNumber(conductivity)));
  } else if (k && *k > 0) {
    thick = 0.1;
    conductivity = *k;
    model_.summary.standIns.push_back(fmt::format(
        "material {} ({}): no thickness, 0.1 m assumed (conductivity {} W/mK)", id, name, formatNumber(*k)));
  } else {
    // Such a layer adds 0.01 / 1 = 0.01 m2K/W, so it hardly changes the construction it belongs
    // to.
    thick = 0.01;
    conductivity = 1.0;
    model_.summary.standIns.push_back(fmt::format(
        "material {} ({}): neither conductivity nor R-value, 0.01 m at 1 W/mK assumed", id, name));
  }
  material.conductivity = conductivity;
  // The index is the size before the push_back, so this line must stay ahead of it.
  materialIndex_[id] = static_cast<int>(model_.materials.size());
  materialThickness_[id] = thick;
  model_.materials.push_back(std::move(material));
  thickness = thick;
  return id;
}

// The thermal resistance of a construction's layers (m2K/W); the layers
// themselves when asked for. 0 when it has none.
double Reader::layersResistance(Node construction, std::vector<ModelLayer>* layers) {
  // Sums thickness / conductivity over the materials: 0.1 m at 0.04 W/mK and 0.2 m at 1 W/mK give
  // 2.5 + 0.2 = 2.7. Failure returns 0 as well, so callers must test ok() before reading 0 as "no
  // layers".
  double resistance = 0;
  for (Node layerId : children(construction, "LayerId")) {
    Node layer = element(layers_, attribute(layerId, "layerIdRef"), construction, "layerIdRef", "Layer");
    if (!layer) return 0;
    for (Node materialId : children(layer, "MaterialId")) {
      Node m = element(materials_, attribute(materialId, "materialIdRef"), layer, "materialIdRef",
                       "Material");
      if (!m) return 0;
      double thickness = 0;
      std::string name = materialFor(m, thickness);
      if (!ok()) return 0;
      // This reference holds only until the next materialFor, which may append to the vector and
      // move its elements. It is used up within the same pass.
      const ModelMaterial& material = model_.materials[static_cast<std::size_t>(materialIndex_[name])];
      resistance += thickness / material.conductivity;
      if (layers) layers->push_back({name, thickness});
    }
  }
  return resistance;
}

// A layer whose materials lie side by side in it (a percentOfLayer below
// 100, as a stud and its cavity) is no layer in series: the id of the first
// such layer, else empty.
std::string Reader::sharedLayer(Node construction) const {
  // An unknown layer id is passed over here without a failure; layersResistance reports it when it
  // walks the same list.
  for (Node layerId : children(construction, "LayerId")) {
    auto layer = layers_.find(attribute(layerId, "layerIdRef"));
    if (layer == layers_.end()) continue;
    for (Node m : children(layer->second, "MaterialId")) {
      if (!hasAttribute(m, "percentOfLayer")) continue;
      // A percentOfLayer that is not a number counts as shared too, so the layer is not taken as
      // one in series on doubtful data.
      auto share = number(attribute(m, "percentOfLayer"));
      if (!share || *share < 100) return layer->first;
    }
  }
  return {};
}

// Returns an index into model_.constructions, or -1 with the error set. Without layers that can be
// used in series, the construction is written as one equivalent layer.
int Reader::opaqueConstruction(Node s) {
  std::string id = attribute(s, "constructionIdRef");
  if (id.empty()) {
    auto known = constructionByKey_.find("standin:opaque");
    if (known == constructionByKey_.end()) {
      // The conductivity is 0.1 W/mK, so the 0.1 m layer below has 0.1 / 0.1 = 1 m2K/W.
      model_.materials.push_back({"standin_material", "stand-in layer, R 1 m2K/W", 0.1, {}, {}});
      model_.summary.standIns.push_back(
          "construction standin_opaque: for surfaces without a construction, one 0.1 m layer of R 1 m2K/W");
    }
    ModelConstruction c;
    c.name = "standin_opaque";
    c.description = "stand-in for surfaces without a construction";
    c.layers.push_back({"standin_material", 0.1});
    int index = addConstruction("standin:opaque", std::move(c));
    model_.summary.standIns.push_back(fmt::format("surface {}: no construction, standin_opaque used",
                                                  attribute(s, "id")));
    return index;
  }
  auto known = constructionByKey_.find("opaque:" + id);
  if (known != constructionByKey_.end()) return known->second;
  Node construction = element(constructions_, id, s, "constructionIdRef", "Construction");
  if (!construction) return -1;
  ModelConstruction c;
  c.name = id;
  c.description = text(child(construction, "Name"));
  const std::string shared = sharedLayer(construction);
  // The layers are left empty on purpose when one of them is shared, which leads into the U-value
  // branch below just like a construction without layers.
  if (shared.empty()) layersResistance(construction, &c.layers);
  if (!ok()) return -1;
  if (c.layers.empty()) {
    auto u = valueOf(construction, child(construction, "U-value"), transmittanceFactor,
                     "WPerSquareMeterK");
    if (!ok()) return -1;
    // With a shared layer, only a positive U-value can describe the construction; the assumed R 1
    // is reserved for constructions that give no layers at all.
    if (!shared.empty() && !(u && *u > 0)) {
      refuseSharedLayer(construction, shared);
      return -1;
    }
    // One layer of the resistance the U-value gives between the surfaces,
    // with ISO 6946 surface resistances of a wall (0.13 + 0.04).
    double r = (u && *u > 0) ? std::max(1.0 / *u - 0.17, 0.01) : 1.0;
    std::string material = "equivalent_" + id;
    // U 0.5 gives R 1 / 0.5 - 0.17 = 1.83, hence about 0.0546 W/mK over 0.1 m. For U 10 the
    // subtraction would go below zero, and the floor of 0.01 keeps the conductivity positive, at
    // 10 W/mK.
    model_.materials.push_back({material, "layer equivalent to " + id, 0.1 / r, {}, {}});
    c.layers.push_back({material, 0.1});
    model_.summary.standIns.push_back(
        !shared.empty()
            ? fmt::format("construction {} ({}): its layer {} has materials side by side, one 0.1 m layer of "
                          "R {} m2K/W from its U-value {}",
                          id, c.description, shared, formatNumber(r), formatNumber(*u))
        : u ? fmt::format("construction {} ({}): no layers, one 0.1 m layer of R {} m2K/W from its U-value {}",
                        id, c.description, formatNumber(r), formatNumber(*u))
          : fmt::format("construction {} ({}): neither layers nor U-value, one 0.1 m layer of R 1 m2K/W",
                        id, c.description));
  }
  return addConstruction("opaque:" + id, std::move(c));
}

// Builds one construction per window type and reuses it for later openings. Missing values are
// replaced by assumptions, each noted in the summary; the result is an index, or -1 with the error
// set.
int Reader::windowConstruction(Node opening, const std::string& framingClass) {
  std::string wt = attribute(opening, "windowTypeIdRef");
  std::string key = "window:" + wt;
  auto known = constructionByKey_.find(key);
  if (known != constructionByKey_.end()) return known->second;
  Node type = element(windowTypes_, wt, opening, "windowTypeIdRef", "WindowType");
  if (!type) return -1;
  ModelConstruction c;
  c.window = true;
  c.name = wt;
  c.description = text(child(type, "Name"));
  c.ashraeType = framingClass;
  auto u = valueOf(type, child(type, "U-value"), transmittanceFactor, "WPerSquareMeterK");
  // The SHGC at normal incidence, else the one without an angle; a type that
  // gives it only at oblique angles stands in the one nearest to normal.
  Node shgcAtNormal = nullptr, shgcPlain = nullptr, shgcNearest = nullptr;
  double nearestAngle = 0;
  for (Node g : children(type, "SolarHeatGainCoeff")) {
    std::string angle = attribute(g, "solarIncidentAngle");
    auto degrees = number(angle);
    if (degrees && *degrees == 0 && !shgcAtNormal) shgcAtNormal = g;
    if (angle.empty() && !shgcPlain) shgcPlain = g;
    // Keeps the coefficient with the smallest angle by magnitude: of 40, 20 and 60 degrees the one
    // at 20 is kept. On a tie the earlier one stays.
    if (degrees && (!shgcNearest || std::fabs(*degrees) < nearestAngle)) {
      shgcNearest = g;
      nearestAngle = std::fabs(*degrees);
    }
  }
  bool oblique = false;
  if (!shgcAtNormal) shgcAtNormal = shgcPlain;
  if (!shgcAtNormal && shgcNearest) {
    shgcAtNormal = shgcNearest;
    oblique = true;
  }
  // Reached with a coefficient only if its angle is neither empty nor a number. With no
  // coefficient at all this gives null, which valueOf passes on as not given.
  if (!shgcAtNormal) shgcAtNormal = child(type, "SolarHeatGainCoeff");
  auto shgc = valueOf(type, shgcAtNormal, fractionFactor, "Fraction");
  if (shgc && oblique)
    model_.summary.standIns.push_back(fmt::format(
        "window type {} ({}): no SHGC at normal incidence, the one at {} degrees ({}) used", wt,
        c.description, formatNumber(nearestAngle), formatNumber(*shgc)));
  std::optional<double> solar;
  // The type's own solar transmittance takes precedence; the panes are consulted only when there
  // is none.
  for (Node t : children(type, "Transmittance"))
    if (attribute(t, "type") == "Solar") {
      solar = valueOf(type, t, fractionFactor, "Fraction");
      break;
    }
  bool fromGlazing = false;
  // The panes are passed one after another, so their transmittances multiply: 0.8 and 0.7 give
  // 0.56. A Glaze without a solar value leaves the product unchanged.
  if (!solar) {
    double product = 1;
    bool any = false;
    for (Node glaze : children(type, "Glaze"))
      for (Node t : children(glaze, "Transmittance"))
        if (attribute(t, "type") == "Solar") {
          auto v = valueOf(glaze, t, fractionFactor, "Fraction");
          if (v) {
            product *= *v;
            any = true;
          }
          break;
        }
    if (any) {
      solar = product;
      fromGlazing = true;
    }
  }
  // Every value has been read by now. Testing here keeps a failed reading from being mistaken
  // below for a missing value and covered by an assumption.
  if (!ok()) return -1;
  if (u && *u > 0) {
    c.uValue = *u;
  } else {
    c.uValue = 5.8;
    model_.summary.standIns.push_back(
        fmt::format("window type {} ({}): no U-value, 5.8 W/m2K (single glazing) assumed", wt, c.description));
  }
  double total;
  if (shgc) {
    total = *shgc;
  } else if (solar) {
    total = *solar;
    model_.summary.standIns.push_back(fmt::format(
        "window type {} ({}): no SHGC, its solar transmittance {} used", wt, c.description, formatNumber(*solar)));
  } else {
    total = 0.5;
    model_.summary.standIns.push_back(
        fmt::format("window type {} ({}): no SHGC, 0.5 assumed", wt, c.description));
  }
  double direct;
  if (solar) {
    // The direct part cannot exceed the total: a solar transmittance of 0.5 beside an SHGC of 0.4
    // is written as 0.4.
    direct = std::min(*solar, total);
    if (fromGlazing)
      model_.summary.conversions.push_back(fmt::format(
          "window type {} ({}): solar transmittance {} from its glazing layers", wt, c.description,
          formatNumber(*solar)));
  } else {
    direct = total;
    model_.summary.standIns.push_back(fmt::format(
        "window type {} ({}): no solar transmittance, the SHGC used for the direct part", wt, c.description));
  }
  // The file's fractions become percent here, 0.62 to 62, and are held within 0 and 100.
  c.totalTransmission = std::clamp(total, 0.0, 1.0) * 100;
  c.directTransmission = std::clamp(direct, 0.0, 1.0) * 100;
  return addConstruction(key, std::move(c));
}

// Doors, and windows without a window type, from the opening's Construction:
// its U-value, else its layers with the surface resistances 0.13 + 0.04. Such
// a window has no solar data: 50 percent stands in for both transmissions.
int Reader::openingConstruction(Node opening, const std::string& inputClass, bool glazed) {
  std::string id = attribute(opening, "constructionIdRef");
  std::string key = (glazed ? "glazing:" : "door:") + id;
  auto known = constructionByKey_.find(key);
  if (known != constructionByKey_.end()) return known->second;
  const char* what = glazed ? "window" : "door";
  ModelConstruction c;
  c.window = true;
  c.ashraeType = inputClass;
  if (glazed) {
    c.totalTransmission = 50;
    c.directTransmission = 50;
  }
  if (id.empty()) {
    c.name = glazed ? "standin_window" : "standin_door";
    c.description = fmt::format("stand-in for {}s without a construction", what);
    c.uValue = glazed ? 5.8 : 2.0;
    model_.summary.standIns.push_back(
        glazed ? "construction standin_window: for windows without a window type or construction, U 5.8 W/m2K, "
                 "solar transmission 50 %"
               : "construction standin_door: for doors without a construction, U 2 W/m2K");
    return addConstruction(key, std::move(c));
  }
  Node construction = element(constructions_, id, opening, "constructionIdRef", "Construction");
  if (!construction) return -1;
  c.name = id;
  c.description = text(child(construction, "Name"));
  auto u = valueOf(construction, child(construction, "U-value"), transmittanceFactor,
                   "WPerSquareMeterK");
  if (!ok()) return -1;
  if (u && *u > 0) {
    c.uValue = *u;
  } else {
    // Shared layers matter only on this path; a positive U-value has already settled the matter
    // without looking at the layers.
    if (const std::string shared = sharedLayer(construction); !shared.empty()) {
      refuseSharedLayer(construction, shared);
      return -1;
    }
    // No layer list is wanted, only the sum, but materialFor still adds the materials it meets to
    // the model.
    double r = layersResistance(construction, nullptr);
    if (!ok()) return -1;
    if (r > 0) {
      // Layers with R 0.33 give 1 / (0.13 + 0.33 + 0.04) = 1 / 0.5 = 2 W/m2K.
      c.uValue = 1.0 / (0.13 + r + 0.04);
      model_.summary.conversions.push_back(fmt::format(
          "{} construction {} ({}): U {} W/m2K from its layers and the surface resistances 0.13 + 0.04",
          what, id, c.description, formatNumber(c.uValue)));
    } else {
      c.uValue = glazed ? 5.8 : 2.0;
      model_.summary.standIns.push_back(fmt::format("{} construction {} ({}): neither U-value nor layers, U {} W/m2K assumed",
                                                    what, id, c.description, formatNumber(c.uValue)));
    }
  }
  if (glazed)
    model_.summary.standIns.push_back(fmt::format(
        "window construction {} ({}): no window type, solar transmission 50 % assumed", id, c.description));
  return addConstruction(key, std::move(c));
}

// The openings of an envelope surface, as parts beside it: glazing faces the
// way its host faces (skylights in a roof), doors are opaque doors.
void Reader::envelopeOpenings(const std::vector<Node>& openings, ModelBlock& block, Tilt hostClass,
                              const Facing& host) {
  for (Node o : openings) {
    std::string type = attribute(o, "openingType");
    // No part is written for an air opening. Its area has already been taken off the host in
    // surface, so it appears in the summary only.
    if (type == "Air") {
      ++model_.summary.skipped["air openings"];
      continue;
    }
    auto points = polygon(o);
    if (!points) return;
    double area = newellArea(*points).area;
    double low = points->front().z, high = points->front().z;
    for (const Point& p : *points) {
      low = std::min(low, p.z);
      high = std::max(high, p.z);
    }
    std::string name = text(child(o, "Name"));
    bool door = type == "NonSlidingDoor" || type == "SlidingDoor";
    // Anything that is not a door type counts as glazed, also an unknown or empty openingType. A
    // door turns into a glazed one by having a window type.
    bool glazed = !attribute(o, "windowTypeIdRef").empty() || !door;
    ModelPart part;
    part.area = area;
    part.lowestLevel = low;
    part.highestLevel = high;
    part.source = attribute(o, "id");
    part.tilt = host.tilt;
    // A roof opening gets no compass sector and leaves rotate alone, the same as the roof part it
    // lies in.
    if (hostClass == Tilt::upward) {
      part.orientation = "roof";
    } else {
      CompassDirection d = compassDirection(host.azimuth);
      part.orientation = compassName(d.sector);
      part.rotate = d.rotate;
    }
    if (glazed) {
      std::string frame, label = name;
      // The frame and name texts are gathered only to choose the class below; windowConstruction
      // reads the thermal values from the same window type by itself.
      if (!attribute(o, "windowTypeIdRef").empty()) {
        Node wt = element(windowTypes_, attribute(o, "windowTypeIdRef"), o, "windowTypeIdRef", "WindowType");
        if (!wt) return;
        for (Node f : children(wt, "Frame")) frame += attribute(f, "type") + " " + text(f) + " ";
        label += " " + text(child(wt, "Name")) + " " + text(child(wt, "Description"));
      }
      bool skylight = hostClass == Tilt::upward;
      part.ashraeType = skylight ? skylightKind(frame, label) : windowFramingClass(frame, label, door);
      part.constructionIndex = attribute(o, "windowTypeIdRef").empty()
                                   ? openingConstruction(o, part.ashraeType, true)
                                   : windowConstruction(o, part.ashraeType);
      ++model_.summary.partsByKind[skylight ? "skylights" : (door ? "glazed doors" : "windows")];
    } else {
      part.ashraeType = opaqueDoorClass(type, name);
      part.constructionIndex = openingConstruction(o, part.ashraeType, false);
      ++model_.summary.partsByKind["doors"];
    }
    // The construction index may be -1 at this point, so the test must come before the part is
    // stored.
    if (!ok()) return;
    block.parts.push_back(std::move(part));
  }
}

// Turns one Surface into a border between two blocks, or into one or more parts of a single block.
// On failure it returns with the error set, and the loop in read stops.
void Reader::surface(Node s) {
  std::string id = attribute(s, "id");
  std::string type = attribute(s, "surfaceType");
  SurfaceKind kind = surfaceKind(type);
  // Skipped and unknown types are counted and left before their spaces and polygon are read, so
  // errors inside them do not stop the import.
  if (kind.role == SurfaceRole::skipped) {
    ++model_.summary.skipped[type + " surfaces"];
    return;
  }
  if (kind.role == SurfaceRole::unknown) {
    ++model_.summary.skipped[fmt::format("surfaces of type \"{}\"", type)];
    return;
  }
  std::vector<int> blocks;
  for (Node a : children(s, "AdjacentSpaceId")) {
    std::string space = attribute(a, "spaceIdRef");
    auto it = blockOfSpace_.find(space);
    if (it == blockOfSpace_.end()) {
      fail(fmt::format("Surface {}: spaceIdRef \"{}\" names no Space", id, space));
      return;
    }
    blocks.push_back(it->second);
  }
  auto points = polygon(s);
  if (!points) return;
  std::vector<Node> openings = children(s, "Opening");
  PolygonArea shape = newellArea(*points);

  if (kind.role == SurfaceRole::interior) {
    // Only the first two adjacent spaces are considered. A partition between two spaces of the
    // same block lies inside it and separates nothing in the model.
    if (blocks.size() < 2 || blocks[0] == blocks[1]) {
      ++model_.summary.skipped["interior surfaces within one block"];
      return;
    }
    auto addBorder = [&](int construction, const std::string& source) {
      const std::string& a = model_.blocks[static_cast<std::size_t>(blocks[0])].name;
      const std::string& b = model_.blocks[static_cast<std::size_t>(blocks[1])].name;
      // The pair is sorted for the key only: blocks 3 and 1 with construction 5 give {1, 3, 5}, as
      // do 1 and 3, so the second such surface adds nothing. The border keeps the block order of
      // the first one.
      int low = std::min(blocks[0], blocks[1]), high = std::max(blocks[0], blocks[1]);
      if (!borderKeys_.insert({low, high, construction}).second) return;
      model_.borders.push_back({a, b, "", source, construction});
    };
    int construction = opaqueConstruction(s);
    if (!ok()) return;
    addBorder(construction, id);
    for (Node o : openings) {
      std::string otype = attribute(o, "openingType");
      if (otype == "Air") {
        ++model_.summary.skipped["air openings"];
        continue;
      }
      // The polygon is read only to check it; a border carries no area.
      if (!polygon(o)) return;
      bool door = otype == "NonSlidingDoor" || otype == "SlidingDoor";
      int oc;
      if (!attribute(o, "windowTypeIdRef").empty())
        oc = windowConstruction(o, windowFramingClass("", text(child(o, "Name")), door));
      else
        oc = door ? openingConstruction(o, opaqueDoorClass(otype, text(child(o, "Name"))), false)
                  : openingConstruction(o, windowFramingClass("", text(child(o, "Name")), false), true);
      if (!ok()) return;
      addBorder(oc, attribute(o, "id"));
    }
    return;
  }

  if (blocks.empty()) {
    ++model_.summary.skipped["exterior surfaces without a space"];
    return;
  }
  // An exterior surface belongs to its first adjacent space. The reference stays valid because no
  // block is added once the surfaces are being read.
  ModelBlock& block = model_.blocks[static_cast<std::size_t>(blocks[0])];
  // The sign of the computed normal follows the order in which the points are written, so it goes
  // through orientNormal with the side of this surface kind before the facing is taken from it.
  Point normal = orientNormal(shape.normal, kind.side);
  Facing face = facing(normal, campusAzimuth_);
  double low = points->front().z, high = points->front().z;
  for (const Point& p : *points) {
    low = std::min(low, p.z);
    high = std::max(high, p.z);
  }
  // Air openings are included in this sum. Since every opening is measured before the first part
  // is stored, a broken one stops the surface early.
  double openingArea = 0;
  for (Node o : openings) {
    auto op = polygon(o);
    if (!op) return;
    openingArea += newellArea(*op).area;
  }
  int construction = opaqueConstruction(s);
  if (!ok()) return;

  ModelPart part;
  part.constructionIndex = construction;
  part.lowestLevel = low;
  part.highestLevel = high;
  part.source = id;
  const bool slab = kind.role == SurfaceRole::slabOnGrade || kind.role == SurfaceRole::belowGradeFloor;
  // A wall of 12 m2 with 3 m2 of openings keeps 9 m2, and the openings follow as parts of their
  // own. A slab keeps its full area, as its openings are not written.
  double opaque = slab ? shape.area : shape.area - openingArea;
  if (opaque < 0) {
    model_.summary.standIns.push_back(fmt::format(
        "surface {}: its openings are larger than the surface, opaque area 0", id));
    opaque = 0;
  }
  part.area = opaque;

  switch (kind.role) {
    case SurfaceRole::envelope: {
      Tilt cls = tiltClass(face.tilt);
      part.tilt = face.tilt;
      if (cls == Tilt::upward) {
        part.orientation = "roof";
        ++model_.summary.partsByKind["roofs"];
      } else {
        // Walls and downward surfaces both get a compass sector; only the kind counted in the
        // summary differs.
        CompassDirection d = compassDirection(face.azimuth);
        part.orientation = compassName(d.sector);
        part.rotate = d.rotate;
        ++model_.summary.partsByKind[cls == Tilt::vertical ? "walls" : "floors"];
      }
      // A copy is stored, and ahead of its openings, so each host stands directly before them in
      // the block.
      block.parts.push_back(part);
      envelopeOpenings(openings, block, cls, face);
      return;
    }
    case SurfaceRole::belowGradeWall: {
      // The depth is measured from z = 0 as ground level: a lowest point at -2.5 m gives 2.5, and
      // a wall entirely above zero gives 0.
      part.orientation = belowGradeWallBand(std::max(0.0, -low));
      part.tilt = face.tilt;
      ++model_.summary.partsByKind["below-grade walls"];
      block.parts.push_back(part);
      // The class is fixed as vertical, whatever the tilt computed, so the openings become windows
      // or doors and not skylights.
      envelopeOpenings(openings, block, Tilt::vertical, face);
      return;
    }
    case SurfaceRole::slabOnGrade:
    case SurfaceRole::belowGradeFloor: {
      bool below = kind.role == SurfaceRole::belowGradeFloor;
      // Openings in a slab are not parts of their own: their area stays in
      // the slab's bands.
      Outline o = outline(*points, shape.normal);
      // Each band becomes a copy of the prepared part with its own code and area, replacing the
      // area set above. The tilt is fixed at -90, so the point order of the slab does not matter
      // for it.
      for (const Band& band : slabBands(o, below)) {
        ModelPart p = part;
        p.orientation = band.code;
        p.area = band.area;
        p.tilt = -90;
        block.parts.push_back(p);
        ++model_.summary.partsByKind[below ? "below-grade floors" : "slabs on grade"];
      }
      if (!openings.empty())
        model_.summary.skipped["openings in slabs (their area kept in the slab)"] +=
            static_cast<int>(openings.size());
      return;
    }
    default:
      return;
  }
}

// Constructions are named by their gbXML id; a Construction that serves both
// as an opaque surface and as a door gets "_door" on its door.
void Reader::finishNames() {
  // Two passes are used so that the opaque constructions keep their plain ids, whatever the order
  // in which constructions were added.
  std::set<std::string> taken;
  for (std::size_t i = 0; i < model_.constructions.size(); ++i)
    if (constructionIds_[i].rfind("opaque:", 0) == 0) taken.insert(model_.constructions[i].name);
  for (std::size_t i = 0; i < model_.constructions.size(); ++i) {
    if (constructionIds_[i].rfind("opaque:", 0) == 0) continue;
    std::string& name = model_.constructions[i].name;
    std::string base = name;
    // If opaque D1 exists, the door D1 becomes "D1_door"; should that be taken as well, the loop
    // below counts on from the bare id and tries "D1_2".
    if (taken.count(name)) name = base + (constructionIds_[i].rfind("door:", 0) == 0 ? "_door" : "_window");
    for (int n = 2; taken.count(name); ++n) name = fmt::format("{}_{}", base, n);
    taken.insert(name);
  }
  // Parts and borders carry only an index until now, because a name could still change above. This
  // loop and the next are what fill in their construction names.
  for (ModelBlock& b : model_.blocks)
    for (ModelPart& p : b.parts) p.construction = model_.constructions[static_cast<std::size_t>(p.constructionIndex)].name;
  for (ModelBorder& b : model_.borders)
    b.construction = model_.constructions[static_cast<std::size_t>(b.constructionIndex)].name;
}

// Runs once per Reader, since it fills the members and moves the model out at the end. Status 65
// is given for content that is not well-formed XML or not gbXML; the other failures give 1.
ImportResult Reader::read(const std::filesystem::path& input) {
  ImportResult result;
  std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    result.status = 1;
    result.message = "out of memory";
    return result;
  }
  // A file that is not there says nothing about gbXML.
  std::error_code missing;
  // The overload with an error_code does not throw, so a path that cannot be examined ends in a
  // message like any other failure.
  const std::filesystem::file_status found = std::filesystem::status(input, missing);
  if (!std::filesystem::exists(found) || std::filesystem::is_directory(found)) {
    result.status = 1;
    result.message = fmt::format("{} cannot be read: {}", input.string(),
                                 std::filesystem::is_directory(found) ? "it is a folder"
                                 : missing                             ? missing.message()
                                                                       : "no such file");
    return result;
  }
  // The import opens the file itself and hands libxml2 its bytes: given the
  // path, libxml2 would read standard input for "-" and look a name up in
  // the system's XML catalogue.
  std::ifstream file(input, std::ios::binary);
  if (!file.is_open()) {
    result.status = 1;
    result.message = fmt::format("{} cannot be read", input.string());
    return result;
  }
  // libxml2 may not fetch anything over the network and prints nothing itself; its last error is
  // taken from the context further down.
  const int parseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlCtxtUseOptions(ctxt.get(), parseOptions);
  // libxml2 takes paths as UTF-8 text on every platform.
  const std::u8string path = input.u8string();
  // No close callback is passed, as the ifstream closes itself. The path serves only as the
  // document's name, not for opening it.
  Doc doc(xmlCtxtReadIO(ctxt.get(), readFromStream, nullptr, &file, reinterpret_cast<const char*>(path.c_str()),
                        nullptr, parseOptions));
  if (!doc) {
    // The error belongs to the parser context, so its message has to be copied while ctxt is
    // alive. A failed stream or an I/O error is kept apart from malformed XML, as it says nothing
    // about the content.
    const xmlError* e = xmlCtxtGetLastError(ctxt.get());
    const bool unreadable = file.bad() || !e || !e->message || e->domain == XML_FROM_IO;
    result.status = unreadable ? 1 : 65;
    result.message = unreadable ? fmt::format("{} cannot be read", input.string())
                                : fmt::format("{} is not a gbXML file: not well-formed XML at line {}: {}",
                                              input.string(), e->line, trimmed(e->message));
    return result;
  }
  // gbXML needs no entities; refusing their declarations keeps every text of
  // the document as long as the file itself.
  const xmlDtd* dtd = doc->intSubset;
  if ((dtd && (dtd->entities || dtd->pentities)) || doc->extSubset) {
    result.status = 1;
    result.message = fmt::format("{}: declares entities in a document type, which a gbXML file does not use",
                                 input.string());
    return result;
  }
  Node root = xmlDocGetRootElement(doc.get());
  if (!named(root, "gbXML")) {
    result.status = 65;
    result.message = fmt::format("{} is not a gbXML file: its root element is {}", input.string(),
                                 root ? reinterpret_cast<const char*>(root->name) : "missing");
    return result;
  }
  std::string lengthUnit = hasAttribute(root, "lengthUnit") ? attribute(root, "lengthUnit") : "Meters";
  std::string areaUnit = hasAttribute(root, "areaUnit") ? attribute(root, "areaUnit") : "SquareMeters";
  auto lf = lengthFactor(lengthUnit);
  if (!lf) fail(fmt::format("gbXML: lengthUnit \"{}\" is not a unit this import can convert", lengthUnit));
  // The area unit is only checked for being known. No factor is kept, because the areas come from
  // the polygons.
  if (!areaFactor(areaUnit)) fail(fmt::format("gbXML: areaUnit \"{}\" is not a unit this import can convert", areaUnit));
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

  // Maps elements by id for the references resolved later. An element without an id is a failure,
  // and for a repeated id emplace keeps the first element.
  auto index = [&](std::map<std::string, Node>& map, Node parent, const char* name) {
    for (Node n : children(parent, name)) {
      std::string id = attribute(n, "id");
      if (id.empty()) {
        fail(fmt::format("{} (line {}): no id", name, xmlGetLineNo(n)));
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
    // The vector keeps the document order that the block order depends on; the index call beside
    // it also refuses a Space without an id.
    for (Node sp : children(building, "Space")) spaces.push_back(sp);
    index(spaces_, building, "Space");
  }
  std::vector<Node> surfaces = children(campus, "Surface");
  if (ok() && surfaces.empty()) fail("gbXML: the Campus has no Surface");
  if (ok() && spaces.empty())
    fail(buildings.size() > 1 ? "gbXML: no Building has a Space" : "gbXML: the Building has no Space");

  // One thermal block per zone, in the order of the zones; a space without a
  // zone is a block of its own. When unconditioned spaces are semiheated,
  // those of a zone form a block of their own (the zone's whole block when
  // all its spaces are unconditioned).
  auto semiheatedSpace = [&](Node sp) {
    return semiheated_ && attribute(sp, "conditionType") == "Unconditioned";
  };
  std::map<std::string, int> blockOfZone;  // zone id, "#" for its semiheated part
  std::set<std::string> usedNames;
  auto residentialSpace = [](Node sp) {
    return residentialBuildingType(attribute(sp->parent, "buildingType"));
  };
  // Two zones called "Office" become "Office" and "Office_2". Names must be unique because the
  // block's file name is built from them and borders refer to blocks by name.
  auto newBlock = [&](const std::string& label, bool semi, bool residential) {
    std::string stem = fileStem(label), name = stem;
    for (int n = 2; usedNames.count(name); ++n) name = fmt::format("{}_{}", stem, n);
    usedNames.insert(name);
    ModelBlock b;
    b.name = name;
    b.file = "block_" + name + ".xml";
    // Semiheated takes precedence over the building type, so an unconditioned space in a
    // residential building is written as semiheated.
    b.occupancy = semi ? "semiheated" : (residential ? "residential" : "nonresidential");
    model_.blocks.push_back(std::move(b));
    return static_cast<int>(model_.blocks.size()) - 1;
  };
  std::map<std::string, std::pair<bool, bool>> zoneUse;  // zone id: conditioned, semiheated spaces
  std::map<std::string, Node> zoneFirstSpace;
  // A full pass over the spaces comes before any block is made, because a zone's blocks and their
  // labels depend on which kinds of space it holds.
  for (Node sp : spaces) {
    std::string zid = attribute(sp, "zoneIdRef");
    auto& use = zoneUse[zid];
    (semiheatedSpace(sp) ? use.second : use.first) = true;
    if (zid.empty()) continue;
    auto [first, added] = zoneFirstSpace.emplace(zid, sp);
    // Each space is compared with the first one seen in its zone; as there are only two outcomes,
    // that is enough to find a mixture.
    if (!added && residentialSpace(first->second) != residentialSpace(sp))
      fail(fmt::format("Zone {}: its spaces {} and {} are in buildings of types \"{}\" and \"{}\", one "
                       "residential and one not; a zone takes one occupancy",
                       zid, attribute(first->second, "id"), attribute(sp, "id"),
                       attribute(first->second->parent, "buildingType"), attribute(sp->parent, "buildingType")));
  }
  // The elements are walked again instead of the zones_ map, which would order the blocks by id
  // and not by their place in the file. A zone that no space refers to gets no block.
  for (Node z : children(root, "Zone")) {
    std::string zid = attribute(z, "id");
    auto [conditioned, semi] = zoneUse.count(zid) ? zoneUse[zid] : std::pair<bool, bool>{false, false};
    std::string label = text(child(z, "Name"));
    if (label.empty()) label = zid;
    bool residential = zoneFirstSpace.count(zid) && residentialSpace(zoneFirstSpace[zid]);
    if (conditioned) blockOfZone[zid] = newBlock(label, false, residential);
    // A zone "Hall" with both kinds gives blocks "Hall" and "Hall_semiheated"; with unconditioned
    // spaces only, its single block keeps the plain label.
    if (semi) blockOfZone[zid + "#"] = newBlock(conditioned ? label + "_semiheated" : label, true, residential);
  }
  for (Node sp : spaces) {
    if (!ok()) break;
    std::string sid = attribute(sp, "id");
    std::string zid = attribute(sp, "zoneIdRef");
    int block;
    if (!zid.empty()) {
      // This test must precede the lookup below: operator[] would insert an unknown zone with
      // index 0 and put the space in the first block. For a known zone the entry exists, since
      // zoneUse was built from these same spaces.
      if (!zones_.count(zid)) {
        fail(fmt::format("Space {}: zoneIdRef \"{}\" names no Zone", sid, zid));
        break;
      }
      block = blockOfZone[semiheatedSpace(sp) ? zid + "#" : zid];
    } else {
      std::string label = text(child(sp, "Name"));
      block = newBlock(label.empty() ? sid : label, semiheatedSpace(sp), residentialSpace(sp));
    }
    blockOfSpace_[sid] = block;
    model_.blocks[static_cast<std::size_t>(block)].spaces.push_back(sid);
  }
  model_.summary.spaces = static_cast<int>(spaces.size());

  // Surfaces come last, as they need the finished blocks, the map from space to block and all the
  // indexes.
  for (Node s : surfaces) {
    if (!ok()) break;
    surface(s);
  }
  // Names can be settled only when the last construction has been added, and only after success,
  // when every stored index is valid.
  if (ok()) finishNames();
  if (!ok()) {
    result.status = 1;
    result.message = error_;
    return result;
  }
  result.model = std::move(model_);
  return result;
}

}  // namespace

ImportResult readGbxml(const std::filesystem::path& input, bool unconditionedAsSemiheated) {
  // A fresh Reader for each call, so no index, error or model carries over from one file to the
  // next.
  Reader reader(unconditionedAsSemiheated);
  return reader.read(input);
}

}  // namespace qorbb::import
