/*
 * Follows the references from a job file through the model and saves the documents again. The job
 * names the settings and the zone file, the zone file lists the blocks, and each block's geometry
 * names its material file. Everything is parsed and kept in memory before the first save, so a
 * parse failure writes nothing. The lookup helpers pass a missing element on as null and a missing
 * attribute as empty text, so a gap in the model surfaces as a path that cannot be parsed.
 */
#include "floor.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <memory>
#include <string_view>

namespace qorbb::bench {
namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

const xmlChar* xs(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Accepts a null parent, so lookups can be nested without a test at each level. Text and comment
// nodes are passed over.
xmlNodePtr child(xmlNodePtr parent, std::string_view name) {
  if (!parent) return nullptr;
  for (xmlNodePtr n = parent->children; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(n->name)) return n;
  }
  return nullptr;
}

xmlNodePtr next(xmlNodePtr node, std::string_view name) {
  for (xmlNodePtr n = node ? node->next : nullptr; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(n->name)) return n;
  }
  return nullptr;
}

// An absent attribute and an empty one look the same to the caller. xmlGetProp returns an
// allocated string, which is copied and then released with xmlFree.
std::string attribute(xmlNodePtr element, const char* name) {
  if (!element) return {};
  xmlChar* text = xmlGetProp(element, xs(name));
  if (!text) return {};
  std::string value(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return value;
}

// The suffix goes before the extension of the file name, else at the end.
std::string variantName(const std::string& path, const std::string& suffix) {
  // geometry/block_0001.xml with _baseline_090 becomes geometry/block_0001_baseline_090.xml. A dot
  // before the last slash belongs to a folder, so v1.2/zones gets the suffix at its end.
  auto dot = path.rfind('.');
  auto slash = path.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return path.substr(0, dot) + suffix + path.substr(dot);
  return path + suffix;
}

Doc parse(const std::string& path, std::string& error) {
  Doc doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET));
  if (!doc) error = "cannot parse " + path;
  return doc;
}

bool saveCopy(xmlDocPtr doc, const std::string& path, std::string& error, std::vector<std::string>* written) {
  Doc copy(xmlCopyDoc(doc, 1));
  if (!copy || xmlSaveFormatFileEnc(path.c_str(), copy.get(), "UTF-8", 1) <= 0) {
    error = "cannot write " + path;
    return false;
  }
  if (written) written->push_back(path);
  return true;
}

}  // namespace

bool runFloor(const std::string& jobPath, std::string& error, std::vector<std::string>* written) {
  // These are settings of the library, not of one document. Dropping blank nodes acts while
  // parsing, so it has to be set before the first parse; the indentation acts when saving.
  xmlKeepBlanksDefault(0);
  xmlIndentTreeOutput = 1;
  xmlTreeIndentString = "  ";

  Doc job = parse(jobPath, error);
  if (!job) return false;
  xmlNodePtr jobRoot = xmlDocGetRootElement(job.get());
  xmlNodePtr input = child(jobRoot, "input");
  xmlNodePtr results = child(jobRoot, "results");
  const bool rotate = attribute(child(jobRoot, "rotate_building"), "value") == "true";
  const std::string single = attribute(results, "ext");
  std::vector<std::string> suffixes;
  if (rotate) {
    for (const char* ext : {"ext000", "ext090", "ext180", "ext270"}) suffixes.push_back(attribute(results, ext));
  } else {
    suffixes.push_back(single);
  }

  Doc settings = parse(attribute(input, "settings"), error);
  if (!settings) return false;
  const std::string zonePath = attribute(input, "zutfile");
  Doc zones = parse(zonePath, error);
  if (!zones) return false;

  struct Geometry {
    std::string path;
    Doc doc;
  };
  std::vector<Geometry> geometries;
  std::map<std::string, Doc> materials;
  xmlNodePtr blocks = child(xmlDocGetRootElement(zones.get()), "thermal_blocks");
  for (xmlNodePtr block = child(blocks, "thermal_block"); block; block = next(block, "thermal_block")) {
    std::string path = attribute(block, "input");
    Doc doc = parse(path, error);
    if (!doc) return false;
    std::string materialPath = attribute(child(xmlDocGetRootElement(doc.get()), "io"), "parts");
    // Blocks may share a material file. Keying by path parses and later writes it once, however
    // many geometries name it.
    if (!materials.contains(materialPath)) {
      Doc material = parse(materialPath, error);
      if (!material) return false;
      materials.emplace(materialPath, std::move(material));
    }
    geometries.push_back({std::move(path), std::move(doc)});
  }

  for (const Geometry& g : geometries) {
    for (const std::string& suffix : suffixes) {
      if (!saveCopy(g.doc.get(), variantName(g.path, suffix), error, written)) return false;
    }
  }
  for (const std::string& suffix : suffixes) {
    if (!saveCopy(zones.get(), variantName(zonePath, suffix), error, written)) return false;
  }
  for (const auto& [path, doc] : materials) {
    // Material files take the plain ext suffix even when the building is rotated, and are saved
    // straight from the parsed document without a copy.
    std::string target = variantName(path, single);
    if (xmlSaveFormatFileEnc(target.c_str(), doc.get(), "UTF-8", 1) <= 0) {
      error = "cannot write " + target;
      return false;
    }
    if (written) written->push_back(target);
  }
  return true;
}

}  // namespace qorbb::bench
