#include "report_model.h"

#include "xml/log_reader.h"

#include <fmt/format.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

namespace qorbb::report {

namespace fs = std::filesystem;

namespace {

// ---- XML access --------------------------------------------------------

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

struct TextFree {
  void operator()(xmlChar* text) const { xmlFree(text); }
};

Doc loadDoc(const fs::path& path) {
  return Doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR |
                                                    XML_PARSE_NOWARNING));
}

bool isElement(const xmlNode* node, std::string_view name) {
  return node && node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name);
}

// The root element when it has the given name.
const xmlNode* rootNamed(const Doc& doc, std::string_view name) {
  const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  return isElement(root, name) ? root : nullptr;
}

const xmlNode* child(const xmlNode* node, std::string_view name) {
  for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
    if (isElement(c, name)) return c;
  return nullptr;
}

template <class Visit>
void forEachElement(const xmlNode* node, Visit visit) {
  for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) visit(c);
}

std::string attr(const xmlNode* node, const char* name) {
  if (!node) return {};
  std::unique_ptr<xmlChar, TextFree> value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
  return value ? std::string(reinterpret_cast<const char*>(value.get())) : std::string();
}

std::string elementName(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// The longest leading decimal number of the text, 0 when there is none; the
// model files are read this way whatever the process locale.
double number(std::string_view text) {
  size_t i = text.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string_view::npos) return 0;
  text.remove_prefix(i);
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

// The file name with the suffix inserted before the extension of its last
// path component, or appended when that component has none.
std::string variantName(const std::string& path, const std::string& suffix) {
  if (path.empty()) return path;
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

fs::path resolve(const fs::path& folder, const std::string& path) {
  fs::path p(path);
  return p.is_absolute() || folder.empty() ? p : folder / p;
}

// ---- vocabulary --------------------------------------------------------

const std::array<const char*, sectorCount> compassNames = {"north", "north_east", "east", "south_east",
                                                           "south", "south_west", "west", "north_west"};

int compassIndex(const std::string& orientation) {
  for (int s = 0; s < sectorCount; ++s)
    if (orientation == compassNames[s]) return s;
  return -1;
}

const std::array<const char*, 3> occupancies = {"nonresidential", "residential", "semiheated"};

std::string uColumn(const std::string& occupancy) {
  if (occupancy == "nonresidential") return "nonres";
  if (occupancy == "residential") return "res";
  if (occupancy == "semiheated") return "semih";
  return {};
}

// The rows of the climate table that window constructions are sized from.
const std::array<const char*, 12> windowRows = {
    "opaque_door_swinging",     "opaque_door_nonswinging",    "fenestr_nonmetal",
    "fenestr_metal_curtain",    "fenestr_metal_entrance",     "fenestr_metal_other",
    "skylight_curb_glass_0to2", "skylight_curb_glass_2to5",   "skylight_curb_plastic_0to2",
    "skylight_curb_plastic_2to5", "skylight_withoutcurb_0to2", "skylight_withoutcurb_2to5"};

// What a building part counts as in the area sums.
enum class AreaKind { none, roof, wall, glazing, skylight };

AreaKind inputClassKind(const std::string& ashraetype) {
  if (ashraetype == "nonmetalframing" || ashraetype == "mfcurtainstorefront" || ashraetype == "mfentrancedoor" ||
      ashraetype == "mfother")
    return AreaKind::glazing;
  if (ashraetype == "skylcurbglass" || ashraetype == "skylcurbplastic" || ashraetype == "skylwithoutcurb")
    return AreaKind::skylight;
  return AreaKind::none;
}

bool isInputClass(const std::string& ashraetype) {
  return inputClassKind(ashraetype) != AreaKind::none || ashraetype == "opaquedoorswing" ||
         ashraetype == "opaquedoornoswing";
}

// ---- model records -----------------------------------------------------

struct Job {
  std::string zoneFile, settingsFile, logFile, suffix, climateZone;
};

struct Settings {
  std::map<std::string, double> defaults;
  std::map<std::string, std::string> extensions;
  std::map<std::string, std::map<std::string, std::string>> table;  // row -> column -> text
  std::vector<std::pair<double, double>> slabPairs;                  // (F-factor, R-value)
  std::vector<std::string> templates;
};

struct Layer {
  std::string material;
  double thickness = 0;
};

struct Construction {
  std::string kind, name, uValue, total, direct;
  std::vector<Layer> layers;
};

struct MaterialFile {
  std::string path;
  std::map<std::string, double> conductivity;  // the later of two equal names wins
  std::vector<Construction> constructions;
  std::map<std::string, size_t> byName;
};

struct Part {
  std::string name, orientation, tilt, rotate, ashraetype, area;
  bool existing = false;
};

struct Geometry {
  std::string path, materialPath;
  std::vector<Part> parts;
};

std::string missing(const char* what, const fs::path& path) {
  return fmt::format("cannot read the {} {}", what, path.string());
}

// The baseline files exist only once the job has been run.
std::string missingBaseline(const char* what, const fs::path& path) {
  return fmt::format("cannot read the baseline {} {}; run the job first (qorbb run)", what, path.string());
}

std::optional<Job> readJob(const fs::path& path, std::string& error) {
  Doc doc = loadDoc(path);
  const xmlNode* root = rootNamed(doc, "butdata");
  if (!root) {
    error = missing("job file", path);
    return std::nullopt;
  }
  Job job;
  const xmlNode* input = child(root, "input");
  const xmlNode* results = child(root, "results");
  job.zoneFile = attr(input, "zutfile");
  job.settingsFile = attr(input, "settings");
  job.logFile = attr(results, "log");
  job.climateZone = attr(child(root, "climatezone"), "value");
  bool rotated = attr(child(root, "rotate_building"), "value") == "true";
  job.suffix = attr(results, rotated ? "ext000" : "ext");
  if (job.zoneFile.empty() || job.settingsFile.empty() || job.suffix.empty()) {
    error = fmt::format("the job file {} names no zone file, settings file or variant suffix", path.string());
    return std::nullopt;
  }
  return job;
}

std::string climateTableName(const std::string& zone) {
  static const std::map<std::string, std::string> tables = {
      {"zone1", "table_5_5_1"}, {"zone2", "table_5_5_2"}, {"zone3", "table_5_5_3"}, {"zone4", "table_5_5_4"},
      {"zone5", "table_5_5_5"}, {"zone6", "table_5_5_6"}, {"zone7", "table_5_5_7"}, {"zone8", "table_5_5_8"}};
  auto it = tables.find(zone);
  return it == tables.end() ? std::string() : it->second;
}

std::optional<Settings> readSettings(const fs::path& path, const std::string& tableName, std::string& error) {
  Doc doc = loadDoc(path);
  const xmlNode* root = rootNamed(doc, "qorbbsettings");
  if (!root) {
    error = missing("settings file", path);
    return std::nullopt;
  }
  Settings s;
  const xmlNode* defaults = child(root, "defaults");
  for (const char* name : {"wall_ext_res", "wall_int_res", "roof_ext_res", "roof_int_res", "floor_ext_res",
                           "floor_int_res"})
    s.defaults[name] = number(attr(defaults, name));
  forEachElement(child(root, "partnameextensions"), [&](const xmlNode* e) {
    s.extensions.emplace(elementName(e), attr(e, "ext"));
  });
  const xmlNode* rules = child(root, "ashrae_90_1");
  forEachElement(tableName.empty() ? nullptr : child(rules, tableName), [&](const xmlNode* row) {
    auto [it, fresh] = s.table.try_emplace(elementName(row));
    if (!fresh) return;  // only the first row of a name counts
    for (const xmlAttr* a = row->properties; a; a = a->next) {
      const char* column = reinterpret_cast<const char*>(a->name);
      it->second[column] = attr(row, column);
    }
  });
  forEachElement(child(rules, "table_a6_3"), [&](const xmlNode* pair) {
    if (!isElement(pair, "pair")) return;
    std::string f = attr(pair, "f"), r = attr(pair, "r");
    if (!f.empty() && !r.empty()) s.slabPairs.emplace_back(number(f), number(r));
  });
  forEachElement(child(child(rules, "part_templates"), "building_parts"), [&](const xmlNode* t) {
    if (isElement(t, "wall")) s.templates.push_back(attr(t, "name"));
  });
  return s;
}

// The part-name extension of a name; the name itself when the settings give none.
std::string extension(const Settings& s, const std::string& name) {
  auto it = s.extensions.find(name);
  return it == s.extensions.end() || it->second.empty() ? name : it->second;
}

std::string tableValue(const Settings& s, const std::string& row, const std::string& column) {
  auto r = s.table.find(row);
  if (r == s.table.end()) return {};
  auto c = r->second.find(column);
  return c == r->second.end() ? std::string() : c->second;
}

std::optional<MaterialFile> readMaterials(const fs::path& path, const std::string& name, bool baseline,
                                         std::string& error) {
  Doc doc = loadDoc(path);
  const xmlNode* root = rootNamed(doc, "mutdata");
  if (!root) {
    error = baseline ? missingBaseline("material file", path) : missing("material file", path);
    return std::nullopt;
  }
  MaterialFile m;
  m.path = name;
  forEachElement(child(root, "materials"), [&](const xmlNode* e) {
    std::string key = attr(e, "name");
    std::string k = attr(e, "thermal_conductivity");
    if (!isElement(e, "material") || key.empty()) return;
    if (k.empty())
      m.conductivity.erase(key);
    else
      m.conductivity[key] = number(k);
  });
  forEachElement(child(root, "building_parts"), [&](const xmlNode* e) {
    Construction c{elementName(e), attr(e, "name"), attr(e, "u_value"), attr(e, "solar_transmission_total"),
                   attr(e, "solar_transmission_direct"), {}};
    if (c.name.empty()) return;
    forEachElement(child(e, "layers"), [&](const xmlNode* layer) {
      if (isElement(layer, "layer")) c.layers.push_back({attr(layer, "material"), number(attr(layer, "thickness"))});
    });
    m.byName[c.name] = m.constructions.size();
    m.constructions.push_back(std::move(c));
  });
  return m;
}

std::optional<Geometry> readGeometry(const fs::path& path, const std::string& name, bool baseline,
                                     std::string& error) {
  Doc doc = loadDoc(path);
  const xmlNode* root = rootNamed(doc, "vutdata");
  if (!root) {
    error = baseline ? missingBaseline("geometry file", path) : missing("geometry file", path);
    return std::nullopt;
  }
  Geometry g;
  g.path = name;
  g.materialPath = attr(child(root, "io"), "parts");
  forEachElement(child(child(root, "building"), "building_parts"), [&](const xmlNode* e) {
    if (!isElement(e, "building_part")) return;
    g.parts.push_back({attr(e, "name"), attr(e, "orientation"), attr(e, "tilt"), attr(e, "rotate"),
                       attr(e, "ashraetype"), attr(e, "area"), attr(e, "ashraeexisting") == "true"});
  });
  return g;
}

std::optional<std::vector<std::string>> readZoneBlocks(const fs::path& path, bool baseline, std::string& error) {
  Doc doc = loadDoc(path);
  const xmlNode* root = rootNamed(doc, "zutdata");
  if (!root) {
    error = baseline ? missingBaseline("zone file", path) : missing("zone file", path);
    return std::nullopt;
  }
  std::vector<std::string> inputs;
  forEachElement(child(root, "thermal_blocks"), [&](const xmlNode* e) {
    if (isElement(e, "thermal_block")) inputs.push_back(attr(e, "input"));
  });
  return inputs;
}

// ---- area sums ---------------------------------------------------------

// Upward above 30 degrees, downward below -30, otherwise vertical.
int tiltClass(const std::string& tilt) {
  if (tilt.empty()) return 0;
  double v = number(tilt);
  return v > 30 ? 1 : v < -30 ? -1 : 0;
}

AreaKind areaKind(const Construction& construction, const Part& part) {
  bool compass = compassIndex(part.orientation) >= 0;
  if (construction.kind == "window") {
    if (isInputClass(part.ashraetype)) return inputClassKind(part.ashraetype);
    if (compass) return tiltClass(part.tilt) > 0 ? AreaKind::skylight : AreaKind::glazing;
    return part.orientation == "roof" ? AreaKind::skylight : AreaKind::none;
  }
  if (construction.kind == "wall") {
    if (compass) {
      int tilt = tiltClass(part.tilt);
      return tilt == 0 ? AreaKind::wall : tilt > 0 ? AreaKind::roof : AreaKind::none;
    }
    return part.orientation == "roof" ? AreaKind::roof : AreaKind::none;
  }
  return AreaKind::none;
}

// Adds the area to the one or two compass sectors that the part's direction
// (its orientation turned by its own rotation) lies between, in proportion to
// the angle. A direction that is not a compass name enters no sector.
void addBySector(std::array<double, sectorCount>& sectors, const Part& part, double area) {
  int compass = compassIndex(part.orientation);
  if (compass < 0) return;
  double azimuth = std::fmod(compass * 45.0 + number(part.rotate), 360.0);
  if (!std::isfinite(azimuth)) return;
  if (azimuth < 0) azimuth += 360.0;
  if (azimuth >= 360.0) azimuth = 0;  // a tiny negative remainder rounds up to a whole turn
  int first = static_cast<int>(azimuth / 45.0) % sectorCount;
  double second = (azimuth - first * 45.0) / 45.0;
  sectors[first] += (1 - second) * area;
  sectors[(first + 1) % sectorCount] += second * area;
}

void addAreas(AreaSums& sums, const Geometry& geometry, const MaterialFile& materials) {
  for (const Part& part : geometry.parts) {
    if (part.existing) continue;
    auto found = materials.byName.find(part.name);
    if (found == materials.byName.end()) continue;
    double area = number(part.area);
    switch (areaKind(materials.constructions[found->second], part)) {
      case AreaKind::roof: sums.roof += area; break;
      case AreaKind::skylight: sums.skylight += area; break;
      case AreaKind::wall:
        sums.wall += area;
        addBySector(sums.wallBySector, part, area);
        break;
      case AreaKind::glazing:
        sums.glazing += area;
        addBySector(sums.glazingBySector, part, area);
        break;
      case AreaKind::none: break;
    }
  }
}

// ---- constructions -----------------------------------------------------

// The F-factor of an unheated slab whose insulation has the R-value r, by
// linear interpolation between the neighbouring points of table A6.3; the
// nearest point's F-factor outside the table.
std::optional<double> slabFFactor(const std::vector<std::pair<double, double>>& pairs, double r) {
  const std::pair<double, double>* below = nullptr;
  const std::pair<double, double>* above = nullptr;
  for (const auto& p : pairs) {
    if (p.second <= r && (!below || p.second > below->second)) below = &p;
    if (p.second >= r && (!above || p.second < above->second)) above = &p;
  }
  if (!below && !above) return std::nullopt;
  if (!below) return above->first;
  if (!above) return below->first;
  double span = above->second - below->second;
  if (std::fabs(span) < 1e-12) return below->first;
  return below->first + (above->first - below->first) * (r - below->second) / span;
}

double surfaceResistance(const Settings& s, const std::string& className) {
  auto both = [&](const char* ext, const char* in) { return s.defaults.at(ext) + s.defaults.at(in); };
  if (className == "walls_steel_framed") return both("wall_ext_res", "wall_int_res");
  if (className == "roofs_ins_above_deck") return both("roof_ext_res", "roof_int_res");
  if (className == "floors_steel_joist") return both("floor_ext_res", "floor_int_res");
  return 0;
}

constexpr const char* insulationMaterial = "bb_insulation";

OpaqueCheck checkOpaque(const Settings& s, const MaterialFile& m, const Construction& c,
                        const std::string& className, const std::string& occupancy) {
  OpaqueCheck check;
  check.materialFile = m.path;
  check.name = c.name;
  check.className = className;
  check.occupancy = occupancy;
  check.fFactor = className == "slab_on_grade_unheated";
  check.tableText = tableValue(s, className, uColumn(occupancy));
  double resistance = check.fFactor ? 0 : surfaceResistance(s, className);
  double insulationResistance = 0;
  for (const Layer& layer : c.layers) {
    auto k = m.conductivity.find(layer.material);
    bool usable = k != m.conductivity.end() && k->second >= 0.00001;
    if (!usable) {
      check.unknownMaterials.push_back(layer.material);
      continue;
    }
    if (layer.material == insulationMaterial && !check.insulationThickness) {
      check.insulationThickness = layer.thickness;
      insulationResistance = layer.thickness / k->second;
    }
    resistance += layer.thickness / k->second;
  }
  if (check.fFactor)
    check.computed = slabFFactor(s.slabPairs, insulationResistance);
  else if (resistance > 0)
    check.computed = 1 / resistance;
  check.matches = check.computed && !check.tableText.empty() && sameAtFourDigits(*check.computed, number(check.tableText));
  return check;
}

bool sameTransmission(const std::string& a, const std::string& b) { return number(a) == number(b); }

WindowCheck checkWindow(const Settings& s, const MaterialFile& m, const Construction& baseline,
                        const Construction& proposed, const std::string& row, const std::string& occupancy) {
  WindowCheck w;
  w.materialFile = m.path;
  w.name = baseline.name;
  w.proposedName = proposed.name;
  w.row = row;
  w.occupancy = occupancy;
  w.proposedU = proposed.uValue;
  w.baselineU = baseline.uValue;
  w.tableU = tableValue(s, row, uColumn(occupancy));
  w.proposedTotal = proposed.total;
  w.proposedDirect = proposed.direct;
  w.baselineTotal = baseline.total;
  w.baselineDirect = baseline.direct;
  w.tableShgc = tableValue(s, row, uColumn(occupancy) + "_shgc");
  bool uOk = !w.tableU.empty() && sameAtFourDigits(number(w.baselineU), number(w.tableU));
  bool shgcOk = w.tableShgc.empty()
                    ? sameTransmission(w.baselineTotal, w.proposedTotal) &&
                          sameTransmission(w.baselineDirect, w.proposedDirect)
                    : std::round(number(w.tableShgc) * 100) == number(w.baselineTotal);
  w.matches = uOk && shgcOk;
  return w;
}

struct NameOrigin {
  std::string base, row, occupancy;
};

void checkConstructions(BaselineReport& report, const Settings& s, const MaterialFile& baseline,
                        const MaterialFile& proposed) {
  // Every name a baseline construction of this file can have, and what it was made from.
  std::map<std::string, NameOrigin> opaqueNames, windowNames;
  for (const std::string& t : s.templates)
    for (const char* occ : occupancies) opaqueNames.try_emplace(t + extension(s, occ), NameOrigin{t, t, occ});
  for (const Construction& c : proposed.constructions) {
    if (c.kind != "window") continue;
    for (const char* row : windowRows)
      for (const char* occ : occupancies)
        windowNames.try_emplace(c.name + extension(s, row) + extension(s, occ), NameOrigin{c.name, row, occ});
  }
  for (const Construction& c : baseline.constructions) {
    if (baseline.byName.at(c.name) != static_cast<size_t>(&c - baseline.constructions.data())) continue;
    if (c.kind == "wall") {
      auto o = opaqueNames.find(c.name);
      if (o != opaqueNames.end()) report.opaque.push_back(checkOpaque(s, baseline, c, o->second.base, o->second.occupancy));
    } else if (c.kind == "window") {
      auto o = windowNames.find(c.name);
      if (o == windowNames.end()) continue;
      const Construction& from = proposed.constructions[proposed.byName.at(o->second.base)];
      report.windows.push_back(checkWindow(s, baseline, c, from, o->second.row, o->second.occupancy));
    }
  }
}

}  // namespace

const char* sectorName(int sector) {
  return sector >= 0 && sector < sectorCount ? compassNames[sector] : "";
}

bool sameAtFourDigits(double a, double b) { return fmt::format("{:.4g}", a) == fmt::format("{:.4g}", b); }

std::optional<double> windowWallRatio(const AreaSums& areas, int sector) {
  double gross = areas.wallBySector[sector] + areas.glazingBySector[sector];
  if (gross < 1e-6) return std::nullopt;
  return areas.glazingBySector[sector] / gross;
}

std::optional<double> windowWallRatio(const AreaSums& areas) {
  if (areas.grossWall() < 1e-6) return std::nullopt;
  return areas.glazing / areas.grossWall();
}

std::optional<double> skylightRoofRatio(const AreaSums& areas) {
  if (areas.grossRoof() < 1e-6) return std::nullopt;
  return areas.skylight / areas.grossRoof();
}

std::optional<BaselineReport> readBaselineReport(const fs::path& folder, const std::string& jobPath,
                                                 std::string& error) {
  std::optional<Job> job = readJob(resolve(folder, jobPath), error);
  if (!job) return std::nullopt;
  BaselineReport report;
  report.jobPath = jobPath;
  report.climateZone = job->climateZone;
  report.climateTable = climateTableName(job->climateZone);
  report.variantSuffix = job->suffix;
  std::optional<Settings> settings = readSettings(resolve(folder, job->settingsFile), report.climateTable, error);
  if (!settings) return std::nullopt;

  std::optional<std::vector<std::string>> proposedBlocks = readZoneBlocks(resolve(folder, job->zoneFile), false, error);
  if (!proposedBlocks) return std::nullopt;
  std::string baselineZone = variantName(job->zoneFile, job->suffix);
  std::optional<std::vector<std::string>> baselineBlocks = readZoneBlocks(resolve(folder, baselineZone), true, error);
  if (!baselineBlocks) return std::nullopt;
  if (baselineBlocks->size() != proposedBlocks->size()) {
    error = fmt::format("the baseline zone file {} has {} thermal blocks, the proposed one {}", baselineZone,
                        baselineBlocks->size(), proposedBlocks->size());
    return std::nullopt;
  }

  // Material files by path, each read once however many blocks share it.
  std::map<std::string, MaterialFile> materials;
  std::vector<std::pair<std::string, std::string>> materialPairs;  // (baseline, proposed), first use order
  std::set<std::pair<std::string, std::string>> pairSeen;
  auto materialFile = [&](const std::string& path, bool baseline) -> const MaterialFile* {
    auto it = materials.find(path);
    if (it != materials.end()) return &it->second;
    std::optional<MaterialFile> m = readMaterials(resolve(folder, path), path, baseline, error);
    return m ? &materials.emplace(path, std::move(*m)).first->second : nullptr;
  };

  for (size_t i = 0; i < proposedBlocks->size(); ++i) {
    std::optional<Geometry> proposed = readGeometry(resolve(folder, (*proposedBlocks)[i]), (*proposedBlocks)[i], false, error);
    if (!proposed) return std::nullopt;
    std::optional<Geometry> baseline = readGeometry(resolve(folder, (*baselineBlocks)[i]), (*baselineBlocks)[i], true, error);
    if (!baseline) return std::nullopt;
    const MaterialFile* proposedMaterials = materialFile(proposed->materialPath, false);
    if (!proposedMaterials) return std::nullopt;
    const MaterialFile* baselineMaterials = materialFile(baseline->materialPath, true);
    if (!baselineMaterials) return std::nullopt;
    addAreas(report.proposed, *proposed, *proposedMaterials);
    addAreas(report.baseline, *baseline, *baselineMaterials);
    std::pair<std::string, std::string> pair{baseline->materialPath, proposed->materialPath};
    if (pairSeen.insert(pair).second) materialPairs.push_back(pair);
  }
  if (report.proposed.roof > 1e-6) report.skylightRowRatio = report.proposed.skylight / report.proposed.roof;

  for (const auto& [baselinePath, proposedPath] : materialPairs)
    checkConstructions(report, *settings, materials.at(baselinePath), materials.at(proposedPath));

  report.logPath = job->logFile;
  if (!job->logFile.empty()) {
    EventLogFile log = readEventLogFile(resolve(folder, job->logFile).string());
    report.logFound = log.read;
    report.events = std::move(log.events);
  }
  return report;
}

}  // namespace qorbb::report
