// The reading of a gbXML document, shared by the files of the import that
// read its parts: the document, its units and polygons (gbxml.cpp), its
// constructions and their stand-ins (gbxml_constructions.cpp), its surfaces,
// openings and thermal blocks (gbxml_surfaces.cpp).
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "import.h"
#include "rules.h"
#include "xml/document.h"

namespace qorbb::import::gbxml {

using Node = Element;

bool named(Node node, std::string_view name);
std::vector<Node> children(Node parent, std::string_view name);
Node child(Node parent, std::string_view name);
std::string attribute(Node node, const char* name);
bool hasAttribute(Node node, const char* name);
// The element's text, without the blanks around it.
std::string text(Node node);
std::optional<double> number(const std::string& s);

// The SI factor of a gbXML unit name (rules.h); nothing for a unit not known.
using FactorOf = std::optional<double> (*)(std::string_view);

// One reading of a gbXML document into the records of a qorbb model. The
// first failure is kept with the element and id it concerns; after it the
// reading stops at the next check.
class Reader {
 public:
  explicit Reader(bool semiheated) : semiheated_(semiheated) {}

  ImportResult read(const std::filesystem::path& input);

 private:
  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }
  bool ok() const { return error_.empty(); }

  std::string describe(Node node) const {
    std::string id = attribute(node, "id");
    return id.empty() ? fmt::format("{} (line {})", elementName(node), lineNumber(node))
                      : fmt::format("{} {}", elementName(node), id);
  }

  // The value of element in SI by its "unit" attribute; a missing unit is the
  // schema's SI default. Nothing when the element is absent or on failure.
  std::optional<double> valueOf(Node owner, Node element, FactorOf factorOf, const char* defaultUnit);
  // The points of a surface's or an opening's PlanarGeometry PolyLoop, in
  // metres, else of its RectangularGeometry. Quiet: nothing, and no
  // failure, when they cannot be read.
  std::optional<std::vector<Point>> polygon(Node owner, bool quiet = false);
  std::optional<std::vector<Point>> rectangle(Node owner);
  std::optional<double> rectangleValue(Node owner, Node geometry, const char* name, bool length);
  std::optional<Point> rectangleCorner(Node owner, Node geometry, std::size_t coordinates);
  // The area of a surface or an opening for the summary; 0 when its
  // polygon cannot be read.
  double quietArea(Node owner) {
    auto points = polygon(owner, true);
    return points ? newellArea(*points).area : 0;
  }
  void skip(Node node, const std::string& type, double area, std::string why) {
    model_.summary.skippedItems.push_back(
        {named(node, "Opening") ? "opening" : "surface", type, attribute(node, "id"), area, std::move(why)});
  }
  void warn(Node node, std::string text) { model_.summary.warnings.push_back({attribute(node, "id"), std::move(text)}); }
  // The corners around each space, for the winding of an envelope surface's loop.
  void gatherSpaceCorners(const std::vector<Node>& surfaces);

  Node element(const std::map<std::string, Node>& index, const std::string& id, Node from,
               const char* attr, const char* kind) {
    auto it = index.find(id);
    if (it == index.end()) {
      fail(fmt::format("{}: {} \"{}\" names no {}", describe(from), attr, id, kind));
      return nullptr;
    }
    return it->second;
  }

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
  void groupBlocks(Node root, const std::vector<Node>& spaces);
  void finishNames();

  bool semiheated_;
  std::string error_;
  double lengthFactor_ = 1;
  double campusAzimuth_ = 0;
  std::map<std::string, Node> constructions_, layers_, materials_, windowTypes_, zones_, spaces_;
  std::map<std::string, int> blockOfSpace_;
  std::map<std::string, int> constructionByKey_;
  std::vector<std::string> constructionIds_;
  std::map<std::string, int> materialIndex_;
  std::map<std::string, double> materialThickness_;
  std::set<std::array<int, 3>> borderKeys_;  // two blocks, ascending, and a construction
  std::set<std::string> rectangular_;        // ids whose polygon came from a RectangularGeometry
  // The corners of every surface around each space.
  std::map<std::string, std::vector<Point>> spaceCorners_;
  std::set<std::string> framingNoted_;       // window types whose default framing or curb is in the summary
  ImportedModel model_;
};

}  // namespace qorbb::import::gbxml
