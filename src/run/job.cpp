// The job file: paths, switches, the climate zone and the variant suffixes of
// a run; then the settings and the whole proposed model.
#include "rules/settings.h"
#include "run/events.h"
#include "run/output_guard.h"
#include "run/phases.h"
#include "run/run_state.h"
#include "zones/zones.h"

namespace qorbb {

bool readJobFile(const std::string& path) {
  RunState& state = runState();
  CXmlDoc job;
  job.load(path);
  if (!job.hasDocument()) {
    reportEvent(Event::jobFileUnreadable, {path});
    return true;
  }
  rememberInputFile(path);
  bool failed = false;
  Element root = job.rootElement("butdata");
  if (getAttribute(findChild(root, "version"), "value") != "2") reportEvent(Event::jobVersionDiffers, {"2"});
  state.rotateBuilding = getAttribute(findChild(root, "rotate_building"), "value") == "true";
  state.callCore = getAttribute(findChild(root, "call_qorcore"), "value") == "true";
  state.climateZone = getAttribute(findChild(root, "climatezone"), "value");
  if (state.climateZone.empty()) {
    reportEvent(Event::jobNamesNoClimateZone);
    failed = true;
  }

  std::string zonePath;
  if (Element input = findChild(root, "input"); !input) {
    reportEvent(Event::jobWithoutInput);
    failed = true;
  } else {
    zonePath = getAttribute(input, "zutfile");
    if (zonePath.empty()) {
      reportEvent(Event::jobNamesNoZoneFile);
      failed = true;
    }
    state.corePath = getAttribute(input, "corepath");
    if (state.callCore && state.corePath.empty()) {
      reportEvent(Event::coreNotNamed);
      failed = true;
    }
    state.settingsPath = getAttribute(input, "settings");
    if (state.settingsPath.empty()) {
      reportEvent(Event::jobNamesNoSettings);
      failed = true;
    }
  }

  if (Element results = findChild(root, "results"); !results) {
    reportEvent(Event::jobWithoutResults);
    failed = true;
  } else {
    state.logPath = getAttribute(results, "log");
    static const char* const rotated[] = {"ext000", "ext090", "ext180", "ext270"};
    bool rotatedMissing = false;
    for (int i = 0; i < 4; ++i) {
      state.rotatedSuffixes[i] = getAttribute(results, rotated[i]);
      rotatedMissing = rotatedMissing || state.rotatedSuffixes[i].empty();
    }
    state.singleSuffix = getAttribute(results, "ext");
    if (state.logPath.empty()) {
      reportEvent(Event::jobNamesNoLog);
      failed = true;
    }
    if ((state.rotateBuilding && rotatedMissing) || state.singleSuffix.empty()) {
      reportEvent(Event::variantSuffixEmpty);
      failed = true;
    }
  }

  if (readSettings()) failed = true;

  if (!failed) {
    if (readZoneFile(zonePath)) {
      failed = true;
    } else {
      AreaSummary& areas = state.areas;
      areas.skylightRoofRatio = 1.0;
      if (areas.roofArea > noArea) areas.skylightRoofRatio = areas.skylightArea / areas.roofArea;
    }
  }
  return failed;
}

}  // namespace qorbb
