/*
 * Turns a settings file, or its text, into a SettingsFile that holds both the document and the
 * values taken from it, and answers lookups on those values. The public readers open the document
 * under the rules of settingsFileKind and pass it to one shared readSettings, which fills the
 * values section by section. Doubtful entries become events without ending the read, so only a
 * document that cannot be opened yields no result. The lookups work on the finished Settings or
 * document and keep no run state.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "events/model_file.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb {
namespace {

namespace settingsFile = names::settings;

// Shared by the path and the text reader, so that both ask for the same root name and version and
// report with the same events.
constexpr ModelFileKind settingsFileKind{
    settingsFile::root, Event::settingsFileUnreadable,
    VersionCheck{settingsFile::supportedVersion, Event::settingsVersionDiffers}};

// The files of a settings file read on its own: opened by the path as
// given, and guarded by nobody.
class FilesAsNamed final : public ModelFiles {
 public:
  std::string located(const std::string& path) const override { return path; }
  // Nothing is recorded here: a caller that must protect the file from being overwritten passes
  // its own ModelFiles to the longer overload.
  void entered(const std::string&) override {}
  bool save(const CXmlDoc&, const std::string&) override { return false; }
};

// The "ext" texts of "partnameextensions"; only the first element of a name
// counts.
PartNameExtensions readExtensions(Element root) {
  PartNameExtensions extensions;
  Element list = findChild(root, settingsFile::partNameExtensions);
  for (Element e = firstChildElement(list); e; e = nextSiblingElement(e)) {
    // emplace leaves an entry that is already there alone, which is what makes the first element
    // of a name win.
    extensions.emplace(elementName(e), getAttribute(e, settingsFile::ext));
  }
  return extensions;
}

std::optional<SlabTable> readSlabTable(Element root) {
  Element pairs = findChild(findChild(root, settingsFile::ashrae901), settingsFile::slabTable);
  // No value means the file has no table at all; a table whose pairs are all unusable still comes
  // back, with an empty list and their count.
  if (!pairs) return std::nullopt;
  SlabTable table;
  for (Element pair = findChild(pairs, settingsFile::pair); pair; pair = findNextSibling(pair, settingsFile::pair)) {
    std::string f = getAttribute(pair, settingsFile::fFactor), r = getAttribute(pair, settingsFile::resistance);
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
  settings.edition = getAttribute(findChild(root, settingsFile::edition), settingsFile::value);
  std::string skylight = getAttribute(findChild(root, settingsFile::fenestrationLimits), settingsFile::skylightRoof);
  // An absent limit is silent and keeps the default; one that is present but no share keeps the
  // default too, with an event.
  if (!skylight.empty()) {
    double value = parseNumber(skylight);
    if (isShare(value)) {
      settings.skylightLimit = value;
    } else {
      events.report(Event::baselineShareOutOfRange, {std::string(settingsFile::skylightRoof), skylight});
    }
  }
  Element types = findChild(root, settingsFile::buildingAreaTypes);
  for (Element type = findChild(types, settingsFile::buildingAreaType); type;
       type = findNextSibling(type, settingsFile::buildingAreaType)) {
    std::string name = getAttribute(type, settingsFile::name);
    std::string wwr = getAttribute(type, settingsFile::wwr);
    double value = parseNumber(wwr);
    // Unlike the skylight limit, an absent ratio is reported here, because a type is of no use
    // without one. The entry is skipped and the rest are still read.
    if (name.empty() || !isShare(value)) {
      events.report(Event::baselineShareOutOfRange, {name, wwr});
      continue;
    }
    // The first entry of a name wins: after 0.4, a second entry of the same name with 0.3 is
    // dropped without an event.
    if (!findBuildingAreaType(settings.buildingAreaTypes, name)) settings.buildingAreaTypes.push_back({name, value});
  }
  settings.stableBaseline =
      getAttribute(findChild(root, settingsFile::stableBaseline), settingsFile::value) == settingsFile::trueText;
  Element roof = findChild(root, settingsFile::roofSurface);
  // Each attribute is paired with the address of the setting it fills. The setting takes the text
  // as written; the number is parsed only for the range check, and a refused value leaves the
  // setting as it was.
  for (auto [attribute, text] : {std::pair{settingsFile::solarReflectance, &settings.roofSolarReflectance},
                                 std::pair{settingsFile::thermalEmittance, &settings.roofThermalEmittance}}) {
    std::string value = getAttribute(roof, attribute);
    if (value.empty()) continue;
    if (isShare(parseNumber(value))) {
      *text = value;
    } else {
      events.report(Event::baselineShareOutOfRange, {std::string(attribute), value});
    }
  }
}

// The climate tables of the zones: every row in file order with the texts of
// the columns the baseline reads, and the rows that carry a band.
void readClimateTables(Element root, Settings& settings) {
  Element tables = findChild(root, settingsFile::ashrae901);
  std::vector<std::string> columns = climateColumnNames();
  // The band columns join the others, so a row keeps the text of its bands besides the parsed form
  // in the band lists.
  columns.insert(columns.end(), {std::string(settingsFile::wwrBand), std::string(settingsFile::srrBand)});
  for (const std::string& name : climateTableNames()) {
    Element element = findChild(tables, name);
    // A zone table the file lacks gets no entry in climateTables, which climateTable and
    // zonesWithTable rely on to tell that it is absent.
    if (!element) continue;
    ClimateTable table;
    table.name = name;
    for (Element row = firstChildElement(element); row; row = nextSiblingElement(row)) {
      ClimateRow values;
      values.name = elementName(row);
      for (const std::string& column : columns) {
        std::string text = getAttribute(row, column);
        // Empty and absent attributes are both left out, so a column that is found in a row has
        // text.
        if (!text.empty()) values.values.emplace(column, std::move(text));
      }
      // The pointers lead into the local table, so they must not be used after it is moved into
      // the settings below.
      const std::pair<std::string_view, BandRows*> kinds[] = {{settingsFile::wwrBand, &table.windowBands},
                                                              {settingsFile::srrBand, &table.skylightBands}};
      for (auto [attribute, rows] : kinds) {
        if (!hasAttribute(row, attribute)) continue;
        if (std::optional<Band> band = parseBand(getAttribute(row, attribute))) {
          // names and bands grow together, so that one index serves both. A row with both
          // attributes enters both lists; one whose band cannot be parsed stays a plain row of the
          // table. The name is copied here, before values is moved into rows.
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
  FilesAsNamed files;
  return readSettingsFile(path, files, events);
}

namespace {

// The values of a settings document whose root element (null when it has
// another name) was opened.
std::optional<SettingsFile> readSettings(SettingsFile file, const Element root, EventSink& events) {
  // A reference into file, so that filling it fills the result. root was taken from the document
  // before file was moved in here; moving a SettingsFile must therefore leave the document's
  // elements where they are.
  Settings& settings = file.settings;
  Element defaults = findChild(root, settingsFile::defaults);
  struct Resistance {
    std::string_view attribute;
    double SurfaceResistances::*member;
  };
  static const Resistance resistances[] = {
      {settingsFile::wallExtRes, &SurfaceResistances::wallExt},
      {settingsFile::wallIntRes, &SurfaceResistances::wallInt},
      {settingsFile::roofExtRes, &SurfaceResistances::roofExt},
      {settingsFile::roofIntRes, &SurfaceResistances::roofInt},
      {settingsFile::floorIntRes, &SurfaceResistances::floorInt},
      {settingsFile::floorExtRes, &SurfaceResistances::floorExt},
  };
  for (const Resistance& r : resistances) {
    double value = parseNumber(getAttribute(defaults, r.attribute));
    // Written as a negated range test so that NaN is reported too. A value
    // that is no finite number is used like an absent one, as 0.
    if (!(value >= 0.001 && value <= 100)) {
      events.report(Event::surfaceResistanceOutOfRange, {std::string(r.attribute)});
    }
    // A finite value outside the range is reported but still used: 150 stays 150, while NaN or
    // infinity becomes 0.
    settings.surfaces.*r.member = std::isfinite(value) ? value : 0.0;
  }

  // Kept as text even when the check below reports it; the parsed number serves only that check,
  // which refuses 0 and accepts 100.
  settings.roofSolarAbsorptance = getAttribute(defaults, settingsFile::roofSolarAbs);
  double absorptance = parseNumber(settings.roofSolarAbsorptance);
  if (!(absorptance > 0 && absorptance <= 100)) events.report(Event::roofAbsorptanceOutOfRange);

  settings.extensions = readExtensions(root);
  settings.slabTable = readSlabTable(root);
  readEditionRules(root, settings, events);
  readClimateTables(root, settings);
  // Starts from the document, not from root, so that the names listed come from the same element
  // that partTemplates hands to callers.
  Element templates = findChild(partTemplates(file.document), settingsFile::buildingParts);
  for (Element wall = findChild(templates, settingsFile::wall); wall;
       wall = findNextSibling(wall, settingsFile::wall)) {
    settings.partTemplateNames.push_back(getAttribute(wall, settingsFile::name));
  }
  Element windowTemplate = findChild(templates, settingsFile::window);
  settings.windowTemplateName = getAttribute(windowTemplate, settingsFile::name);
  AshraeType windowClass = inputClassCode(getAttribute(windowTemplate, settingsFile::ashraeType));
  // A window template of another class keeps its name in the settings but leaves the class at its
  // default.
  if (isVerticalFenestration(windowClass)) settings.windowTemplateClass = windowClass;
  return file;
}

}  // namespace

std::optional<SettingsFile> readSettingsFile(const std::string& path, ModelFiles& files, EventSink& events) {
  SettingsFile file;
  const std::optional<Element> opened = openModelFile(file.document, path, settingsFileKind, files, events);
  // No value means the file could not be opened. A root element of another name arrives as a value
  // that is null, and reading goes on with it.
  if (!opened) return std::nullopt;
  return readSettings(std::move(file), *opened, events);
}

// Takes no ModelFiles, since the text is already in memory and there is no path to locate.
std::optional<SettingsFile> readSettingsText(std::string_view text, const std::string& name, EventSink& events) {
  SettingsFile file;
  const std::optional<Element> opened = parseModelFile(file.document, text, name, settingsFileKind, events);
  if (!opened) return std::nullopt;
  return readSettings(std::move(file), *opened, events);
}

std::string partNameExtension(const Settings& settings, std::string_view key, EventSink& events) {
  PartNameExtension ext = qorbb::partNameExtension(settings.extensions, key);
  if (ext.missing) events.report(Event::extensionMissing, {std::string(key)});
  // The move is written out because a member of a local object is not moved by a plain return.
  return std::move(ext.text);
}

// Each missing extension is reported on its own, so one call can give two events, the one for
// first leading.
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

// The element lives in settingsDocument, which must outlast its use.
Element partTemplates(const CXmlDoc& settingsDocument) {
  return findChild(findChild(settingsDocument.rootElement(settingsFile::root), settingsFile::ashrae901),
                   settingsFile::partTemplates);
}

// Knows the wall templates only, by exact name; the window template is held apart in
// windowTemplateName.
bool hasPartTemplate(const Settings& settings, std::string_view name) {
  const std::vector<std::string>& names = settings.partTemplateNames;
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The result is never null: it refers into settings, and is valid only as long as they are, or to
// one shared empty table.
const ClimateTable& climateTable(const Settings& settings, std::string_view climateZone) {
  static const ClimateTable none;
  const auto& tables = settings.climateTables;
  auto table = tables.find(climateTableName(climateZone));
  return table == tables.end() ? none : table->second;
}

// Keeps the order of climateZoneNames. A table element without rows still counts as a table here.
std::vector<std::string> zonesWithTable(const Settings& settings) {
  std::vector<std::string> zones;
  for (const std::string& zone : climateZoneNames()) {
    if (settings.climateTables.contains(climateTableName(zone))) zones.push_back(zone);
  }
  return zones;
}

}  // namespace qorbb
