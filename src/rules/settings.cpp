/*
 * Loads the settings document into the shared run state and answers lookups from it. readSettings
 * has to come first, since the extension, table and climate lookups all read the document it
 * loads. Extensions are cached in the run state at the first lookup, while the table elements are
 * searched for on each call. Missing extensions are reported as events and replaced by their key,
 * so naming goes on.
 */
#include "rules/settings.h"

#include "run/events.h"
#include "run/output_guard.h"
#include "run/run_state.h"
#include "xml/number.h"

namespace qorbb {
namespace {

Element settingsRoot() { return runState().settings.rootElement("qorbbsettings"); }

// The "ext" texts of "partnameextensions", read once per run: the settings
// document does not change while a run uses it. Only the first element of a
// name counts.
const std::map<std::string, std::string, std::less<>>& extensionTable() {
  RunState& state = runState();
  if (!state.extensionsLoaded) {
    // The flag, not the size of the map, marks the table as read, so settings without extensions
    // are not searched again. Whatever the first lookup finds stays in use while the flag is set.
    state.extensionsLoaded = true;
    Element list = findChild(settingsRoot(), "partnameextensions");
    for (Element e = firstChildElement(list); e; e = nextSiblingElement(e)) {
      state.extensions.emplace(elementName(e), getAttribute(e, "ext"));
    }
  }
  return state.extensions;
}

// The extension of key, or empty text when the settings give none.
std::string lookupExtension(std::string_view key) {
  const auto& table = extensionTable();
  auto it = table.find(key);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace

bool readSettings() {
  RunState& state = runState();
  state.settings.load(state.settingsPath);
  // An unreadable document is the only case that returns true; the checks further down report an
  // event and let the run go on.
  if (!state.settings.hasDocument()) {
    reportEvent(Event::settingsFileUnreadable, {state.settingsPath});
    return true;
  }
  rememberInputFile(state.settingsPath);
  Element root = settingsRoot();
  if (getAttribute(findChild(root, "version"), "value") != "2") reportEvent(Event::settingsVersionDiffers, {"2"});

  Element defaults = findChild(root, "defaults");
  struct Resistance {
    const char* attribute;
    double RunState::*member;
  };
  static const Resistance resistances[] = {
      {"wall_ext_res", &RunState::wallExtRes},   {"wall_int_res", &RunState::wallIntRes},
      {"roof_ext_res", &RunState::roofExtRes},   {"roof_int_res", &RunState::roofIntRes},
      {"floor_int_res", &RunState::floorIntRes}, {"floor_ext_res", &RunState::floorExtRes},
  };
  // Each pass stores its value through the member pointer before testing it, so an out-of-range or
  // NaN resistance is reported but still kept in the run state.
  for (const Resistance& r : resistances) {
    double value = parseNumber(getAttribute(defaults, r.attribute));
    state.*r.member = value;
    // Written as a negated range test so that NaN is reported too.
    if (!(value >= 0.001 && value <= 100)) reportEvent(Event::surfaceResistanceOutOfRange, {r.attribute});
  }

  // The text itself is kept, and the parsed number serves only the range test. Here 0 is out of
  // range and 100 is still accepted.
  state.roofSolarAbsorptance = getAttribute(defaults, "roof_solar_abs");
  double absorptance = parseNumber(state.roofSolarAbsorptance);
  if (!(absorptance > 0 && absorptance <= 100)) reportEvent(Event::roofAbsorptanceOutOfRange);
  return false;
}

std::string partNameExtension(std::string_view key) {
  std::string ext = lookupExtension(key);
  // An extension that is present but empty is treated like an absent one.
  if (ext.empty()) {
    reportEvent(Event::extensionMissing, {std::string(key)});
    return std::string(key);
  }
  return ext;
}

std::string extendPartName(std::string_view base, std::string_view first, std::string_view second) {
  std::string firstExt = lookupExtension(first);
  if (firstExt.empty()) {
    reportEvent(Event::extensionMissing, {std::string(first)});
    firstExt = first;
  }
  // The second key has an event of its own, so a report shows which part of the pair lacked an
  // extension. If both are missing, the first key is reported first.
  std::string secondExt = lookupExtension(second);
  if (secondExt.empty()) {
    reportEvent(Event::pairExtensionMissing, {std::string(second)});
    secondExt = second;
  }
  std::string name;
  name.reserve(base.size() + firstExt.size() + secondExt.size());
  name.append(base).append(secondExt).append(firstExt);
  return name;
}

std::string classPartName(AshraeType code, std::string_view key) { return className(code) + partNameExtension(key); }

Element ashraeTables() { return findChild(settingsRoot(), "ashrae_90_1"); }

Element climateTable() {
  // A climate zone without a table name gives a null element, so callers have to be ready for one.
  const std::string& table = climateTableName(runState().climateZone);
  if (table.empty()) return nullptr;
  return findChild(ashraeTables(), table);
}

}  // namespace qorbb
