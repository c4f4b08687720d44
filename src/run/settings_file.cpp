/*
 * Fills the run state's settings from the file it names, and answers lookups of part names and
 * climate tables from them. readSettings has to run first: it loads the document into the run
 * state, checks the numbers while copying them into a Settings value, and stores that value last.
 * The name functions then use the stored extensions, while the element functions search the
 * document again at each call. Missing or doubtful entries become events and do not stop the read.
 */
#include "run/settings_file.h"

#include "run/events.h"
#include "run/output_guard.h"
#include "run/run_state.h"
#include "xml/number.h"

namespace qorbb {
namespace {

Element settingsRoot() { return runState().settingsDocument.rootElement("qorbbsettings"); }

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

// A missing table gives no value, which differs from a table that is there but holds no usable
// pair.
std::optional<SlabTable> readSlabTable(Element root) {
  Element pairs = findChild(findChild(root, "ashrae_90_1"), "table_a6_3");
  if (!pairs) return std::nullopt;
  SlabTable table;
  for (Element pair = findChild(pairs, "pair"); pair; pair = findNextSibling(pair, "pair")) {
    std::string f = getAttribute(pair, "f"), r = getAttribute(pair, "r");
    // A pair with f given and r empty adds 1 to incompletePairs and nothing to pairs.
    if (f.empty() || r.empty()) {
      ++table.incompletePairs;
    } else {
      table.pairs.push_back({parseNumber(f), parseNumber(r)});
    }
  }
  return table;
}

}  // namespace

bool readSettings() {
  RunState& state = runState();
  state.settingsDocument.load(state.settingsPath);
  if (!state.settingsDocument.hasDocument()) {
    reportEvent(Event::settingsFileUnreadable, {state.settingsPath});
    return true;
  }
  // Noted only once the document has loaded, so that no output is later saved over the settings.
  rememberInputFile(state.settingsPath);
  Element root = settingsRoot();
  if (getAttribute(findChild(root, "version"), "value") != "2") reportEvent(Event::settingsVersionDiffers, {"2"});

  Settings settings;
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
    // Stored before the check: a value of 150 is reported and still used.
    settings.surfaces.*r.member = value;
    // Written as a negated range test so that NaN is reported too.
    if (!(value >= 0.001 && value <= 100)) reportEvent(Event::surfaceResistanceOutOfRange, {r.attribute});
  }

  settings.roofSolarAbsorptance = getAttribute(defaults, "roof_solar_abs");
  double absorptance = parseNumber(settings.roofSolarAbsorptance);
  if (!(absorptance > 0 && absorptance <= 100)) reportEvent(Event::roofAbsorptanceOutOfRange);

  settings.extensions = readExtensions(root);
  settings.slabTable = readSlabTable(root);
  // Stored only here, so the early return above leaves the settings the run state already had.
  state.settings = std::move(settings);
  return false;
}

std::string partNameExtension(std::string_view key) {
  PartNameExtension ext = qorbb::partNameExtension(runState().settings.extensions, key);
  if (ext.missing) reportEvent(Event::extensionMissing, {std::string(key)});
  return std::move(ext.text);
}

// Both extensions can be missing in one call; the event for first then comes before the one for
// second.
std::string extendPartName(std::string_view base, std::string_view first, std::string_view second) {
  ExtendedPartName extended = qorbb::extendPartName(runState().settings.extensions, base, first, second);
  if (extended.firstMissing) reportEvent(Event::extensionMissing, {std::string(first)});
  if (extended.secondMissing) reportEvent(Event::pairExtensionMissing, {std::string(second)});
  return std::move(extended.name);
}

std::string classPartName(AshraeType code, std::string_view key) { return className(code) + partNameExtension(key); }

Element ashraeTables() { return findChild(settingsRoot(), "ashrae_90_1"); }

// The element belongs to the run's settings document and must not be used once that document is
// replaced. A zone without a table name gives null.
Element climateTable() {
  const std::string& table = climateTableName(runState().climateZone);
  if (table.empty()) return nullptr;
  return findChild(ashraeTables(), table);
}

}  // namespace qorbb
