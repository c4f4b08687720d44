#include "settings/settings_file.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "xml/number.h"

namespace qorbb {
namespace {

// The "ext" texts of "partnameextensions"; only the first element of a name
// counts.
PartNameExtensions readExtensions(Element root) {
  PartNameExtensions extensions;
  Element list = findChild(root, "partnameextensions");
  for (Element e = firstChildElement(list); e; e = nextSiblingElement(e)) {
    extensions.emplace(elementName(e), getAttribute(e, "ext"));
  }
  return extensions;
}

std::optional<SlabTable> readSlabTable(Element root) {
  Element pairs = findChild(findChild(root, "ashrae_90_1"), "table_a6_3");
  if (!pairs) return std::nullopt;
  SlabTable table;
  for (Element pair = findChild(pairs, "pair"); pair; pair = findNextSibling(pair, "pair")) {
    std::string f = getAttribute(pair, "f"), r = getAttribute(pair, "r");
    double fFactor = parseNumber(f), resistance = parseNumber(r);
    // A pair that holds no finite number is as unusable as an empty one.
    if (f.empty() || r.empty() || !std::isfinite(fFactor) || !std::isfinite(resistance)) {
      ++table.incompletePairs;
    } else {
      table.pairs.push_back({fFactor, resistance});
    }
  }
  return table;
}

// A share of the gross wall or roof: above 0, at most 1.
bool isShare(double value) { return value > 0 && value <= 1; }

// What an edition adds to the tables: its name, the skylight limit and the
// window-to-wall ratio of each building area type. A file without them keeps
// the limits of 90.1-2007.
void readEditionRules(Element root, Settings& settings, EventSink& events) {
  settings.edition = getAttribute(findChild(root, "edition"), "value");
  std::string skylight = getAttribute(findChild(root, "fenestration_limits"), "skylight_roof");
  if (!skylight.empty()) {
    double value = parseNumber(skylight);
    if (isShare(value)) {
      settings.skylightLimit = value;
    } else {
      events.report(Event::baselineShareOutOfRange, {"skylight_roof", skylight});
    }
  }
  Element types = findChild(root, "building_area_types");
  for (Element type = findChild(types, "building_area_type"); type;
       type = findNextSibling(type, "building_area_type")) {
    std::string name = getAttribute(type, "name");
    std::string wwr = getAttribute(type, "wwr");
    double value = parseNumber(wwr);
    if (name.empty() || !isShare(value)) {
      events.report(Event::baselineShareOutOfRange, {name, wwr});
      continue;
    }
    if (!findBuildingAreaType(settings.buildingAreaTypes, name)) settings.buildingAreaTypes.push_back({name, value});
  }
  settings.stableBaseline = getAttribute(findChild(root, "stable_baseline"), "value") == "true";
  Element roof = findChild(root, "roof_surface");
  for (auto [attribute, text] : {std::pair{"solar_reflectance", &settings.roofSolarReflectance},
                                 std::pair{"thermal_emittance", &settings.roofThermalEmittance}}) {
    std::string value = getAttribute(roof, attribute);
    if (value.empty()) continue;
    if (isShare(parseNumber(value))) {
      *text = value;
    } else {
      events.report(Event::baselineShareOutOfRange, {attribute, value});
    }
  }
}

// The climate tables of the zones: every row in file order with the texts of
// the columns the baseline reads, and the rows that carry a band.
void readClimateTables(Element root, Settings& settings) {
  Element tables = findChild(root, "ashrae_90_1");
  std::vector<std::string> columns = climateColumnNames();
  columns.insert(columns.end(), {"wwr_band", "srr_band"});
  for (const std::string& name : climateTableNames()) {
    Element element = findChild(tables, name);
    if (!element) continue;
    ClimateTable table;
    table.name = name;
    for (Element row = firstChildElement(element); row; row = nextSiblingElement(row)) {
      ClimateRow values;
      values.name = elementName(row);
      for (const std::string& column : columns) {
        std::string text = getAttribute(row, column);
        if (!text.empty()) values.values.emplace(column, std::move(text));
      }
      const std::pair<const char*, BandRows*> kinds[] = {{"wwr_band", &table.windowBands},
                                                          {"srr_band", &table.skylightBands}};
      for (auto [attribute, rows] : kinds) {
        if (!hasAttribute(row, attribute)) continue;
        if (std::optional<Band> band = parseBand(getAttribute(row, attribute))) {
          rows->names.push_back(values.name);
          rows->bands.push_back(*band);
        }
      }
      table.rows.push_back(std::move(values));
    }
    settings.climateTables.emplace(name, std::move(table));
  }
}

}  // namespace

std::optional<SettingsFile> readSettingsFile(const std::string& path, EventSink& events) {
  return readSettingsFile(path, path, events);
}

std::optional<SettingsFile> readSettingsFile(const std::string& path, const std::string& openedPath,
                                             EventSink& events) {
  SettingsFile file;
  file.document.load(openedPath, path);
  if (!file.document.hasDocument()) {
    events.report(Event::settingsFileUnreadable, {path});
    return std::nullopt;
  }
  Element root = file.document.rootElement("qorbbsettings");
  if (getAttribute(findChild(root, "version"), "value") != "2") events.report(Event::settingsVersionDiffers, {"2"});

  Settings& settings = file.settings;
  Element defaults = findChild(root, "defaults");
  struct Resistance {
    const char* attribute;
    double SurfaceResistances::*member;
  };
  static const Resistance resistances[] = {
      {"wall_ext_res", &SurfaceResistances::wallExt},   {"wall_int_res", &SurfaceResistances::wallInt},
      {"roof_ext_res", &SurfaceResistances::roofExt},   {"roof_int_res", &SurfaceResistances::roofInt},
      {"floor_int_res", &SurfaceResistances::floorInt}, {"floor_ext_res", &SurfaceResistances::floorExt},
  };
  for (const Resistance& r : resistances) {
    double value = parseNumber(getAttribute(defaults, r.attribute));
    // Written as a negated range test so that NaN is reported too. A value
    // that is no finite number is used like an absent one, as 0.
    if (!(value >= 0.001 && value <= 100)) events.report(Event::surfaceResistanceOutOfRange, {r.attribute});
    settings.surfaces.*r.member = std::isfinite(value) ? value : 0.0;
  }

  settings.roofSolarAbsorptance = getAttribute(defaults, "roof_solar_abs");
  double absorptance = parseNumber(settings.roofSolarAbsorptance);
  if (!(absorptance > 0 && absorptance <= 100)) events.report(Event::roofAbsorptanceOutOfRange);

  settings.extensions = readExtensions(root);
  settings.slabTable = readSlabTable(root);
  readEditionRules(root, settings, events);
  readClimateTables(root, settings);
  Element templates = findChild(partTemplates(file.document), "building_parts");
  for (Element wall = findChild(templates, "wall"); wall; wall = findNextSibling(wall, "wall")) {
    settings.partTemplateNames.push_back(getAttribute(wall, "name"));
  }
  Element windowTemplate = findChild(templates, "window");
  settings.windowTemplateName = getAttribute(windowTemplate, "name");
  AshraeType windowClass = inputClassCode(getAttribute(windowTemplate, "ashraetype"));
  if (isVerticalFenestration(windowClass)) settings.windowTemplateClass = windowClass;
  return file;
}

std::string partNameExtension(const Settings& settings, std::string_view key, EventSink& events) {
  PartNameExtension ext = qorbb::partNameExtension(settings.extensions, key);
  if (ext.missing) events.report(Event::extensionMissing, {std::string(key)});
  return std::move(ext.text);
}

std::string extendPartName(const Settings& settings, std::string_view base, std::string_view first,
                           std::string_view second, EventSink& events) {
  ExtendedPartName extended = qorbb::extendPartName(settings.extensions, base, first, second);
  if (extended.firstMissing) events.report(Event::extensionMissing, {std::string(first)});
  if (extended.secondMissing) events.report(Event::pairExtensionMissing, {std::string(second)});
  return std::move(extended.name);
}

std::string classPartName(const Settings& settings, AshraeType code, std::string_view key, EventSink& events) {
  return className(code) + partNameExtension(settings, key, events);
}

Element partTemplates(const CXmlDoc& settingsDocument) {
  return findChild(findChild(settingsDocument.rootElement("qorbbsettings"), "ashrae_90_1"), "part_templates");
}

bool hasPartTemplate(const Settings& settings, std::string_view name) {
  const std::vector<std::string>& names = settings.partTemplateNames;
  return std::find(names.begin(), names.end(), name) != names.end();
}

const ClimateTable& climateTable(const Settings& settings, std::string_view climateZone) {
  static const ClimateTable none;
  const auto& tables = settings.climateTables;
  auto table = tables.find(climateTableName(climateZone));
  return table == tables.end() ? none : table->second;
}

}  // namespace qorbb
