/*
 * Writes, for each variant of a finished run, the gbXML file the model was imported from with the
 * baseline envelope put into it, and gives the outlines that go with it. `readModel` gathers the
 * job, the import record, the source and what the run wrote, joined by gbXML ids into one
 * `Variant` each. `variantDocument` then works on a deep copy of the source: it places openings,
 * points surfaces at baseline constructions, rewrites polygons and turns the building last.
 * `exportBaseline` holds all texts in memory and saves them together, so a variant that fails
 * leaves no file written. The outline functions share `readModel`, and the baseline one shares
 * `placeOpenings` too, so a drawing and an exported file rest on the same placement.
 */
#include "gbxml_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "import.h"
#include "import_record.h"
#include "rules.h"
#include "rules/insulation.h"
#include "run/job.h"
#include "run/saved_files.h"
#include "settings/settings_file.h"
#include "xml/document.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb::exporter {
namespace {

namespace fs = std::filesystem;
namespace geometryFile = names::geometry;
namespace materialFile = names::material;
namespace zoneFile = names::zone;

// Going through `u8string` makes the path read its bytes as UTF-8 on every platform; a path built
// from a plain `std::string` would take the platform's narrow encoding, which on Windows need not
// be UTF-8.
fs::path pathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The shortest text that reads back as the same number, in fixed notation
// (gbXML numbers are decimals, without exponents); a negative zero is 0.
std::string number(double value) {
  // Infinities and NaN also become 0, because `to_chars` would write them as words, which are no
  // decimals.
  if (value == 0 || !std::isfinite(value)) return "0";
  // Fixed notation can be long: the largest double has 309 digits, and the smallest ones need well
  // over 300 places after the point. 400 characters hold either with sign and point.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return formatNumber(value);
  return std::string(buffer, end);
}

// The bytes of a regular file; nothing when it is missing or cannot be read.
std::optional<std::string> readBytes(const fs::path& path) {
  // The overload with an error code reports a missing path as false instead of throwing; a folder
  // gives false as well and ends up as nothing.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  return readFileBytes(path);
}

// ---- The model files -------------------------------------------------------

// A building part of a geometry file, as the export needs it.
struct Part {
  // `gbxmlId` is the link back to the source document: it holds the id of the surface or opening
  // the part came from.
  std::string name, ashraeType, gbxmlId;
  double area = 0;
};

// The parts come in document order. `readModel` relies on that when it pairs proposed and written
// parts by their index.
std::vector<Part> partsOf(const CXmlDoc& geometry) {
  std::vector<Part> parts;
  Element list = findChild(findChild(geometry.rootElement(geometryFile::root), geometryFile::building),
                           geometryFile::buildingParts);
  for (Element p = findChild(list, geometryFile::buildingPart); p; p = findNextSibling(p, geometryFile::buildingPart))
    parts.push_back({getAttribute(p, geometryFile::name), getAttribute(p, geometryFile::ashraeType),
                     getAttribute(p, geometryFile::gbxmlId), parseNumber(getAttribute(p, geometryFile::area))});
  return parts;
}

// `rfind` with position 0 is a prefix test: "opaquedoorswing" passes, "mfother" does not.
bool opaqueDoor(const std::string& ashraeType) { return ashraeType.rfind("opaquedoor", 0) == 0; }

// What one gbXML surface or opening becomes in a variant.
struct Given {
  std::string construction;  // the baseline construction's name in the material file
  std::string ashraeType;    // the part's input class ("opaquedoorswing", "mfother" ...); empty for a surface
  // Both areas come from geometry files and are in one unit, which is enough because the placement
  // of an opening takes their ratio. A border carries 0 for both, and `placeOpenings` does not
  // read them there.
  double proposedArea = 0, baselineArea = 0;
  bool envelope = true;      // a part of a block; false: an interior surface or opening (a border)
};

// One baseline building. It owns its material document, and `ConstructionWriter` keeps a reference
// to the variant and elements of that document, so the variant must outlive the writer.
struct Variant {
  std::string suffix;
  // Degrees, applied by `variantDocument` to the finished document and by `baselineOutlines` to
  // each polygon.
  double turn = 0;
  std::map<std::string, Given> byId;  // gbXML id: what it becomes
  CXmlDoc materials;                  // the baseline material file
  std::string materialPath;
};

// All that was read, kept together for the whole export. The variants share `gbxml`, so nothing
// may edit it in place: `variantDocument` takes a deep copy first.
struct Model {
  fs::path base;           // the run's working folder
  fs::path modelFolder;    // where the job and the import record lie
  JobFile job;
  import::ImportRecord record;
  fs::path source;
  CXmlDoc gbxml;
  Settings settings;
  std::vector<Variant> variants;
  std::vector<fs::path> inputs;  // every file read: none of them is written over
};

// A relative path counts from the base: "a/b.xml" with base "/run" gives "/run/a/b.xml". An
// absolute path, or any path with an empty base, stays as it is.
fs::path resolve(const fs::path& base, const std::string& path) {
  const fs::path p = pathOf(path);
  return p.is_absolute() || base.empty() ? p : base / p;
}

// Reads everything the export needs; the message says what is missing.
std::optional<Model> readModel(const ExportOptions& options, std::string& error) {
  // The order of reading matters: the job names the settings and zone files, the zone file names
  // the geometry files, and these name the material file of each variant. Each file that is read
  // goes into `inputs`, which `exportBaseline` later compares with its targets; a new kind of
  // input must be added there too.
  Model model;
  model.base = options.folder;
  const fs::path jobPath = resolve(model.base, options.job);
  model.job = readJob(utf8Of(jobPath));
  if (!model.job.read) {
    error = fmt::format("job file {} cannot be read", utf8Of(jobPath));
    return std::nullopt;
  }
  model.inputs.push_back(jobPath);
  model.modelFolder = jobPath.parent_path();
  const fs::path recordPath = model.modelFolder / import::kImportRecordFile;
  const auto recordText = readBytes(recordPath);
  if (!recordText) {
    error = fmt::format("{} was not made by qorbb import: there is no {} beside it (export writes the gbXML "
                        "file the model was imported from back out; import it with qorbb import)",
                        utf8Of(jobPath), import::kImportRecordFile);
    return std::nullopt;
  }
  model.inputs.push_back(recordPath);
  std::string why;
  const auto record = import::parseImportRecord(*recordText, why);
  if (!record) {
    error = fmt::format("{} is no import record: {}", utf8Of(recordPath), why);
    return std::nullopt;
  }
  model.record = *record;
  // The record's path is used as it stands, not resolved against the run's folder.
  model.source = pathOf(record->sourcePath);
  const auto sourceBytes = readBytes(model.source);
  if (!sourceBytes) {
    error = fmt::format("the gbXML file {} that the model was imported from is gone; import it again", record->sourcePath);
    return std::nullopt;
  }
  // Size is compared first, so a file of another length is refused without hashing it. The ids in
  // the model files refer to exactly the recorded bytes; an edited source could hold other
  // surfaces under the same ids.
  if (sourceBytes->size() != record->sourceSize || import::sha256Hex(*sourceBytes) != record->sourceSha256) {
    error = fmt::format("the gbXML file {} has changed since the model was imported from it; import it again",
                        record->sourcePath);
    return std::nullopt;
  }
  model.inputs.push_back(model.source);
  // The bytes checked are the bytes read.
  model.gbxml.parse(*sourceBytes, record->sourcePath);
  if (!model.gbxml.rootElement("gbXML")) {
    error = fmt::format("{} cannot be read as gbXML", record->sourcePath);
    return std::nullopt;
  }

  const fs::path settingsPath = resolve(model.base, model.job.settingsPath);
  // What the settings reader reports is the run's business, not the export's.
  EventSink settingsEvents;
  auto settings = readSettingsFile(utf8Of(settingsPath), settingsEvents);
  if (!settings) {
    error = fmt::format("settings file {} cannot be read", utf8Of(settingsPath));
    return std::nullopt;
  }
  model.settings = std::move(settings->settings);
  model.inputs.push_back(settingsPath);

  CXmlDoc zones;
  const fs::path zonePath = resolve(model.base, model.job.zonePath);
  zones.load(utf8Of(zonePath));
  Element zoneRoot = zones.rootElement(zoneFile::root);
  if (!zoneRoot) {
    error = fmt::format("zone file {} cannot be read", utf8Of(zonePath));
    return std::nullopt;
  }
  model.inputs.push_back(zonePath);
  // The position in this list identifies a block from here on: `proposed[b]` holds the parts of
  // `geometryPaths[b]`, and the variant loop depends on the two staying in step.
  std::vector<std::string> geometryPaths;
  for (Element b = findChild(findChild(zoneRoot, zoneFile::thermalBlocks), zoneFile::thermalBlock); b;
       b = findNextSibling(b, zoneFile::thermalBlock))
    geometryPaths.push_back(getAttribute(b, zoneFile::input));
  // The proposed borders by gbXML id, to tell the ones the baseline renamed.
  std::map<std::string, std::string> proposedBorders;
  Element borders = findChild(zoneRoot, zoneFile::thermalBlockConnections);
  // With a repeated id, `emplace` keeps the first border.
  for (Element b = findChild(borders, zoneFile::border); b; b = findNextSibling(b, zoneFile::border))
    proposedBorders.emplace(getAttribute(b, zoneFile::gbxmlId), getAttribute(b, zoneFile::buildingPartName));

  std::vector<std::vector<Part>> proposed;
  for (const std::string& path : geometryPaths) {
    CXmlDoc geometry;
    geometry.load(utf8Of(resolve(model.base, path)));
    if (!geometry.rootElement(geometryFile::root)) {
      error = fmt::format("geometry file {} cannot be read", path);
      return std::nullopt;
    }
    model.inputs.push_back(resolve(model.base, path));
    proposed.push_back(partsOf(geometry));
    for (const Part& p : proposed.back())
      if (p.gbxmlId.empty()) {
        // Without an id, nothing ties the part to an element of the source, so the export stops
        // instead of leaving a surface at its proposed construction unnoticed.
        error = fmt::format("{} was not made by qorbb import: its building part {} names no gbXML surface or "
                            "opening (gbxml_id)",
                            path, p.name);
        return std::nullopt;
      }
  }

  const std::vector<std::string> suffixes = model.job.variantSuffixes();
  for (std::size_t i = 0; i < suffixes.size(); ++i) {
    Variant variant;
    variant.suffix = suffixes[i];
    // The turn follows from the position of the suffix: with `rotateBuilding` the variants at 0,
    // 1, 2 and 3 turn by 0, 90, 180 and 270 degrees. Another order of suffixes would give each
    // name another turn.
    variant.turn = model.job.rotateBuilding ? 90.0 * static_cast<double>(i) : 0.0;
    for (std::size_t b = 0; b < geometryPaths.size(); ++b) {
      const std::string path = variantFileName(geometryPaths[b], variant.suffix);
      CXmlDoc geometry;
      geometry.load(utf8Of(resolve(model.base, path)));
      if (!geometry.rootElement(geometryFile::root)) {
        error = fmt::format("the variant {} was not written: {} is missing or cannot be read (run qorbb run "
                            "on the job first)",
                            variant.suffix, path);
        return std::nullopt;
      }
      model.inputs.push_back(resolve(model.base, path));
      const std::vector<Part> written = partsOf(geometry);
      const std::vector<Part>& read = proposed[b];
      // The run writes the proposed parts in their order, then the parts it adds.
      bool same = written.size() >= read.size();
      // Only the leading parts are compared. With 3 parts read and 5 written, the first 3 must
      // agree by id and the last 2 count as added; with fewer written than read, `same` is false
      // already and the loop does not index past the end.
      for (std::size_t k = 0; same && k < read.size(); ++k) same = written[k].gbxmlId == read[k].gbxmlId;
      if (!same) {
        error = fmt::format("{} does not hold the parts of {}: run qorbb run on the job again", path, geometryPaths[b]);
        return std::nullopt;
      }
      // The written part gives the construction name and the baseline area, the proposed part the
      // type and the proposed area. `emplace` keeps the first entry of an id, so the order of the
      // parts decides which of several stands for the surface.
      for (std::size_t k = 0; k < read.size(); ++k) {
        // A slab in bands is several parts of one surface: its first names the construction.
        variant.byId.emplace(read[k].gbxmlId,
                             Given{written[k].name, read[k].ashraeType, read[k].area, written[k].area, true});
      }
      // The material file is named by each geometry file. The first name found becomes the
      // variant's, and the others must repeat it, since one `Variant` holds one material document.
      const std::string materials =
          getAttribute(findChild(geometry.rootElement(geometryFile::root), geometryFile::io), geometryFile::parts);
      if (variant.materialPath.empty()) variant.materialPath = materials;
      if (materials != variant.materialPath) {
        error = fmt::format("the blocks of the variant {} name two material files, {} and {}", variant.suffix,
                            variant.materialPath, materials);
        return std::nullopt;
      }
    }
    variant.materials.load(utf8Of(resolve(model.base, variant.materialPath)));
    if (!variant.materials.rootElement(materialFile::root)) {
      error = fmt::format("the baseline material file {} is missing or cannot be read (run qorbb run on the job "
                          "first)",
                          variant.materialPath);
      return std::nullopt;
    }
    model.inputs.push_back(resolve(model.base, variant.materialPath));
    // Borders next to semiheated blocks take their baseline construction.
    CXmlDoc writtenZones;
    const std::string zoneVariant = variantFileName(model.job.zonePath, variant.suffix);
    writtenZones.load(utf8Of(resolve(model.base, zoneVariant)));
    Element writtenRoot = writtenZones.rootElement(zoneFile::root);
    if (!writtenRoot) {
      error = fmt::format("the variant {} was not written: {} is missing or cannot be read", variant.suffix, zoneVariant);
      return std::nullopt;
    }
    model.inputs.push_back(resolve(model.base, zoneVariant));
    // Only a border whose construction name differs from the proposed one is entered; the rest
    // stay as in the source. The entry has no type and no areas and is marked as not envelope, so
    // its openings keep their size. An id that a building part already holds is not replaced.
    for (Element b = findChild(findChild(writtenRoot, zoneFile::thermalBlockConnections), zoneFile::border); b;
         b = findNextSibling(b, zoneFile::border)) {
      const std::string id = getAttribute(b, zoneFile::gbxmlId), name = getAttribute(b, zoneFile::buildingPartName);
      auto was = proposedBorders.find(id);
      if (was != proposedBorders.end() && was->second != name) variant.byId.emplace(id, Given{name, {}, 0, 0, false});
    }
    model.variants.push_back(std::move(variant));
  }
  return model;
}

// ---- Polygons of a gbXML file ----------------------------------------------

// The points of a PolyLoop; closed tells that its last point repeats its first.
struct Loop {
  // A handle into the document the loop was read from. `writeLoop` edits that document through it,
  // so a loop taken from one copy must not be used to change another.
  Element element;
  Polygon points;
  bool closed = false;
};

// A point with fewer than three coordinates has 0 for the missing ones, and coordinates past the
// third are ignored. Values stay in the length unit of the file.
Loop loopOf(Element polyLoop) {
  Loop loop;
  loop.element = polyLoop;
  for (Element p = findChild(polyLoop, "CartesianPoint"); p; p = findNextSibling(p, "CartesianPoint")) {
    double xyz[3] = {0, 0, 0};
    int i = 0;
    for (Element c = findChild(p, "Coordinate"); c && i < 3; c = findNextSibling(c, "Coordinate"))
      xyz[i++] = parseNumber(elementText(c));
    loop.points.push_back({xyz[0], xyz[1], xyz[2]});
  }
  // A single point would compare equal to itself and be dropped, hence at least two. The repeated
  // point is taken off so that the placement sees each corner once; `closed` lets `writeLoop` put
  // it back.
  if (loop.points.size() >= 2) {
    const Point& a = loop.points.front();
    const Point& b = loop.points.back();
    if (std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12 && std::fabs(a.z - b.z) < 1e-12) {
      loop.closed = true;
      loop.points.pop_back();
    }
  }
  return loop;
}

Loop planarLoop(Element owner) { return loopOf(findChild(findChild(owner, "PlanarGeometry"), "PolyLoop")); }

// Existing `Coordinate` elements get new text and missing ones are appended, so the point ends up
// with at least three.
void setCoordinates(Element point, const Point& p) {
  Element c = findChild(point, "Coordinate");
  for (double v : {p.x, p.y, p.z}) {
    if (!c) c = appendNewChild(point, "Coordinate");
    setElementText(c, number(v));
    c = findNextSibling(c, "Coordinate");
  }
}

// Writes the polygon into the loop: its points rewritten in place when there
// are as many, else the loop's points made anew.
void writeLoop(const Loop& loop, const Polygon& polygon) {
  // The copy gets the closing point back if the source loop had one, so the count below compares
  // like with like: a closed loop of four corners has five points, and a new polygon of four
  // corners also makes five and is written in place.
  Polygon points = polygon;
  if (loop.closed && !points.empty()) points.push_back(points.front());
  // The points are collected before any is removed, because stepping to the next sibling from a
  // removed element would not work.
  std::vector<Element> existing;
  for (Element p = findChild(loop.element, "CartesianPoint"); p; p = findNextSibling(p, "CartesianPoint"))
    existing.push_back(p);
  if (existing.size() != points.size()) {
    for (Element p : existing) removeElement(p);
    existing.clear();
    for (std::size_t i = 0; i < points.size(); ++i) existing.push_back(appendNewChild(loop.element, "CartesianPoint"));
  }
  for (std::size_t i = 0; i < points.size(); ++i) setCoordinates(existing[i], points[i]);
}

// ---- Baseline constructions as gbXML ------------------------------------------

// The last element of that name among the children: the run's template
// materials come after a material file's own ones of the same name, and the
// sizing took theirs.
Element lastNamed(Element parent, std::string_view childName, const std::string& name) {
  // The loop runs to the end on purpose: each match replaces the one before it. Stopping at the
  // first would give the material file's own entry and a conductivity the sizing did not use.
  Element found;
  for (Element e = firstChildElement(parent); e; e = nextSiblingElement(e))
    if (elementNameIs(e, childName) && getAttribute(e, materialFile::name) == name) found = e;
  return found;
}

// Finds the first part of that name whatever its element name is. `writeOpaque` checks for a wall
// itself; the door and window writers check only that something was found.
Element constructionElement(const CXmlDoc& materials, const std::string& name) {
  Element found;
  Element parts = findChild(materials.rootElement(materialFile::root), materialFile::buildingParts);
  for (Element e = firstChildElement(parts); e; e = nextSiblingElement(e))
    if (getAttribute(e, materialFile::name) == name) return e;
  return found;
}

// An id that is an XML name and not yet taken in the document.
class Ids {
 public:
  // Takes the ids of all element types, not just constructions, because an XML id must be unique
  // in the whole document. It must run before anything is added, as ids set later are known here
  // only if `make` issued them.
  explicit Ids(const CXmlDoc& doc) {
    for (Element e = doc.rootElement("gbXML"); e; e = nextElementInDocumentOrder(e))
      if (hasAttribute(e, "id")) taken_.insert(getAttribute(e, "id"));
  }
  // Works byte by byte: "ext wall" becomes "ext_wall", and a letter of two UTF-8 bytes becomes two
  // underscores. The first character is not checked, so the wish must start with a letter or
  // underscore; the callers see to that with the prefix "baseline_".
  std::string make(const std::string& wanted) {
    std::string id;
    for (char c : wanted) {
      const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
      id += keep ? c : '_';
    }
    std::string unique = id;
    // Different names can end up alike after the replacement, so the result is counted up from 2
    // until it is free: "ext_wall", then "ext_wall_2", then "ext_wall_3".
    for (int n = 2; taken_.count(unique); ++n) unique = fmt::format("{}_{}", id, n);
    taken_.insert(unique);
    return unique;
  }

 private:
  std::set<std::string> taken_;
};

// Pass a null `unit` for an element without a unit attribute.
Element addValue(Element parent, const char* name, double value, const char* unit) {
  Element e = appendNewChild(parent, name);
  if (unit) setAttribute(e, "unit", unit);
  setElementText(e, number(value));
  return e;
}

Element addText(Element parent, const char* name, const std::string& text) {
  Element e = appendNewChild(parent, name);
  setElementText(e, text);
  return e;
}

// The baseline constructions a variant refers to, written once each at the
// end of the gbXML root in schema groups: constructions, layers, materials,
// window types. Each writer is one function, so that a further property (a
// roof's solar reflectance) is one more element in it.
class ConstructionWriter {
 public:
  // Used in three steps: ask for ids with `opaque`, `door` and `windowType` while walking the
  // surfaces, then call `write` once, then `finish`. Asking only reserves an id and adds nothing
  // to the document, so the walk does not meet new elements. The document, variant and settings
  // must outlive the writer.
  ConstructionWriter(const CXmlDoc& doc, const Variant& variant, const Settings& settings)
      : root_(doc.rootElement("gbXML")), ids_(doc), variant_(variant), settings_(settings) {}

  // Ids of the gbXML elements for the material file's construction of that name.
  std::string opaque(const std::string& name) { return wanted(opaque_, name); }
  // Doors have their own table, since they are written with a plain U-value and no layers. One
  // name asked for both as opaque and as door gets two ids and two elements.
  std::string door(const std::string& name) { return wanted(doors_, name); }
  // There is one entry per baseline construction name. The proposed type passed with the first
  // request is the one whose name, description and frames are copied; later requests just get the
  // id.
  std::string windowType(const std::string& name, Element proposedType) {
    auto [it, added] = windowTypes_.emplace(name, WindowTypeEntry{});
    if (added) {
      it->second.id = ids_.make("baseline_" + name);
      it->second.proposed = proposedType;
      windowOrder_.push_back(name);
    }
    return it->second.id;
  }

  // Writes every construction asked for; the name of one the material file
  // lacks, else empty.
  std::string write() {
    // The order lists keep the sequence of first requests, which the maps, sorted by name, would
    // lose. On a missing construction the document is left half written, and the caller must drop
    // it.
    for (const std::string& name : opaqueOrder_)
      if (!writeOpaque(name, opaque_[name])) return name;
    for (const std::string& name : doorOrder_)
      if (!writeDoor(name, doors_[name])) return name;
    for (const std::string& name : windowOrder_)
      if (!writeWindowType(name, windowTypes_[name])) return name;
    return {};
  }

 private:
  struct WindowTypeEntry {
    std::string id;
    Element proposed;
  };

  // The address of the map passed in tells which order list belongs to it, so this works for
  // `opaque_` and `doors_` and no other map.
  std::string wanted(std::map<std::string, std::string>& ids, const std::string& name) {
    auto [it, added] = ids.emplace(name, std::string());
    if (added) {
      it->second = ids_.make("baseline_" + name);
      (&ids == &opaque_ ? opaqueOrder_ : doorOrder_).push_back(name);
    }
    return it->second;
  }

  // The resistance of a layer's material, and the gbXML material of it.
  std::string material(const std::string& name, const std::string& thicknessText, double& resistance) {
    Element materials = findChild(variant_.materials.rootElement(materialFile::root), materialFile::materials);
    Element m = lastNamed(materials, materialFile::material, name);
    const double thickness = parseNumber(thicknessText);
    const double k = parseNumber(getAttribute(m, materialFile::thermalConductivity));
    // Thickness over conductivity: 0.1 m at 0.04 W/mK gives 2.5 m2K/W. A material without a usable
    // conductivity adds 0. This is set before the lookup below, because a known material returns
    // early and its resistance must still count in the next construction.
    resistance = isUsableConductivity(k) ? thickness / k : 0;
    // A gbXML material carries its thickness, so one material in two thicknesses becomes two. The
    // line break keeps name and thickness apart: without it "a1" with "2" and "a" with "12" would
    // share a key.
    const std::string key = name + "\n" + thicknessText;
    auto known = materialIds_.find(key);
    if (known != materialIds_.end()) return known->second;
    const std::string id = ids_.make("baseline_" + name + "_" + formatNumber(thickness * 1000) + "mm");
    materialIds_.emplace(key, id);
    // Only queued here; `flushLayersAndMaterials` writes it once the constructions are out.
    pendingMaterials_.push_back({id, name, m, thickness});
    return id;
  }

  // Writes the construction and queues its layers. It returns false before touching the document
  // when the name is missing or belongs to something other than a wall.
  bool writeOpaque(const std::string& name, const std::string& id) {
    Element c = constructionElement(variant_.materials, name);
    if (!elementNameIs(c, materialFile::wall)) return false;
    Element construction = appendNewChild(root_, "Construction");
    setAttribute(construction, "id", id);
    double layersResistance = 0;
    std::vector<std::string> layerIds;
    Element layers = findChild(c, materialFile::layers);
    int n = 0;
    // Each construction gets layers of its own, numbered from 1 in the order of the material file,
    // while the materials behind them are shared between constructions.
    for (Element l = findChild(layers, materialFile::layer); l; l = findNextSibling(l, materialFile::layer)) {
      double r = 0;
      const std::string materialId =
          material(getAttribute(l, materialFile::material), getAttribute(l, materialFile::thickness), r);
      layersResistance += r;
      const std::string layerId = ids_.make(fmt::format("{}_layer_{}", id, ++n));
      layerIds.push_back(layerId);
      pendingLayers_.push_back({layerId, materialId});
    }
    addText(construction, "Name", name);
    // The assembly's U-factor: its layers and, for the classes the tables
    // give with them, the surface resistances.
    // An unheated slab's requirement is an F-factor, per metre of its edge:
    // no U-value stands for it.
    const std::string from = templateOf(name);
    const double total = withSurfaceResistances(layersResistance, settings_.surfaces, from);
    // A total of 2.5 m2K/W is written as 0.4. The value is left out when the total is 0, as when
    // no layer has a usable conductivity, or so small that its reciprocal overflows; `number`
    // would turn infinity into 0, a perfect insulator.
    if (from != "slab_on_grade_unheated" && total > 0 && std::isfinite(1 / total))
      addValue(construction, "U-value", 1 / total, "WPerSquareMeterK");
    // The exterior surface of a baseline roof, where the settings give it.
    const std::pair<std::string_view, const char*> surface[] = {{materialFile::solarReflectance, "Reflectance"},
                                                                {materialFile::thermalEmittance, "Emittance"}};
    for (auto [attribute, element] : surface) {
      const std::string text = getAttribute(c, attribute);
      // An absent attribute means the settings gave no value, so no element is written rather than
      // a reflectance or emittance of 0.
      if (text.empty()) continue;
      Element e = addValue(construction, element, parseNumber(text), "Fraction");
      // The element name is made a `std::string` so that its text is compared; two `const char*`
      // would be compared by address.
      setAttribute(e, "type", std::string(element) == "Reflectance" ? "ExtSolar" : "ExtIR");
      setAttribute(e, "surfaceType", "1");
    }
    for (const std::string& layerId : layerIds) setAttribute(appendNewChild(construction, "LayerId"), "layerIdRef", layerId);
    return true;
  }

  // A door has no layers to sum: its U-value is taken from the material file as it stands.
  bool writeDoor(const std::string& name, const std::string& id) {
    Element c = constructionElement(variant_.materials, name);
    if (!c) return false;
    Element construction = appendNewChild(root_, "Construction");
    setAttribute(construction, "id", id);
    addText(construction, "Name", name);
    addValue(construction, "U-value", parseNumber(getAttribute(c, materialFile::uValue)), "WPerSquareMeterK");
    return true;
  }

  bool writeWindowType(const std::string& name, const WindowTypeEntry& entry) {
    Element c = constructionElement(variant_.materials, name);
    if (!c) return false;
    // Puts the queued layers and materials in front of the first window type. For the next window
    // types the queues are empty and this does nothing.
    flushLayersAndMaterials();
    Element type = appendNewChild(root_, "WindowType");
    setAttribute(type, "id", entry.id);
    // The proposed type's name, description and frames stay: a tool, and a
    // second import, read the framing from them.
    if (Element n = findChild(entry.proposed, "Name")) addText(type, "Name", elementText(n));
    if (Element d = findChild(entry.proposed, "Description")) addText(type, "Description", elementText(d));
    addValue(type, "U-value", parseNumber(getAttribute(c, materialFile::uValue)), "WPerSquareMeterK");
    // The material file gives solar transmission in percent and gbXML gets it as a fraction: 40
    // becomes 0.4.
    const double total = parseNumber(getAttribute(c, materialFile::solarTransmissionTotal)) / 100;
    const double direct = parseNumber(getAttribute(c, materialFile::solarTransmissionDirect)) / 100;
    addValue(type, "SolarHeatGainCoeff", total, "Fraction");
    Element t = addValue(type, "Transmittance", direct, "Fraction");
    setAttribute(t, "type", "Solar");
    setAttribute(t, "surfaceType", "Both");
    // The frames are copied, not moved, because the proposed type stays in the document, where
    // openings the baseline leaves alone may still refer to it.
    for (Element f = findChild(entry.proposed, "Frame"); f; f = findNextSibling(f, "Frame")) appendCopy(f, type);
    return true;
  }

  // A material waiting to be written. `element` points into the variant's material document, from
  // which its properties are read only at the flush.
  struct Pending {
    std::string id, name;
    Element element;
    double thickness = 0;
  };
  struct PendingLayer {
    std::string id, material;
  };

  // Layers and materials follow the constructions, before the window types.
  void flushLayersAndMaterials() {
    // The queues are emptied after writing, so a second call does not write a layer or material
    // twice.
    for (const PendingLayer& l : pendingLayers_) {
      Element layer = appendNewChild(root_, "Layer");
      setAttribute(layer, "id", l.id);
      setAttribute(appendNewChild(layer, "MaterialId"), "materialIdRef", l.material);
    }
    pendingLayers_.clear();
    for (const Pending& m : pendingMaterials_) {
      Element material = appendNewChild(root_, "Material");
      setAttribute(material, "id", m.id);
      addText(material, "Name", m.name);
      if (std::string d = getAttribute(m.element, materialFile::description); !d.empty())
        addText(material, "Description", d);
      addValue(material, "Thickness", m.thickness, "Meters");
      addValue(material, "Conductivity", parseNumber(getAttribute(m.element, materialFile::thermalConductivity)),
               "WPerMeterK");
      // Density and heat capacity are optional: without the attribute the element is left out
      // instead of stating a number nobody gave.
      if (hasAttributeText(m.element, materialFile::density))
        addValue(material, "Density", parseNumber(getAttribute(m.element, materialFile::density)), "KgPerCubicM");
      if (hasAttributeText(m.element, materialFile::heatCapacity))
        addValue(material, "SpecificHeat", parseNumber(getAttribute(m.element, materialFile::heatCapacity)), "JPerKgK");
    }
    pendingMaterials_.clear();
  }

 public:
  // Needed for a variant without window types, whose layers and materials nothing else has
  // written; after a window type it finds empty queues. Call it after `write`, which fills them.
  void finish() { flushLayersAndMaterials(); }

 private:
  // The construction template a baseline construction was made from: the
  // longest template name it starts with.
  std::string templateOf(const std::string& name) const {
    // The longest match matters where one template name begins another: with templates "wall" and
    // "wall_mass", the name "wall_mass_3" belongs to "wall_mass". Without a match the result is
    // empty.
    std::string best;
    for (const std::string& t : settings_.partTemplateNames)
      if (name.rfind(t, 0) == 0 && t.size() > best.size()) best = t;
    return best;
  }

  Element root_;
  Ids ids_;
  const Variant& variant_;
  const Settings& settings_;
  std::map<std::string, std::string> opaque_, doors_;
  std::vector<std::string> opaqueOrder_, doorOrder_, windowOrder_;
  std::map<std::string, WindowTypeEntry> windowTypes_;
  std::map<std::string, std::string> materialIds_;
  std::vector<Pending> pendingMaterials_;
  std::vector<PendingLayer> pendingLayers_;
};

// ---- One variant ---------------------------------------------------------------

// The openings of one host surface and where the baseline puts them.
struct Host {
  // `openings`, `openingLoops` and the polygons and flags in `placed` run in parallel: index i is
  // the same opening in each. The elements belong to the document given to `placeOpenings`.
  Element surface;
  Loop loop;
  std::vector<Element> openings;
  std::vector<Loop> openingLoops;
  BaselineOpenings placed;
};

// Maps the root's direct children of that name by id; the first one wins when an id repeats.
std::map<std::string, Element> byId(Element root, std::string_view name) {
  std::map<std::string, Element> out;
  for (Element e = findChild(root, name); e; e = findNextSibling(e, name)) out.emplace(getAttribute(e, "id"), e);
  return out;
}

// Places the openings of every surface of the document for the variant;
// the message names the surface and opening that cannot be placed.
std::optional<std::vector<Host>> placeOpenings(const CXmlDoc& doc, const Variant& variant, std::string& error) {
  // Changes nothing in the document, so it can run on the shared source as well as on a copy. Only
  // surfaces with at least one opening that changes size are returned.
  std::vector<Host> hosts;
  Element campus = findChild(doc.rootElement("gbXML"), "Campus");
  for (Element s = findChild(campus, "Surface"); s; s = findNextSibling(s, "Surface")) {
    Host host;
    host.surface = s;
    host.loop = planarLoop(s);
    std::vector<OpeningShape> shapes;
    bool changes = false;
    for (Element o = findChild(s, "Opening"); o; o = findNextSibling(o, "Opening")) {
      Loop loop = planarLoop(o);
      auto given = variant.byId.find(getAttribute(o, "id"));
      // The polygon's own area, in the unit of the file. It stands for both areas of an opening
      // the baseline does not size, which makes the ratio 1 and the polygon an obstacle that stays
      // in place.
      const double area = import::newellArea(loop.points).area;
      if (given != variant.byId.end() && given->second.envelope) {
        shapes.push_back({loop.points, given->second.proposedArea, given->second.baselineArea});
        // The threshold is relative: for a proposed area of 2 it is 2e-12, so rounding in the
        // written files does not count as a change.
        changes = changes || std::fabs(given->second.baselineArea - given->second.proposedArea) >
                                 sameArea * given->second.proposedArea;
      } else {
        shapes.push_back({loop.points, area, area});  // air openings and openings between blocks keep theirs
      }
      host.openings.push_back(o);
      host.openingLoops.push_back(std::move(loop));
    }
    // A host whose openings all keep their size is passed over. Its openings keep the text they
    // have in the source and need not pass the placement's checks.
    if (!changes) continue;
    host.placed = baselineOpenings(host.loop.points, shapes);
    if (host.placed.outcome == BaselineOpenings::Outcome::cannotPlace) {
      const Element o = host.openings[host.placed.failed];
      error = fmt::format("surface {}: opening {} cannot be placed at its baseline area of {} m2 (it leaves the surface "
                          "or meets another opening, and one band across the surface does not hold it); nothing "
                          "written",
                          getAttribute(s, "id"), getAttribute(o, "id"),
                          number(shapes[host.placed.failed].baselineArea));
      return std::nullopt;
    }
    hosts.push_back(std::move(host));
  }
  return hosts;
}

// Reads the three coordinates, turns the point and writes it back; the height does not change,
// since the axis is vertical.
void turnLoop(Element polyLoop, double degrees) {
  for (Element p = findChild(polyLoop, "CartesianPoint"); p; p = findNextSibling(p, "CartesianPoint")) {
    double xyz[3] = {0, 0, 0};
    int i = 0;
    for (Element c = findChild(p, "Coordinate"); c && i < 3; c = findNextSibling(c, "Coordinate"))
      xyz[i++] = parseNumber(elementText(c));
    setCoordinates(p, turned(Point{xyz[0], xyz[1], xyz[2]}, degrees));
  }
}

// Turns every coordinate of the document about the vertical axis through
// the origin. The polygons turn; a surface's rectangle turns its corner and
// its azimuth. An opening's rectangle lies in its host's own frame and stays.
void turnDocument(const CXmlDoc& doc, double degrees) {
  // The walk covers the whole document and not just the surfaces, so that loops elsewhere, such as
  // those of spaces, turn along and the building stays in one piece.
  for (Element e = doc.rootElement("gbXML"); e; e = nextElementInDocumentOrder(e)) {
    if (elementNameIs(e, "PolyLoop") && !elementNameIs(parentElement(e), "RectangularGeometry")) {
      turnLoop(e, degrees);
    } else if (elementNameIs(e, "RectangularGeometry") && elementNameIs(parentElement(e), "Surface")) {
      // The full turn added does not change the direction, and it keeps the sum from going
      // negative for an azimuth down to -360. An azimuth of 300 turned by 90 goes in as 750, which
      // is the direction 30.
      if (Element azimuth = findChild(e, "Azimuth"))
        setElementText(azimuth, number(reduceAngle(parseNumber(elementText(azimuth)) + degrees + 360)));
      if (Element corner = findChild(e, "CartesianPoint")) {
        double xyz[3] = {0, 0, 0};
        int i = 0;
        for (Element c = findChild(corner, "Coordinate"); c && i < 3; c = findNextSibling(c, "Coordinate"))
          xyz[i++] = parseNumber(elementText(c));
        setCoordinates(corner, turned(Point{xyz[0], xyz[1], xyz[2]}, degrees));
      }
    }
  }
}

// The variant's gbXML document: the source with the baseline envelope.
std::optional<CXmlDoc> variantDocument(const Model& model, const Variant& variant, std::string& error) {
  // Each variant starts from the untouched source, so nothing of one variant shows in the next.
  CXmlDoc doc = model.gbxml.deepCopy();
  Element root = doc.rootElement("gbXML");
  // Runs on the copy, because the hosts keep elements that are edited further down; placed on
  // `model.gbxml`, the edits would land in the shared source.
  auto hosts = placeOpenings(doc, variant, error);
  if (!hosts) return std::nullopt;
  // Collected before the writer appends its own window types, so a lookup by id finds proposed
  // types only.
  const auto windowTypes = byId(root, "WindowType");
  ConstructionWriter constructions(doc, variant, model.settings);

  Element campus = findChild(root, "Campus");
  for (Element s = findChild(campus, "Surface"); s; s = findNextSibling(s, "Surface")) {
    auto given = variant.byId.find(getAttribute(s, "id"));
    // A surface without an entry keeps the construction it has.
    if (given != variant.byId.end()) setAttribute(s, "constructionIdRef", constructions.opaque(given->second.construction));
    for (Element o = findChild(s, "Opening"); o; o = findNextSibling(o, "Opening")) {
      auto g = variant.byId.find(getAttribute(o, "id"));
      if (g == variant.byId.end()) continue;
      // An envelope opening is judged by its input class: anything but an opaque door is glazed. A
      // border entry has no class, so there the reference to a window type in the source decides.
      const bool glazed = g->second.envelope ? !opaqueDoor(g->second.ashraeType) : hasAttributeText(o, "windowTypeIdRef");
      if (glazed) {
        // The old reference must be looked up before the line below replaces it. If it names no
        // type of the document, an empty element is passed on.
        auto proposedType = windowTypes.find(getAttribute(o, "windowTypeIdRef"));
        setAttribute(o, "windowTypeIdRef",
                     constructions.windowType(g->second.construction,
                                              proposedType == windowTypes.end() ? Element() : proposedType->second));
        // The proposed construction would contradict the window type.
        removeAttribute(o, "constructionIdRef");
      } else {
        setAttribute(o, "constructionIdRef", constructions.door(g->second.construction));
      }
    }
  }
  // The constructions can be written only now that the walk has asked for all of them.
  if (const std::string missing = constructions.write(); !missing.empty()) {
    error = fmt::format("the baseline material file {} has no construction {}", variant.materialPath, missing);
    return std::nullopt;
  }
  constructions.finish();

  // The openings at their baseline areas. An opening whose polygon changed
  // loses its rectangle, which would contradict it; a band takes the place
  // of every opening whose area it holds.
  for (Host& host : *hosts) {
    for (std::size_t i = 0; i < host.openings.size(); ++i) {
      const Polygon& polygon = host.placed.polygons[i];
      const Element o = host.openings[i];
      // The opening that carries the band is also marked `inBand` but has a polygon, so it stays
      // and is rewritten below. The others whose area went into the band have an empty polygon and
      // are removed.
      if (host.placed.inBand[i] && polygon.empty()) {
        removeElement(o);
        continue;
      }
      const Loop& loop = host.openingLoops[i];
      // Exact comparison is right here: an opening that keeps its size gets back the very points
      // that were read. It is then left alone, with its rectangle and the original text of its
      // numbers.
      bool same = polygon.size() == loop.points.size();
      for (std::size_t k = 0; same && k < polygon.size(); ++k)
        same = polygon[k].x == loop.points[k].x && polygon[k].y == loop.points[k].y && polygon[k].z == loop.points[k].z;
      if (same) continue;
      writeLoop(loop, polygon);
      while (Element r = findChild(o, "RectangularGeometry")) removeElement(r);
    }
  }
  // The turn comes last, when the new polygons are in the document. The placements were worked out
  // in the source's coordinates; turning first would leave them unturned in a turned building.
  if (variant.turn != 0) turnDocument(doc, variant.turn);
  return doc;
}

}  // namespace

// The file name is the source's own name with the variant's suffix, made by the same
// `variantFileName` that names the run's files.
std::string exportedFileName(const fs::path& source, const std::string& suffix) {
  return variantFileName(utf8Of(source.filename()), suffix);
}

ExportResult exportBaseline(const ExportOptions& options) {
  ExportResult result;
  std::string error;
  auto model = readModel(options, error);
  if (!model) {
    result.status = 1;
    result.message = error;
    return result;
  }
  // Without an output folder the files go beside the job. A relative one counts from the run's
  // folder, and "." and ".." are folded away in the text of the path.
  const fs::path output =
      (options.output.empty() ? model->modelFolder : resolve(model->base, utf8Of(options.output))).lexically_normal();
  std::error_code ec;
  // The folder must exist already; it is not created.
  if (!fs::is_directory(output, ec)) {
    result.status = 1;
    result.message = fmt::format("{} is not a folder", utf8Of(output));
    return result;
  }
  std::vector<std::string> texts;
  std::vector<std::string> paths;
  for (const Variant& variant : model->variants) {
    auto doc = variantDocument(*model, variant, error);
    if (!doc) {
      result.status = 1;
      result.message = error;
      return result;
    }
    std::optional<std::string> text = doc->text();
    if (!text) {
      result.status = 1;
      result.message = "out of memory while writing the gbXML text";
      return result;
    }
    const fs::path target = output / pathOf(exportedFileName(model->source, variant.suffix));
    // Never in place of a file the model or the run is made of.
    for (const fs::path& input : model->inputs) {
      std::error_code notThere;
      // `equivalent` asks whether both paths lead to the same file, so a link or another spelling
      // of the path is caught too. A target that does not exist yet gives false through the error
      // code, which is the normal case.
      if (fs::equivalent(input, target, notThere)) {
        result.status = 1;
        result.message = fmt::format("{} would be written over by the export of the variant {}: name another folder "
                                     "with -o",
                                     utf8Of(input), variant.suffix);
        return result;
      }
    }
    texts.push_back(std::move(*text));
    paths.push_back(utf8Of(target));
    result.written.push_back(target);
  }
  std::vector<FileContent> files;
  for (std::size_t i = 0; i < texts.size(); ++i) files.push_back({paths[i], texts[i]});
  const FilesSaved saved = saveFiles(files);
  if (!saved.failed.empty()) {
    result.status = 1;
    result.message = failedSaveMessage(saved);
    // The list was filled before saving, so after a failed save it must not go on naming files as
    // written.
    result.written.clear();
  }
  return result;
}

namespace {

// The campus Location's CADModelAzimuth in degrees; 0 where there is none.
// The import has refused a file whose azimuth is no number.
double modelAzimuth(Element root) {
  Element azimuth = findChild(findChild(findChild(root, "Campus"), "Location"), "CADModelAzimuth");
  if (!azimuth) return 0;
  const double degrees = parseNumber(elementText(azimuth));
  return std::isfinite(degrees) ? degrees : 0;
}

}  // namespace

// Places the openings with the same function as the export, but on the source itself, and gives
// polygons in metres, turned with the variant. An opening that cannot be placed fails here with
// the same message as in the export.
std::optional<std::vector<VariantOutlines>> baselineOutlines(const ExportOptions& options, std::string& error) {
  auto model = readModel(options, error);
  if (!model) return std::nullopt;
  Element root = model->gbxml.rootElement("gbXML");
  // A file without a length unit counts as metres, and a unit `lengthFactor` does not know leaves
  // the numbers unscaled.
  const double metres = import::lengthFactor(getAttribute(root, "lengthUnit").empty() ? "Meters"
                                                                                      : getAttribute(root, "lengthUnit"))
                            .value_or(1.0);
  auto inMetres = [&](Polygon p, double turn) {
    for (Point& q : p) q = {q.x * metres, q.y * metres, q.z * metres};
    return turned(std::move(p), turn);
  };
  std::vector<VariantOutlines> out;
  for (const Variant& variant : model->variants) {
    auto hosts = placeOpenings(model->gbxml, variant, error);
    if (!hosts) return std::nullopt;
    // Pointers into `hosts`, which stays unchanged while they are used. Surfaces missing here have
    // no opening that changes, and their openings are drawn as in the source.
    std::map<std::string, const Host*> placed;
    for (const Host& h : *hosts) placed.emplace(getAttribute(h.surface, "id"), &h);
    VariantOutlines v{variant.suffix, variant.turn, {}, modelAzimuth(root)};
    Element campus = findChild(root, "Campus");
    for (Element s = findChild(campus, "Surface"); s; s = findNextSibling(s, "Surface")) {
      const std::string id = getAttribute(s, "id");
      auto given = variant.byId.find(id);
      // Only the envelope is outlined: interior surfaces are left out, whether the baseline
      // renamed them or not.
      if (given == variant.byId.end() || !given->second.envelope) continue;
      SurfaceOutline surface{id, getAttribute(s, "surfaceType"), inMetres(planarLoop(s).points, variant.turn), {}};
      auto host = placed.find(id);
      // Counts each opening of the surface, also those skipped below, to stay in step with
      // `placed.polygons`. The increment sits in the loop header so that `continue` does not miss
      // it.
      std::size_t i = 0;
      for (Element o = findChild(s, "Opening"); o; o = findNextSibling(o, "Opening"), ++i) {
        Polygon polygon = planarLoop(o).points;
        bool band = false;
        if (host != placed.end()) {
          polygon = host->second->placed.polygons[i];
          band = host->second->placed.inBand[i];
          // The area of this opening is in the band, which is drawn with the opening that carries
          // it.
          if (polygon.empty()) continue;
        }
        surface.openings.push_back({getAttribute(o, "id"), getAttribute(o, "openingType"),
                                    inMetres(std::move(polygon), variant.turn), band});
      }
      v.surfaces.push_back(std::move(surface));
    }
    out.push_back(std::move(v));
  }
  return out;
}

// The building as drawn: the source's polygons in metres, without turn or suffix. It still needs a
// finished run, because `readModel` fails when a variant's files are missing.
std::optional<VariantOutlines> proposedOutlines(const ExportOptions& options, std::string& error) {
  auto model = readModel(options, error);
  if (!model) return std::nullopt;
  // Without this check `front` below would be called on an empty list, which is undefined.
  if (model->variants.empty()) {
    error = "the run wrote no variant";
    return std::nullopt;
  }
  Element root = model->gbxml.rootElement("gbXML");
  const double metres = import::lengthFactor(getAttribute(root, "lengthUnit").empty() ? "Meters"
                                                                                      : getAttribute(root, "lengthUnit"))
                            .value_or(1.0);
  auto inMetres = [&](Polygon p) {
    for (Point& q : p) q = {q.x * metres, q.y * metres, q.z * metres};
    return p;
  };
  // The envelope is the one every variant shares; the first one's names it.
  const Variant& first = model->variants.front();
  VariantOutlines v{"", 0, {}, modelAzimuth(root)};
  Element campus = findChild(root, "Campus");
  for (Element s = findChild(campus, "Surface"); s; s = findNextSibling(s, "Surface")) {
    const std::string id = getAttribute(s, "id");
    auto given = first.byId.find(id);
    if (given == first.byId.end() || !given->second.envelope) continue;
    SurfaceOutline surface{id, getAttribute(s, "surfaceType"), inMetres(planarLoop(s).points), {}};
    for (Element o = findChild(s, "Opening"); o; o = findNextSibling(o, "Opening"))
      surface.openings.push_back({getAttribute(o, "id"), getAttribute(o, "openingType"), inMetres(planarLoop(o).points), false});
    v.surfaces.push_back(std::move(surface));
  }
  return v;
}

}  // namespace qorbb::exporter
