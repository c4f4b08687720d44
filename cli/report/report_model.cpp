#include "report_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "geometry/geometry.h"
#include "import_record.h"
#include "materials/materials.h"
#include "rules/insulation.h"
#include "rules/part_names.h"
#include "rules/settings.h"
#include "events/event_catalogue.h"
#include "run/events.h"
#include "run/job.h"
#include "run/saved_files.h"
#include "settings/settings_file.h"
#include "xml/format_names.h"
#include "xml/log_reader.h"
#include "xml/number.h"
#include "zones/zones.h"

namespace qorbb::report {

namespace fs = std::filesystem;
namespace geometryFile = names::geometry;
namespace materialFile = names::material;
namespace settingsFile = names::settings;

namespace {

// ---- reading the model -------------------------------------------------
//
// The proposed and the baseline model are read with the library's own
// readers, as the run read the proposed one: the same number reading,
// classification, tilt classes and sector split. The model's paths are
// taken from the folder of the run.

// One building as the library's readers left it in the run state.
struct Model {
  AreaSummary areas;
  std::vector<VUTData> geometries;
  std::vector<MUTData> materialFiles;
};

// The paths of the geometry and material files of a model, each once.
void addModelPaths(const Model& model, std::vector<std::string>& paths) {
  for (const VUTData& g : model.geometries) paths.push_back(g.path());
  for (const MUTData& m : model.materialFiles) paths.push_back(m.path());
}

Model takeModel(qorbb::Model&& read) {
  return {read.areas, std::move(read.geometries), std::move(read.materialFiles)};
}

// The file a read could not load, in a sentence, when the readers
// reported one.
std::optional<std::string> unreadableFile(const EventSink& events, bool baseline) {
  struct Unreadable {
    Event event;
    const char* what;
  };
  static const Unreadable unreadable[] = {
      {Event::jobFileUnreadable, "job file"},         {Event::settingsFileUnreadable, "settings file"},
      {Event::zoneFileUnreadable, "zone file"},       {Event::geometryFileUnreadable, "geometry file"},
      {Event::materialFileUnreadable, "material file"},
  };
  for (const LogEvent& e : events.events()) {
    for (const Unreadable& u : unreadable) {
      if (e.code != eventCode(u.event) || e.args.empty()) continue;
      // The baseline files exist only once the job has been run.
      if (baseline) return fmt::format("cannot read the baseline {} {}; run the job first (qorbb run)", u.what, e.args[0]);
      return fmt::format("cannot read the {} {}", u.what, e.args[0]);
    }
  }
  return std::nullopt;
}

// Why the proposed model could not be read: the file, or else the first
// error the readers reported.
std::string proposedReadFailure(const EventSink& events) {
  if (std::optional<std::string> file = unreadableFile(events, false)) return *file;
  for (const LogEvent& e : events.events()) {
    if (severityOf(e.code) != Severity::warning)
      return "the proposed model cannot be read: " + describeEvent(e.code, e.args);
  }
  return "the proposed model cannot be read";
}

// ---- area sums ---------------------------------------------------------

AreaSums areaSums(const AreaSummary& summary) {
  AreaSums sums;
  sums.wallBySector = summary.wallAreaBySector;
  sums.glazingBySector = summary.windowAreaBySector;
  sums.wall = summary.wallArea;
  sums.glazing = summary.windowArea;
  sums.roof = summary.roofArea;
  sums.skylight = summary.skylightArea;
  return sums;
}

// ---- variants ----------------------------------------------------------
//
// The variants are written from one adjusted document and differ only in the
// building's rotation and in the file names; anything else that differs is
// named.

std::string rotationOf(const VUTData& geometry) {
  return getAttribute(findChild(geometry.rootElement(geometryFile::root), geometryFile::building),
                      geometryFile::rotate);
}

struct VariantComparison {
  VariantCheck& check;

  void add(std::string figure, std::string first, std::string found) {
    if (first == found) return;
    if (check.differences.size() < maxVariantDifferences)
      check.differences.push_back({std::move(figure), std::move(first), std::move(found)});
    ++check.differenceCount;
  }
  void add(const std::string& figure, double first, double found) {
    if (first != found) add(figure, fmt::format("{}", first), fmt::format("{}", found));
  }
};

void compareVariant(const Model& first, const Model& other, VariantCheck& check) {
  VariantComparison compare{check};
  const AreaSummary& a = first.areas;
  const AreaSummary& b = other.areas;
  compare.add("wall", a.wallArea, b.wallArea);
  compare.add("glazing", a.windowArea, b.windowArea);
  compare.add("roof", a.roofArea, b.roofArea);
  compare.add("skylights", a.skylightArea, b.skylightArea);
  for (int s = 0; s < sectorCount; ++s) {
    compare.add("wall " + compassName(s), a.wallAreaBySector[s], b.wallAreaBySector[s]);
    compare.add("glazing " + compassName(s), a.windowAreaBySector[s], b.windowAreaBySector[s]);
  }
  compare.add("thermal blocks", std::to_string(first.geometries.size()), std::to_string(other.geometries.size()));
  size_t blocks = std::min(first.geometries.size(), other.geometries.size());
  for (size_t i = 0; i < blocks; ++i) {
    const VUTData& g = first.geometries[i];
    const VUTData& h = other.geometries[i];
    std::string block = fmt::format("block {} ", i + 1);
    auto materialPath = [](const Model& m, const VUTData& geometry) {
      return geometry.materialIndex >= 0 ? m.materialFiles[geometry.materialIndex].path() : std::string();
    };
    compare.add(block + "material file", materialPath(first, g), materialPath(other, h));
    compare.add(block + "building parts", std::to_string(g.classifiedParts.size()),
                std::to_string(h.classifiedParts.size()));
    size_t parts = std::min(g.classifiedParts.size(), h.classifiedParts.size());
    for (size_t j = 0; j < parts; ++j) {
      const ClassifiedPart& p = g.classifiedParts[j];
      const ClassifiedPart& q = h.classifiedParts[j];
      std::string part = block + fmt::format("part {} ", j + 1);
      compare.add(part + "class", std::to_string(p.ashraeType), std::to_string(q.ashraeType));
      for (std::string_view attribute : {geometryFile::name, geometryFile::area, geometryFile::orientation,
                                         geometryFile::tilt, geometryFile::rotate}) {
        compare.add(part + std::string(attribute), getAttribute(p.element, attribute),
                    getAttribute(q.element, attribute));
      }
    }
  }
}

// ---- constructions -----------------------------------------------------
//
// The check of the baseline constructions: the tables and the material
// files are read through the library, the U- and F-factors are computed
// here again from the written layers.

// What the checks take from the settings.
struct CheckSettings {
  Settings values;
  ClimateTable climateTable;
};

CheckSettings checkSettings(const Settings& settings, const std::string& climateZone) {
  CheckSettings s;
  s.values = settings;
  s.climateTable = climateTable(s.values, climateZone);
  return s;
}

std::string tableValue(const CheckSettings& s, const std::string& row, const std::string& column) {
  return s.climateTable.value(row, column);
}

// The F-factor of an unheated slab whose insulation has the R-value r, by
// linear interpolation between the neighbouring points of table A6.3; the
// nearest point's F-factor outside the table.
std::optional<double> slabFFactor(const std::optional<SlabTable>& table, double r) {
  if (!table) return std::nullopt;
  const FFactorPair* below = nullptr;
  const FFactorPair* above = nullptr;
  for (const FFactorPair& p : table->pairs) {
    if (p.r <= r && (!below || p.r > below->r)) below = &p;
    if (p.r >= r && (!above || p.r < above->r)) above = &p;
  }
  if (!below && !above) return std::nullopt;
  if (!below) return above->f;
  if (!above) return below->f;
  double span = above->r - below->r;
  if (std::fabs(span) < 1e-12) return below->f;
  return below->f + (above->f - below->f) * (r - below->r) / span;
}

// Conductivity of a material of the file; empty when the file has none that
// a layer's resistance can be taken from, by the rule the run sizes with.
std::optional<double> conductivity(const MUTData& m, const std::string& material) {
  auto it = m.materials.find(material);
  if (it == m.materials.end()) return std::nullopt;
  double k = parseNumber(getAttribute(it->second, materialFile::thermalConductivity));
  if (!isUsableConductivity(k)) return std::nullopt;
  return k;
}

constexpr std::string_view insulationMaterial = materialFile::baselineInsulation;

OpaqueCheck checkOpaque(const CheckSettings& s, const MUTData& m, Element construction, const std::string& name,
                        const std::string& templateName, const std::string& occupancy) {
  OpaqueCheck check;
  check.materialFile = m.path();
  check.name = name;
  check.className = templateName;
  check.occupancy = occupancy;
  check.fFactor = templateName == className(ashrae::slab);
  check.tableText = tableValue(s, templateName, uColumn(occupancy));
  double resistance = 0;
  double insulationResistance = 0;
  Element layers = findChild(construction, materialFile::layers);
  for (Element layer = findChild(layers, materialFile::layer); layer;
       layer = findNextSibling(layer, materialFile::layer)) {
    std::string material = getAttribute(layer, materialFile::material);
    double thickness = parseNumber(getAttribute(layer, materialFile::thickness));
    std::optional<double> k = conductivity(m, material);
    if (!k) {
      check.unknownMaterials.push_back(material);
      continue;
    }
    if (material == insulationMaterial && !check.insulationThickness) {
      check.insulationThickness = thickness;
      insulationResistance = thickness / *k;
    }
    resistance += thickness / *k;
  }
  if (!check.fFactor) resistance = withSurfaceResistances(resistance, s.values.surfaces, templateName);
  if (check.fFactor)
    check.computed = slabFFactor(s.values.slabTable, insulationResistance);
  else if (resistance > 0)
    check.computed = 1 / resistance;
  check.matches = check.computed && !check.tableText.empty() &&
                  sameAtFourDigits(*check.computed, parseNumber(check.tableText));
  return check;
}

// Every opaque construction of a proposed material file in each class and
// occupancy the building uses it in, its U (or F) from its layers as the
// baseline's is checked, or its own u_value when it has no layers.
std::vector<ProposedOpaque> proposedOpaque(const CheckSettings& s, const MUTData& m) {
  std::vector<ProposedOpaque> rows;
  for (const auto& [name, entry] : m.parts) {
    if (!entry.element || !elementNameIs(entry.element, materialFile::wall)) continue;
    for (AshraeType type : entry.ashraeTypes) {
      if (type < ashrae::roof || type > ashrae::slab) continue;
      for (const std::string& occupancy : entry.occupancies) {
        OpaqueCheck check = checkOpaque(s, m, entry.element, name, className(type), occupancy);
        ProposedOpaque row;
        row.materialFile = m.path();
        row.name = name;
        row.description = getAttribute(entry.element, materialFile::description);
        row.className = check.className;
        row.occupancy = occupancy;
        row.fFactor = check.fFactor;
        row.tableText = check.tableText;
        row.baselineName = check.className + partNameExtension(s.values.extensions, occupancy).text;
        bool layered = findChild(findChild(entry.element, materialFile::layers), materialFile::layer) != nullptr;
        if (!layered && hasAttributeText(entry.element, materialFile::uValue)) {
          row.givenU = true;
          row.proposed = parseNumber(getAttribute(entry.element, materialFile::uValue));
        } else if (check.fFactor) {
          // The slab's layers in place of the insulation: their R-value as an F-factor.
          double r = 0;
          for (Element l = findChild(findChild(entry.element, materialFile::layers), materialFile::layer); l;
               l = findNextSibling(l, materialFile::layer))
            if (std::optional<double> k = conductivity(m, getAttribute(l, materialFile::material)))
              r += parseNumber(getAttribute(l, materialFile::thickness)) / *k;
          row.proposed = slabFFactor(s.values.slabTable, r);
        } else {
          row.proposed = check.computed;
        }
        rows.push_back(std::move(row));
      }
    }
  }
  return rows;
}

const char* openingKind(AshraeType type) {
  if (type == ashrae::doorSwinging || type == ashrae::doorNonSwinging) return "door";
  if (isSkylightType(type)) return "skylight";
  if (type >= ashrae::fenestrNonmetal && type <= ashrae::fenestrMetalOther) return "window";
  return nullptr;
}

// The window, door and skylight parts of each block, proposed beside
// baseline: the baseline geometry files hold the same parts in the same order.
std::vector<OpeningChange> openingChanges(const std::vector<std::string>& blockNames,
                                          const std::vector<VUTData>& proposed, const std::vector<VUTData>& baseline,
                                          const std::vector<MUTData>& materials) {
  std::vector<OpeningChange> rows;
  for (size_t i = 0; i < proposed.size() && i < baseline.size(); ++i) {
    const std::vector<ClassifiedPart>& p = proposed[i].classifiedParts;
    const std::vector<ClassifiedPart>& b = baseline[i].classifiedParts;
    const MUTData* m = proposed[i].materialIndex >= 0 ? &materials[proposed[i].materialIndex] : nullptr;
    for (size_t j = 0; j < p.size() && j < b.size(); ++j) {
      const char* kind = openingKind(p[j].ashraeType);
      if (!kind) continue;
      OpeningChange row;
      row.block = i < blockNames.size() ? blockNames[i] : std::string();
      row.name = getAttribute(p[j].element, geometryFile::name);
      if (m) {
        auto found = m->parts.find(row.name);
        if (found != m->parts.end() && found->second.element)
          row.description = getAttribute(found->second.element, materialFile::description);
      }
      row.sourceId = getAttribute(p[j].element, geometryFile::gbxmlId);
      row.baselineName = getAttribute(b[j].element, geometryFile::name);
      row.kind = kind;
      row.className = className(p[j].ashraeType).empty() ? rowName(p[j].ashraeType, 0) : className(p[j].ashraeType);
      row.orientation = getAttribute(p[j].element, geometryFile::orientation);
      row.proposedArea = parseNumber(getAttribute(p[j].element, geometryFile::area));
      row.baselineArea = parseNumber(getAttribute(b[j].element, geometryFile::area));
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

bool sameTransmission(const std::string& a, const std::string& b) { return parseNumber(a) == parseNumber(b); }

WindowCheck checkWindow(const CheckSettings& s, const MUTData& m, Element baseline, Element proposed,
                        const std::string& row, const std::string& occupancy) {
  WindowCheck w;
  w.materialFile = m.path();
  w.name = getAttribute(baseline, materialFile::name);
  w.proposedName = getAttribute(proposed, materialFile::name);
  w.proposedDescription = getAttribute(proposed, materialFile::description);
  w.row = row;
  w.band = tableValue(s, row, std::string(settingsFile::wwrBand));
  if (w.band.empty()) {
    w.band = tableValue(s, row, std::string(settingsFile::srrBand));
    w.skylightBand = !w.band.empty();
  }
  w.occupancy = occupancy;
  w.proposedU = getAttribute(proposed, materialFile::uValue);
  w.baselineU = getAttribute(baseline, materialFile::uValue);
  w.tableU = tableValue(s, row, uColumn(occupancy));
  w.proposedTotal = getAttribute(proposed, materialFile::solarTransmissionTotal);
  w.proposedDirect = getAttribute(proposed, materialFile::solarTransmissionDirect);
  w.baselineTotal = getAttribute(baseline, materialFile::solarTransmissionTotal);
  w.baselineDirect = getAttribute(baseline, materialFile::solarTransmissionDirect);
  w.tableShgc = tableValue(s, row, shgcColumn(occupancy));
  bool uOk = !w.tableU.empty() && sameAtFourDigits(parseNumber(w.baselineU), parseNumber(w.tableU));
  bool shgcOk = w.tableShgc.empty()
                    ? sameTransmission(w.baselineTotal, w.proposedTotal) &&
                          sameTransmission(w.baselineDirect, w.proposedDirect)
                    : std::round(parseNumber(w.tableShgc) * 100) == parseNumber(w.baselineTotal);
  w.matches = uOk && shgcOk;
  return w;
}

struct NameOrigin {
  Element proposed = nullptr;  // the proposed window construction; null for a template
  std::string base, row, occupancy;
};

// The names of the baseline constructions the run makes from one proposed
// material file: the sized templates, one per occupancy the file serves, and
// the window copies, one per occupancy, class and table row of the proposed
// window. The names and rows are the library's, taken while the proposed
// model is the run state's.
struct NamePlan {
  std::map<std::string, NameOrigin> opaque, windows;
};

NamePlan namePlan(const CheckSettings& s, const FenestrationRows& rowOf, const MUTData& proposed) {
  NamePlan plan;
  for (const std::string& t : s.values.partTemplateNames)
    for (const std::string& occupancy : proposed.occupancies)
      plan.opaque.try_emplace(t + partNameExtension(s.values.extensions, occupancy).text,
                              NameOrigin{nullptr, t, t, occupancy});
  for (const auto& [name, entry] : proposed.parts) {
    if (!elementNameIs(entry.element, materialFile::window)) continue;
    // The rows the run took: by band where the table glazes by band, for
    // the groups of the blocks that use the construction.
    std::set<std::string> groups = entry.fenestrationGroups;
    if (groups.empty()) groups.insert("");
    for (const std::string& occupancy : entry.occupancies)
      for (AshraeType type : entry.ashraeTypes)
        for (const std::string& group : groups) {
          std::string row = rowOf(type, group, occupancy);
          if (!row.empty())
            plan.windows.try_emplace(extendPartName(s.values.extensions, name, occupancy, row).name,
                                     NameOrigin{entry.element, name, row, occupancy});
        }
  }
  return plan;
}

// Checks every construction of the baseline file that the plan names.
void checkConstructions(BaselineReport& report, const CheckSettings& s, const MUTData& baseline,
                        const NamePlan& plan) {
  // In file order, each name once: the library finds a construction by its
  // name, and the later of two equal names is the one it finds.
  Element parts = findChild(baseline.rootElement(materialFile::root), materialFile::buildingParts);
  for (Element c = firstChildElement(parts); c; c = nextSiblingElement(c)) {
    std::string name = getAttribute(c, materialFile::name);
    auto found = baseline.parts.find(name);
    if (found == baseline.parts.end() || found->second.element != c) continue;
    if (elementNameIs(c, materialFile::wall)) {
      auto o = plan.opaque.find(name);
      if (o != plan.opaque.end())
        report.opaque.push_back(checkOpaque(s, baseline, c, name, o->second.base, o->second.occupancy));
    } else if (elementNameIs(c, materialFile::window)) {
      auto o = plan.windows.find(name);
      if (o != plan.windows.end())
        report.windows.push_back(checkWindow(s, baseline, c, o->second.proposed, o->second.row, o->second.occupancy));
    }
  }
}

// What the stable baseline reads as its reference checker does, each with
// the rule of Appendix G it follows.
std::vector<std::string> stableBaselineRules(const Settings& settings) {
  std::vector<std::string> rules = {
      "opaque doors count in the gross above-grade wall (Table G3.1.1-1; Table G3.1 #5, vertical fenestration)",
      "the window row is that of the building-wide baseline window-to-wall ratio of the part's conditioning "
      "category (Tables G3.4-1 to G3.4-8)",
      "the 40 % limit holds for each conditioning category (Table G3.1 #5, building areas not in Table G3.1.1-1)",
      "skylights are limited per building segment, the blocks of one building area type (Table G3.1 #5, skylights)",
      "existing opaque assemblies and fenestration get the baseline ones, their areas kept (Table G3.1 #5(b))",
      "a needed insulation layer keeps its thickness however thin (Tables G3.4: the assembly meets its U, C or "
      "F-factor)",
  };
  if (!settings.roofSolarReflectance.empty() || !settings.roofThermalEmittance.empty())
    rules.push_back("the baseline roofs are written with solar reflectance " + settings.roofSolarReflectance +
                    " and thermal emittance " + settings.roofThermalEmittance +
                    " (Table G3.1 #5, roof solar reflectance and thermal emittance)");
  if (!settings.windowTemplateName.empty())
    rules.push_back("a building area type without proposed windows gets its ratio as new windows (Table G3.1.1-1)");
  return rules;
}

}  // namespace

const char* sectorName(int sector) { return compassName(sector).c_str(); }

double modelNumber(std::string_view text) { return parseNumber(text); }

char requirementLetter(const OpaqueCheck& check) {
  if (check.fFactor) return 'F';
  return check.className == className(ashrae::belowGradeWall) ? 'C' : 'U';
}

std::optional<double> OpeningChange::factor() const {
  if (!(proposedArea >= noArea)) return std::nullopt;
  return baselineArea / proposedArea;
}

bool variantsSame(const BaselineReport& report) {
  return std::all_of(report.variants.begin(), report.variants.end(), [](const VariantCheck& v) { return v.same(); });
}

bool sameAtFourDigits(double a, double b) { return fmt::format("{:.4g}", a) == fmt::format("{:.4g}", b); }

std::optional<double> windowWallRatio(const AreaSums& areas, int sector) {
  double gross = areas.wallBySector[sector] + areas.glazingBySector[sector];
  if (gross < noArea) return std::nullopt;
  return areas.glazingBySector[sector] / gross;
}

std::optional<double> windowWallRatio(const AreaSums& areas) {
  if (areas.grossWall() < noArea) return std::nullopt;
  return areas.glazing / areas.grossWall();
}

std::optional<double> skylightRoofRatio(const AreaSums& areas) {
  if (areas.grossRoof() < noArea) return std::nullopt;
  return areas.skylight / areas.grossRoof();
}

namespace {

// The import record in the job's folder, as written; none when there is
// none or it cannot be read.
std::optional<std::string> recordText(const GuardedFiles& model) {
  const std::string path = model.located(import::kImportRecordFile);
  return readFileBytes(std::filesystem::path(std::u8string(path.begin(), path.end())));
}

// The gbXML files of the variants that `qorbb export` wrote into the job's
// folder (where the model's files lie), named after the gbXML file that the
// import record names.
std::vector<std::string> exportedFiles(const GuardedFiles& model, const std::vector<VariantCheck>& variants) {
  std::vector<std::string> files;
  const std::optional<std::string> text = recordText(model);
  if (!text) return files;
  std::string error;
  const auto record = import::parseImportRecord(*text, error);
  if (!record) return files;
  const std::u8string source = std::filesystem::path(std::u8string(record->sourcePath.begin(), record->sourcePath.end()))
                                   .filename()
                                   .u8string();
  for (const VariantCheck& v : variants) {
    const std::string name = variantFileName(std::string(source.begin(), source.end()), v.suffix);
    const std::string path = model.located(name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::path(std::u8string(path.begin(), path.end())), ec))
      files.push_back(name);
  }
  return files;
}

// The summary of the import record in the job's folder; nothing when there
// is no record or it holds none.
std::optional<ImportSummary> importSummary(const GuardedFiles& model) {
  const std::optional<std::string> text = recordText(model);
  if (!text) return std::nullopt;
  return importSummaryOf(*text);
}

}  // namespace

std::optional<BaselineReport> readBaselineReport(const fs::path& folder, const std::string& jobPath,
                                                 std::string& error) {
  // Every file the report reads, the job file's included, lies where the
  // run found it: its path taken from the folder of the run.
  GuardedFiles files(folder);
  const std::string jobFile = files.located(jobPath);
  JobFile job = readJob(jobFile);
  if (!job.read) {
    error = fmt::format("cannot read the job file {}", jobPath);
    return std::nullopt;
  }
  files.entered(jobFile);
  if (job.zonePath.empty() || job.settingsPath.empty() || job.baselineSuffix().empty()) {
    error = fmt::format("the job file {} names no zone file, settings file or variant suffix", jobPath);
    return std::nullopt;
  }
  EventSink proposedEvents;
  const Status checked = checkJob(job, proposedEvents);
  ModelRead proposedRead = readModel(folder, job, proposedEvents,
                                     checked == Status::failed ? ModelReach::settingsOnly : ModelReach::whole);
  files.inputs().merge(proposedRead.inputFiles);
  if ((checked | proposedRead.status) == Status::failed) {
    error = proposedReadFailure(proposedEvents);
    return std::nullopt;
  }
  const Settings& runSettings = proposedRead.settings->settings;
  const BaselineFenestration& fenestration = proposedRead.model.fenestration;
  BaselineReport report;
  report.jobPath = jobPath;
  report.climateZone = job.climateZone;
  report.climateTable = climateTableName(job.climateZone);
  report.variantSuffix = job.baselineSuffix();
  report.rotateBuilding = job.rotateBuilding;
  report.inputPaths = {jobPath, job.settingsPath, job.zonePath};
  CheckSettings settings = checkSettings(runSettings, job.climateZone);
  const FenestrationRows rowOf = fenestrationRows(settings.climateTable, fenestration);
  const qorbb::Model& proposedModel = proposedRead.model;
  std::vector<NamePlan> plans;
  for (const MUTData& m : proposedModel.materialFiles) plans.push_back(namePlan(settings, rowOf, m));
  std::vector<std::vector<ProposedOpaque>> proposedRows;
  for (const MUTData& m : proposedModel.materialFiles) proposedRows.push_back(proposedOpaque(settings, m));
  std::vector<std::string> blockNames(proposedModel.geometries.size());
  for (const auto& [name, index] : proposedModel.zones.blockIndexByName)
    if (index >= 0 && static_cast<size_t>(index) < blockNames.size()) blockNames[index] = name;
  {
    report.edition = runSettings.edition;
    if (runSettings.stableBaseline) report.stableBaselineRules = stableBaselineRules(runSettings);
    report.skylightLimit = runSettings.skylightLimit;
    for (const auto& [name, group] : fenestration.typedGroups) {
      const std::optional<BuildingAreaType> type = findBuildingAreaType(runSettings.buildingAreaTypes, name);
      report.areaTypes.push_back({name, type ? type->windowWallRatio : 0, group.proposedRatio, group.baselineRatio});
    }
    const AreaSummary& untyped = fenestration.untypedAreas;
    const double untypedGross = untyped.wallArea + untyped.windowArea + untyped.doorArea;
    if (untypedGross > noArea) report.untypedProposed = untyped.windowArea / untypedGross;
    report.untypedBaseline = fenestration.untypedWindowRatio;
    report.untypedBlocks = false;
    for (const VUTData& g : proposedModel.geometries) report.untypedBlocks |= g.fenestrationGroup.empty();
  }
  Model proposed = takeModel(std::move(proposedRead.model));
  addModelPaths(proposed, report.inputPaths);
  if (proposed.areas.roofArea > noArea) report.skylightRowRatio = proposed.areas.skylightRoofRatio;

  // The baseline is read the same way, with the job and the settings of the
  // run. A baseline part that names no construction, or fits no class, is left
  // out of the sums as the run would leave it out; only a file that cannot
  // be read ends the report.
  auto readVariant = [&](const std::string& suffix, std::string& unreadable) -> std::optional<Model> {
    EventSink events;
    qorbb::Model variant;
    std::string zonePath = variantFileName(job.zonePath, suffix);
    // Parts that fail are left out as the run leaves them out; only a file
    // that cannot be read, which the events name, ends the report.
    (void)readZoneFile(variant, runSettings, zonePath, files, events);
    if (std::optional<std::string> file = unreadableFile(events, true)) {
      unreadable = *file;
      return std::nullopt;
    }
    Model model = takeModel(std::move(variant));
    report.writtenPaths.push_back(zonePath);
    addModelPaths(model, report.writtenPaths);
    return model;
  };
  // The job's rotation switch names the variants the run writes: the four
  // rotated ones or the single one. Where only the other set is there, the
  // run was made with the other switch: that set is read, and named.
  auto written = [&](const std::string& suffix) {
    const std::string path = files.located(variantFileName(job.zonePath, suffix));
    std::error_code ec;
    return !suffix.empty() && fs::is_regular_file(fs::path(std::u8string(path.begin(), path.end())), ec);
  };
  const bool singleWritten = written(job.singleSuffix);
  const bool rotatedWritten =
      std::all_of(job.rotatedSuffixes.begin(), job.rotatedSuffixes.end(), written);
  auto variantNames = [&](bool rotated) {
    if (!rotated) return variantFileName(job.zonePath, job.singleSuffix);
    std::string names;
    for (const std::string& suffix : job.rotatedSuffixes)
      names += (names.empty() ? "" : ", ") + variantFileName(job.zonePath, suffix);
    return names;
  };
  if (job.rotateBuilding && !rotatedWritten && singleWritten) {
    report.rotateBuilding = false;
    report.disagreements.push_back(
        fmt::format("the job asks for the four rotated variants ({}), but the run wrote the single variant {}: "
                    "the baseline was made with rotation off",
                    variantNames(true), variantNames(false)));
  } else if (!job.rotateBuilding && !singleWritten && written(job.rotatedSuffixes[0])) {
    report.rotateBuilding = true;
    report.disagreements.push_back(
        fmt::format("the job asks for the single variant {}, but the run wrote the rotated variants ({}): the "
                    "baseline was made with rotation on",
                    variantNames(false), variantNames(true)));
  }
  report.variantSuffix = report.rotateBuilding ? job.rotatedSuffixes[0] : job.singleSuffix;
  std::string baselineZone = variantFileName(job.zonePath, report.variantSuffix);
  std::optional<Model> read = readVariant(report.variantSuffix, error);
  if (!read) return std::nullopt;
  Model baseline = std::move(*read);
  report.variants.push_back({report.variantSuffix, baseline.geometries.empty() ? "" : rotationOf(baseline.geometries[0]),
                             {}, {}, 0});
  if (report.rotateBuilding) {
    for (size_t v = 1; v < job.rotatedSuffixes.size(); ++v) {
      VariantCheck check;
      check.suffix = job.rotatedSuffixes[v];
      std::optional<Model> other = readVariant(check.suffix, check.unreadable);
      if (other) {
        if (!other->geometries.empty()) check.rotation = rotationOf(other->geometries[0]);
        compareVariant(baseline, *other, check);
      }
      report.variants.push_back(std::move(check));
    }
  }
  if (baseline.geometries.size() != proposed.geometries.size()) {
    error = fmt::format("the baseline zone file {} has {} thermal blocks, the proposed one {}", baselineZone,
                        baseline.geometries.size(), proposed.geometries.size());
    return std::nullopt;
  }
  report.proposed = areaSums(proposed.areas);
  report.baseline = areaSums(baseline.areas);
  if (runSettings.stableBaseline) {
    for (const VUTData& g : proposed.geometries) report.proposed.door += g.ownDoorArea;
    for (const VUTData& g : baseline.geometries) report.baseline.door += g.ownDoorArea;
  }

  // Each pair of material files once, in the order the blocks first use it.
  std::set<std::pair<int, int>> pairSeen;
  for (size_t i = 0; i < proposed.geometries.size(); ++i) {
    std::pair<int, int> pair{baseline.geometries[i].materialIndex, proposed.geometries[i].materialIndex};
    if (!pairSeen.insert(pair).second) continue;
    size_t checked = report.opaque.size();
    checkConstructions(report, settings, baseline.materialFiles[pair.first], plans[pair.second]);
    // Each proposed construction beside the baseline one of its class and occupancy.
    for (ProposedOpaque row : proposedRows[pair.second]) {
      for (size_t c = checked; c < report.opaque.size(); ++c)
        if (report.opaque[c].name == row.baselineName) row.baseline = report.opaque[c].computed;
      report.proposedOpaque.push_back(std::move(row));
    }
  }
  report.openings = openingChanges(blockNames, proposed.geometries, baseline.geometries, proposed.materialFiles);

  // Constructions that differ from the job's table are a fault of the run
  // unless another climate zone's table of the settings gives every one of
  // them its values: then the baseline was made for that zone.
  const auto differs = [](const auto& check) { return !check.matches; };
  const size_t differing = std::count_if(report.opaque.begin(), report.opaque.end(), differs) +
                           std::count_if(report.windows.begin(), report.windows.end(), differs);
  if (differing > 0) {
    const std::string& jobTable = report.climateTable;
    std::vector<std::string> fitting;
    std::set<std::string> tablesTried;
    for (const std::string& zone : climateZoneNames()) {
      const std::string& table = climateTableName(zone);
      if (table == jobTable || !tablesTried.insert(table).second) continue;
      if (climateTable(runSettings, zone).rows.empty()) continue;
      const CheckSettings other = checkSettings(runSettings, zone);
      const FenestrationRows otherRows = fenestrationRows(other.climateTable, fenestration);
      BaselineReport scratch;
      std::set<std::pair<int, int>> seen;
      for (size_t i = 0; i < proposed.geometries.size(); ++i) {
        std::pair<int, int> pair{baseline.geometries[i].materialIndex, proposed.geometries[i].materialIndex};
        if (!seen.insert(pair).second) continue;
        checkConstructions(scratch, other, baseline.materialFiles[pair.first],
                           namePlan(other, otherRows, proposed.materialFiles[pair.second]));
      }
      if (scratch.opaque.size() + scratch.windows.size() > 0 &&
          std::none_of(scratch.opaque.begin(), scratch.opaque.end(), differs) &&
          std::none_of(scratch.windows.begin(), scratch.windows.end(), differs))
        fitting.push_back(zone);
    }
    if (!fitting.empty()) {
      std::string zones;
      for (size_t z = 0; z < fitting.size(); ++z)
        zones += fmt::format("{}{} (settings table {})", z == 0 ? "" : z + 1 == fitting.size() ? " or " : ", ",
                             fitting[z], climateTableName(fitting[z]));
      report.disagreements.push_back(fmt::format(
          "{} baseline constructions do not carry the values of the job's climate zone ({}, settings table {}), "
          "and every baseline construction carries those of {}: the baseline was made for another climate zone",
          differing, job.climateZone, jobTable, zones));
    }
  }

  report.names = check::checkNames(folder, check::writtenZoneFiles(folder, jobPath));

  report.logPath = job.logPath;
  if (!job.logPath.empty()) {
    EventLogFile log = readEventLogFile(files.located(job.logPath));
    report.logFound = log.read;
    if (log.read) report.writtenPaths.push_back(job.logPath);
    report.events = std::move(log.events);
  }
  if (report.logFound) files.entered(files.located(job.logPath));
  report.readFiles = std::move(files.inputs());
  report.exportedFiles = exportedFiles(files, report.variants);
  report.importSummary = importSummary(files);
  return report;
}

}  // namespace qorbb::report
