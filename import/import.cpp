// Writing an imported building as a qorbb model, and the import as a whole.
#include "import.h"
#include "import_record.h"
#include "rules/fenestration.h"
#include "rules/vocabulary.h"
#include "run/saved_files.h"
#include "settings/settings_file.h"
#include "xml/document.h"
#include "xml/format_names.h"
#include "xml/number.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace qorbb::import {
namespace {

// A negative zero is written as 0.
std::string number(double v) { return formatNumber(v == 0 ? 0.0 : v); }

// The text of a value without the control characters XML cannot hold (all
// below a blank but tab, line feed and carriage return, which the writer
// keeps as character references).
std::string xmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
  }
  return out;
}

// Sets an attribute of an element the import built; a write into such an
// element fails only when memory runs out.
void set(Element element, std::string_view name, std::string_view value) {
  if (!setAttribute(element, name, xmlText(value))) throw std::bad_alloc();
}

Element add(Element parent, std::string_view name) { return appendNewChild(parent, name); }

// An element of one attribute, "value", as the formats' switches are.
void addValue(Element parent, std::string_view name, std::string_view value) {
  set(add(parent, name), names::common::value, value);
}

// An empty list of the model is written with its opening and closing tags
// on two lines, as the import has always written it: it holds a line break
// and the closing tag's indent as its text, which a save writes as it is
// (an element with nothing in it would be written as one empty-element tag).
void keepOpen(Element list, int depth) {
  if (!firstChildElement(list) && !setElementText(list, "\n" + std::string(2 * static_cast<std::size_t>(depth), ' ')))
    throw std::bad_alloc();
}

std::string savedText(const CXmlDoc& doc) {
  // Into memory, a save fails only when memory runs out.
  std::optional<std::string> text = doc.text();
  if (!text) throw std::bad_alloc();
  return std::move(*text);
}

// Cuts the name at its last dot and appends the ending: hall.xml with _results.xml gives
// hall_results.xml. Without a dot, rfind returns npos and substr keeps the whole name.
std::string resultsName(const std::string& geometryFile, const char* what) {
  std::string stem = geometryFile.substr(0, geometryFile.rfind('.'));
  return stem + what;
}

std::string jobText(const ImportOptions& options) {
  namespace job = names::job;
  CXmlDoc doc = CXmlDoc::create(job::root, kJobFile);
  Element root = doc.rootElement(job::root);
  addValue(root, job::version, job::supportedVersion);
  addValue(root, job::rotateBuilding, options.rotate ? job::trueText : "false");
  addValue(root, job::callCore, "false");
  addValue(root, job::climateZone, options.climateZone);
  Element input = add(root, job::input);
  set(input, job::zoneFile, kZoneFile);
  set(input, job::settings, kSettingsFile);
  Element results = add(root, job::results);
  set(results, job::log, "baseline_log.xml");
  set(results, job::singleSuffix, "_baseline");
  const char* rotated[] = {"_baseline_000", "_baseline_090", "_baseline_180", "_baseline_270"};
  for (std::size_t i = 0; i < job::rotatedSuffixes.size(); ++i) set(results, job::rotatedSuffixes[i], rotated[i]);
  return savedText(doc);
}

std::string zoneText(const ImportedModel& model) {
  namespace zone = names::zone;
  CXmlDoc doc = CXmlDoc::create(zone::root, kZoneFile);
  Element root = doc.rootElement(zone::root);
  addValue(root, zone::version, zone::supportedVersion);
  Element io = add(root, zone::io);
  set(io, zone::output, "building_results.xml");
  set(io, zone::log, "building_sim.log");
  Element blocks = add(root, zone::thermalBlocks);
  for (const ModelBlock& b : model.blocks) {
    Element block = add(blocks, zone::thermalBlock);
    set(block, zone::name, b.name);
    set(block, zone::input, b.file);
  }
  keepOpen(blocks, 1);
  Element connections = add(root, zone::thermalBlockConnections);
  for (const ModelBorder& b : model.borders) {
    Element border = add(connections, zone::border);
    set(border, zone::blockA, b.blockA);
    set(border, zone::blockB, b.blockB);
    set(border, zone::buildingPartName, b.construction);
    set(border, zone::gbxmlId, b.source);
  }
  keepOpen(connections, 1);
  return savedText(doc);
}

std::string geometryText(const ModelBlock& block, const std::string& buildingAreaType) {
  namespace geometry = names::geometry;
  CXmlDoc doc = CXmlDoc::create(geometry::root, block.file);
  Element root = doc.rootElement(geometry::root);
  Element io = add(root, geometry::io);
  set(io, geometry::parts, kMaterialFile);
  set(io, geometry::output, resultsName(block.file, "_results.xml"));
  set(io, geometry::log, resultsName(block.file, "_sim.log"));
  Element building = add(root, geometry::building);
  set(building, geometry::ashraeOccupation, block.occupancy);
  if (!buildingAreaType.empty()) set(building, geometry::buildingAreaType, buildingAreaType);
  set(building, geometry::rotate, "0");
  Element parts = add(building, geometry::buildingParts);
  for (const ModelPart& p : block.parts) {
    Element part = add(parts, geometry::buildingPart);
    set(part, geometry::name, p.construction);
    if (!p.ashraeType.empty()) set(part, geometry::ashraeType, p.ashraeType);
    set(part, geometry::area, number(p.area));
    set(part, geometry::orientation, p.orientation);
    if (p.rotate && *p.rotate != 0) set(part, geometry::rotate, number(*p.rotate));
    if (p.tilt) set(part, geometry::tilt, number(*p.tilt));
    set(part, geometry::lowestLevel, number(p.lowestLevel));
    set(part, geometry::highestLevel, number(p.highestLevel));
    set(part, geometry::gbxmlId, p.source);
  }
  keepOpen(parts, 2);
  return savedText(doc);
}

std::string materialText(const ImportedModel& model) {
  namespace material = names::material;
  CXmlDoc doc = CXmlDoc::create(material::root, kMaterialFile);
  Element root = doc.rootElement(material::root);
  addValue(root, material::version, material::supportedVersion);
  if (!appendComment(root, " thermal_conductivity W/(m K), density kg/m3, heat_capacity J/(kg K), thickness m, "
                           "u_value W/(m2 K), solar transmission percent "))
    throw std::bad_alloc();
  Element materials = add(root, material::materials);
  for (const ModelMaterial& m : model.materials) {
    Element e = add(materials, material::material);
    set(e, material::name, m.name);
    set(e, material::thermalConductivity, number(m.conductivity));
    if (m.density) set(e, material::density, number(*m.density));
    if (m.specificHeat) set(e, material::heatCapacity, number(*m.specificHeat));
    if (!m.description.empty()) set(e, material::description, m.description);
  }
  keepOpen(materials, 1);
  Element parts = add(root, material::buildingParts);
  for (const ModelConstruction& c : model.constructions) {
    if (c.window) {
      Element window = add(parts, material::window);
      set(window, material::name, c.name);
      if (!c.ashraeType.empty()) set(window, material::ashraeType, c.ashraeType);
      set(window, material::uValue, number(c.uValue));
      set(window, material::solarTransmissionTotal, number(c.totalTransmission));
      set(window, material::solarTransmissionDirect, number(c.directTransmission));
      set(window, material::shading, "none");
      if (!c.description.empty()) set(window, material::description, c.description);
      continue;
    }
    Element wall = add(parts, material::wall);
    set(wall, material::name, c.name);
    if (!c.description.empty()) set(wall, material::description, c.description);
    Element layers = add(wall, material::layers);
    for (const ModelLayer& l : c.layers) {
      Element layer = add(layers, material::layer);
      set(layer, material::material, l.material);
      set(layer, material::thickness, number(l.thickness));
    }
    keepOpen(layers, 3);
  }
  keepOpen(parts, 1);
  return savedText(doc);
}

bool readFile(const std::filesystem::path& path, std::string& content) {
  std::optional<std::string> bytes = readFileBytes(path);
  if (bytes) content = std::move(*bytes);
  return bytes.has_value();
}

// The name of a model file with a variant suffix before its extension, as a
// run names its outputs ("zones.xml", "_baseline_090": "zones_baseline_090.xml").
std::string withSuffix(const std::string& name, const std::string& suffix) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name + suffix : name.substr(0, dot) + suffix + name.substr(dot);
}

// Every file that runs of the job the import writes, and the report of one,
// can leave in the model folder: each geometry, zone and material file and
// each result file the model names, under every suffix of the job, the
// averaged results, the log and the default report page.
std::vector<std::string> runFileNames(const ImportedModel& model) {
  std::vector<std::string> stems = {kZoneFile, kMaterialFile, "building_results.xml", "building_sim.log"};
  for (const ModelBlock& b : model.blocks) {
    stems.push_back(b.file);
    stems.push_back(resultsName(b.file, "_results.xml"));
    stems.push_back(resultsName(b.file, "_sim.log"));
  }
  std::vector<std::string> names;
  for (const std::string& stem : stems)
    for (const char* suffix : {"_baseline", "_baseline_000", "_baseline_090", "_baseline_180", "_baseline_270"})
      names.push_back(withSuffix(stem, suffix));
  for (const char* name : {"building_results.xml", "building_sim.log", "baseline_log.xml", "report.html"})
    names.emplace_back(name);
  for (const ModelBlock& b : model.blocks) {
    names.push_back(resultsName(b.file, "_results.xml"));
    names.push_back(resultsName(b.file, "_sim.log"));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// A run's or a save's temporary file of a named file: ".NAME.PID.N.part".
bool isTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string head = "." + name + ".", tail = ".part";
  return entry.size() > head.size() + tail.size() && entry.compare(0, head.size(), head) == 0 &&
         entry.compare(entry.size() - tail.size(), tail.size(), tail) == 0;
}

std::string utf8Name(const std::filesystem::path& path) {
  const std::u8string text = path.filename().u8string();
  return std::string(text.begin(), text.end());
}

// The entries of the model folder, each as the earlier import's (its files
// as written, its runs' files, the record) or the user's. `user` lists the
// others: files changed since the import wrote them count there too.
struct FolderEntries {
  std::vector<std::string> earlier;  // written by an earlier import or its runs
  std::vector<std::string> user;
  bool unreadable = false;
  std::string problem;
};

FolderEntries folderEntries(const std::filesystem::path& folder, const std::filesystem::path& input) {
  FolderEntries entries;
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return entries;
  std::optional<ImportRecord> record;
  std::string recordText;
  if (readFile(folder / kImportRecordFile, recordText)) {
    std::string why;
    record = parseImportRecord(recordText, why);
  }
  std::filesystem::directory_iterator it(folder, ec), end;
  if (ec) {
    entries.unreadable = true;
    entries.problem = ec.message();
    return entries;
  }
  for (; it != end; it.increment(ec)) {
    const std::filesystem::path path = it->path();
    const std::string name = utf8Name(path);
    std::error_code same;
    if (std::filesystem::equivalent(path, input, same)) continue;  // the gbXML file itself stays as it is
    bool earlier = false;
    if (record) {
      earlier = name == kImportRecordFile;
      for (const RecordedFile& file : record->files) {
        std::string content;
        if (name == file.name && it->is_regular_file(same) && readFile(path, content))
          earlier = content.size() == file.size && sha256Hex(content) == file.sha256;
      }
      for (const std::string& run : record->runFiles)
        earlier = earlier || ((name == run || isTemporaryOf(name, run)) && !it->is_directory(same));
    }
    (earlier ? entries.earlier : entries.user).push_back(name);
  }
  if (ec) {
    entries.unreadable = true;
    entries.problem = ec.message();
  }
  std::sort(entries.earlier.begin(), entries.earlier.end());
  std::sort(entries.user.begin(), entries.user.end());
  return entries;
}

}  // namespace

ImportResult importGbxml(const ImportOptions& options) {
  ImportResult result = readGbxml(options.input, options.unconditionedAsSemiheated);
  if (result.status != 0) return result;
  const std::vector<Warning>& warnings = result.model.summary.warnings;
  if (options.strict && !warnings.empty()) {
    result.status = 1;
    result.message = fmt::format("{} {} (--strict makes them errors; nothing is written):",
                                 warnings.size(), warnings.size() == 1 ? "warning" : "warnings");
    for (const Warning& w : warnings) result.message += "\n  " + w.text;
    return result;
  }
  std::string settings;
  if (!readFile(options.settings, settings)) {
    result.status = 1;
    result.message = fmt::format("settings file {} cannot be read", options.settings.string());
    return result;
  }

  // What the settings reader reports of the file is for the runs of the
  // model to tell; the import takes the tables as a run reads them.
  EventSink settingsEvents;
  const std::optional<SettingsFile> read = readSettingsText(settings, options.settings.string(), settingsEvents);
  // Another file named by mistake would give a model that no run can read.
  if (!read || !read->document.rootElement(names::settings::root)) {
    result.status = 1;
    result.message = fmt::format("{} is not a qorbb settings file (well-formed XML with the root qorbbsettings)",
                                 options.settings.string());
    return result;
  }
  const Settings& tables = read->settings;
  // The zone as the standard writes it ("4A", "zone 3c"), taken to the zone
  // whose table the settings hold: zone 3's regimes where the tables tell
  // them apart, else the number's zone. Settings without climate tables
  // take every zone.
  const std::vector<std::string> zonesWithTable =
      tables.climateTables.empty() ? climateZoneNames() : qorbb::zonesWithTable(tables);
  const std::optional<ClimateZone> zone = readClimateZone(options.climateZone);
  const std::string tableZone = zone ? tableZoneName(*zone, zonesWithTable) : std::string();
  if (tableZone.empty()) {
    std::string spellings;
    for (const std::string& spelling : climateZoneSpellings(zonesWithTable))
      spellings += (spellings.empty() ? "" : ", ") + spelling;
    result.status = 1;
    // Zone 3 alone where the tables tell its regimes apart: the run would
    // refuse it. Any other zone without a table would leave every baseline
    // construction without its requirement.
    if (zone && needsMoistureRegime(*zone, zonesWithTable))
      result.message = fmt::format("settings file {} tells zones 3A, 3B and 3C apart: name 3A, 3B or 3C",
                                   options.settings.string());
    else
      result.message = fmt::format("settings file {} has no climate table for climate zone {}; its zones are {} "
                                   "(in any letter case, with or without \"zone\": 4A, zone 4a, zone4)",
                                   options.settings.string(), options.climateZone, spellings);
    return result;
  }
  ImportOptions written = options;
  written.climateZone = tableZone;

  // The type as the settings' table names it.
  std::string buildingAreaType;
  if (!options.buildingAreaType.empty()) {
    const std::vector<BuildingAreaType>& types = tables.buildingAreaTypes;
    if (std::optional<BuildingAreaType> type = findBuildingAreaType(types, options.buildingAreaType))
      buildingAreaType = type->name;
    if (buildingAreaType.empty()) {
      result.status = 1;
      if (types.empty()) {
        result.message = fmt::format("settings file {} has no building area types (the 90.1-2019 and 2022 "
                                     "editions have them)",
                                     options.settings.string());
      } else {
        std::string names;
        for (const BuildingAreaType& type : types)
          names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", type.name);
        result.message = fmt::format("building area type \"{}\" is not one of {}", options.buildingAreaType, names);
      }
      return result;
    }
  }

  std::vector<std::pair<std::string, std::string>> files;
  files.emplace_back(kJobFile, jobText(written));
  files.emplace_back(kSettingsFile, std::move(settings));
  files.emplace_back(kZoneFile, zoneText(result.model));
  files.emplace_back(kMaterialFile, materialText(result.model));
  for (const ModelBlock& b : result.model.blocks) files.emplace_back(b.file, geometryText(b, buildingAreaType));
  // Where the model came from, for qorbb export: the gbXML file as read.
  std::string source;
  if (!readFile(options.input, source)) {
    result.status = 1;
    result.message = fmt::format("{} cannot be read", options.input.string());
    return result;
  }
  // A folder that holds files this import did not write is the user's:
  // refused, unless forced.
  const FolderEntries entries = folderEntries(options.outputFolder, options.input);
  if (entries.unreadable) {
    result.status = 1;
    result.message = fmt::format("cannot list folder {}: {}", options.outputFolder.string(), entries.problem);
    return result;
  }
  if (!entries.user.empty() && !options.force) {
    std::string names;
    for (std::size_t i = 0; i < entries.user.size() && i < 8; ++i) names += (i ? ", " : "") + entries.user[i];
    if (entries.user.size() > 8) names += fmt::format(" and {} more", entries.user.size() - 8);
    result.status = 1;
    result.message = fmt::format(
        "{} holds files this import did not write ({}): name a new or empty folder with -o, or import over "
        "them with --force (which removes what an earlier import and its runs wrote there, and nothing else)",
        options.outputFolder.string(), names);
    return result;
  }

  ImportRecord record;
  for (const auto& [name, content] : files) record.files.push_back({name, content.size(), sha256Hex(content)});
  record.runFiles = runFileNames(result.model);
  // And the gbXML files that qorbb export writes there by default: the
  // gbXML file's name with each variant's suffix.
  for (const char* suffix : {"_baseline", "_baseline_000", "_baseline_090", "_baseline_180", "_baseline_270"})
    record.runFiles.push_back(withSuffix(utf8Name(options.input), suffix));
  std::sort(record.runFiles.begin(), record.runFiles.end());
  record.runFiles.erase(std::unique(record.runFiles.begin(), record.runFiles.end()), record.runFiles.end());
  record.summaryJson = summaryJson(result.model);
  std::error_code noAbsolute;
  const std::u8string sourcePath = std::filesystem::absolute(options.input, noAbsolute).lexically_normal().u8string();
  record.sourcePath.assign(sourcePath.begin(), sourcePath.end());
  record.sourceSize = source.size();
  record.sourceSha256 = sha256Hex(source);
  files.emplace_back(kImportRecordFile, importRecordText(record));
  // Each file's path in the model folder. The gbXML file is never written
  // over, as a model file of its name there would.
  std::vector<FileContent> contents;
  for (const auto& [name, content] : files) {
    const std::filesystem::path path = options.outputFolder / std::u8string(name.begin(), name.end());
    std::error_code notThere;
    if (std::filesystem::equivalent(options.input, path, notThere)) {
      result.status = 1;
      result.message = fmt::format("{} would be replaced by the model's {}: name another folder with -o",
                                   options.input.string(), name);
      return result;
    }
    const std::u8string text = path.u8string();
    contents.push_back({std::string(text.begin(), text.end()), content});
  }

  // The folders this import makes, outermost first, so that a failed import
  // takes them away again.
  std::vector<std::filesystem::path> made;
  for (std::filesystem::path folder = options.outputFolder; !folder.empty();) {
    std::error_code probe;
    if (std::filesystem::exists(folder, probe) || probe) break;
    made.insert(made.begin(), folder);
    std::filesystem::path parent = folder.parent_path();
    if (parent == folder) break;
    folder = parent;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.outputFolder, ec);
  auto takeAwayMadeFolders = [&] {
    std::error_code ignored;
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) std::filesystem::remove(*folder, ignored);
  };
  if (ec) {
    takeAwayMadeFolders();
    result.status = 1;
    result.message = fmt::format("cannot create folder {}: {}", options.outputFolder.string(), ec.message());
    return result;
  }
  // Saved as one: every file is complete on the disk before any takes its
  // name, so a failed import leaves the folder as it was.
  FilesSaved saved = saveFiles(contents);
  if (saved.failed.empty()) {
    // What the earlier import and its runs wrote and this one did not
    // write again goes; the user's own files stay, or were written over.
    auto written = [&](const std::string& name) {
      return std::any_of(files.begin(), files.end(), [&](const auto& file) { return file.first == name; });
    };
    for (const std::string& name : entries.earlier) {
      if (written(name)) continue;
      std::error_code ignored;
      if (std::filesystem::remove(options.outputFolder / std::u8string(name.begin(), name.end()), ignored))
        result.folder.removed.push_back(name);
    }
    for (const std::string& name : entries.user) (written(name) ? result.folder.replaced : result.folder.kept).push_back(name);
  } else {
    takeAwayMadeFolders();
    result.status = 1;
    result.message = failedSaveMessage(saved);
  }
  return result;
}

std::string summaryJson(const ImportedModel& model) {
  using Json = nlohmann::ordered_json;
  const ImportSummary& summary = model.summary;
  auto tallies = [](const std::map<std::string, TypeTally>& read) {
    Json list = Json::array();
    for (const auto& [type, tally] : read) list.push_back({{"type", type}, {"count", tally.count}, {"area", tally.area}});
    return list;
  };
  Json reclassified = Json::array(), skipped = Json::array(), warnings = Json::array();
  for (const Reclassified& r : summary.reclassified)
    reclassified.push_back({{"id", r.id}, {"type", r.type}, {"as", r.as}, {"rule", r.rule}});
  for (const SkippedItem& item : summary.skippedItems)
    skipped.push_back(
        {{"kind", item.kind}, {"type", item.type}, {"id", item.id}, {"area", item.area}, {"why", item.why}});
  for (const Warning& w : summary.warnings) warnings.push_back({{"id", w.id}, {"text", w.text}});
  int windows = 0, opaque = 0;
  for (const ModelConstruction& c : model.constructions) (c.window ? windows : opaque)++;
  Json json = {{"spaces", summary.spaces},
               {"thermal_blocks", model.blocks.size()},
               {"borders", model.borders.size()},
               {"parts", Json(summary.partsByKind)},
               {"constructions", {{"opaque", opaque}, {"windows_and_doors", windows}, {"materials", model.materials.size()}}},
               {"read", {{"surfaces", tallies(summary.surfacesRead)}, {"openings", tallies(summary.openingsRead)}}},
               {"from_rectangular_geometry", summary.rectangular},
               {"reclassified", reclassified},
               {"skipped", skipped},
               {"stand_ins", summary.standIns},
               {"conversions", summary.conversions},
               {"warnings", warnings}};
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string summaryText(const ImportOptions& options, const ImportedModel& model, const FolderChanges& folder) {
  auto count = [](std::size_t n, const char* one, const char* many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
  };
  std::string out = fmt::format("imported {} into {}: {}, {}, {}\n", options.input.string(),
                                options.outputFolder.string(),
                                count(static_cast<std::size_t>(model.summary.spaces), "space", "spaces"),
                                count(model.blocks.size(), "thermal block", "thermal blocks"),
                                count(model.borders.size(), "border", "borders"));
  std::string parts;
  int total = 0;
  for (const auto& [kind, count] : model.summary.partsByKind) {
    parts += fmt::format("{}{} {}", parts.empty() ? "" : ", ", count, kind);
    total += count;
  }
  out += fmt::format("parts: {}{}{}\n", total, parts.empty() ? "" : ": ", parts);
  int windows = 0, walls = 0;
  for (const ModelConstruction& c : model.constructions) (c.window ? windows : walls)++;
  out += fmt::format("constructions: {} opaque, {} windows and doors; {} materials\n", walls, windows,
                     model.materials.size());
  std::map<std::string, int> occupancies;
  for (const ModelBlock& b : model.blocks) ++occupancies[b.occupancy];
  std::string blocks;
  for (const auto& [occupancy, count] : occupancies)
    blocks += fmt::format("{}{} {}", blocks.empty() ? "" : ", ", count, occupancy);
  out += "blocks: " + blocks + "\n";
  auto tallies = [](const std::map<std::string, TypeTally>& read) {
    std::string text;
    for (const auto& [type, tally] : read)
      text += fmt::format("{}{} {} {} m2", text.empty() ? "" : ", ", tally.count, type.empty() ? "(no type)" : type,
                          formatWholeNumber(tally.area));
    return text.empty() ? std::string("none") : text;
  };
  out += "read: surfaces " + tallies(model.summary.surfacesRead) + "\n";
  out += "read: openings " + tallies(model.summary.openingsRead) + "\n";
  for (const std::string& id : model.summary.rectangular)
    out += fmt::format("from RectangularGeometry: {} (its polygon built from corner, azimuth, tilt, width and height)\n", id);
  for (const Reclassified& r : model.summary.reclassified)
    out += fmt::format("reclassified: {} ({}) as a {}: {}\n", r.id, r.type, r.as, r.rule);
  // Skipped surfaces and openings by type and reason, in the file's order,
  // with their ids and area.
  std::vector<std::vector<const SkippedItem*>> groups;
  for (const SkippedItem& item : model.summary.skippedItems) {
    auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
      return g.front()->kind == item.kind && g.front()->type == item.type && g.front()->why == item.why;
    });
    if (same == groups.end()) groups.push_back({&item});
    else same->push_back(&item);
  }
  for (const auto& group : groups) {
    std::string ids;
    double area = 0;
    for (std::size_t i = 0; i < group.size(); ++i) {
      area += group[i]->area;
      if (i < 12) ids += (i ? ", " : "") + group[i]->id;
    }
    if (group.size() > 12) ids += fmt::format(" and {} more", group.size() - 12);
    const SkippedItem& first = *group.front();
    out += fmt::format("skipped: {} {} {}{} ({}; {} m2): {}\n", group.size(), first.type.empty() ? "(no type)" : first.type,
                       first.kind, group.size() == 1 ? "" : "s", ids, formatNumber(area), first.why);
  }
  for (const std::string& s : model.summary.conversions) out += "converted: " + s + "\n";
  for (const std::string& s : model.summary.standIns) out += "stand-in: " + s + "\n";
  for (const Warning& w : model.summary.warnings) out += "warning: " + w.text + "\n";
  auto names = [](const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& name : list) text += (text.empty() ? "" : ", ") + name;
    return text;
  };
  if (!folder.removed.empty())
    out += fmt::format("removed: {} of an earlier import and its runs: {}\n",
                       count(folder.removed.size(), "file", "files"), names(folder.removed));
  if (!folder.replaced.empty())
    out += fmt::format("written over (--force): {}\n", names(folder.replaced));
  if (!folder.kept.empty())
    out += fmt::format("kept, not the import's (--force): {}\n", names(folder.kept));
  // A folder with blanks is quoted, so that the line can be pasted into a shell.
  std::string shown = options.outputFolder.string();
  if (shown.find_first_of(" \t") != std::string::npos) shown = "\"" + shown + "\"";
  // The model's outputs all lie in its folder, so the run can be confined.
  out += fmt::format("next: qorbb run --confine -C {0} {1} && qorbb report -C {0} {1}\n", shown, kJobFile);
  return out;
}

}  // namespace qorbb::import
