// The job file: paths, switches, the climate zone and the variant suffixes of
// a run; then the settings and the whole proposed model.
#include "run/job.h"

#include <algorithm>

#include "geometry/geometry.h"
#include "run/events.h"
#include "run/output_guard.h"
#include "run/phases.h"
#include "run/run_state.h"
#include "run/settings_file.h"
#include "zones/zones.h"

namespace qorbb {

JobFile readJob(const std::string& path) {
  JobFile job;
  CXmlDoc doc;
  doc.load(path);
  if (!doc.hasDocument()) return job;
  job.read = true;
  Element root = doc.rootElement("butdata");
  job.version = getAttribute(findChild(root, "version"), "value");
  job.rotateBuilding = getAttribute(findChild(root, "rotate_building"), "value") == "true";
  job.callCore = getAttribute(findChild(root, "call_qorcore"), "value") == "true";
  job.climateZone = getAttribute(findChild(root, "climatezone"), "value");
  if (Element input = findChild(root, "input")) {
    job.hasInput = true;
    job.zonePath = getAttribute(input, "zutfile");
    job.corePath = getAttribute(input, "corepath");
    job.settingsPath = getAttribute(input, "settings");
  }
  if (Element results = findChild(root, "results")) {
    job.hasResults = true;
    job.logPath = getAttribute(results, "log");
    static const char* const rotated[] = {"ext000", "ext090", "ext180", "ext270"};
    for (int i = 0; i < 4; ++i) job.rotatedSuffixes[i] = getAttribute(results, rotated[i]);
    job.singleSuffix = getAttribute(results, "ext");
  }
  return job;
}

bool readJobFile(const std::string& path) {
  RunState& state = runState();
  JobFile job = readJob(path);
  if (!job.read) {
    reportEvent(Event::jobFileUnreadable, {path});
    return true;
  }
  rememberInputFile(state.inputFiles, path);
  state.jobPath = path;
  bool failed = false;
  if (job.version != "2") reportEvent(Event::jobVersionDiffers, {"2"});
  state.rotateBuilding = job.rotateBuilding;
  state.callCore = job.callCore;
  state.climateZone = job.climateZone;
  if (state.climateZone.empty()) {
    reportEvent(Event::jobNamesNoClimateZone);
    failed = true;
  }

  if (!job.hasInput) {
    reportEvent(Event::jobWithoutInput);
    failed = true;
  } else {
    if (job.zonePath.empty()) {
      reportEvent(Event::jobNamesNoZoneFile);
      failed = true;
    }
    state.corePath = job.corePath;
    if (state.callCore && state.corePath.empty()) {
      reportEvent(Event::coreNotNamed);
      failed = true;
    }
    state.settingsPath = job.settingsPath;
    if (state.settingsPath.empty()) {
      reportEvent(Event::jobNamesNoSettings);
      failed = true;
    }
  }

  if (!job.hasResults) {
    reportEvent(Event::jobWithoutResults);
    failed = true;
  } else {
    state.logPath = job.logPath;
    state.rotatedSuffixes = job.rotatedSuffixes;
    bool rotatedMissing =
        std::ranges::any_of(job.rotatedSuffixes, [](const std::string& suffix) { return suffix.empty(); });
    state.singleSuffix = job.singleSuffix;
    if (state.logPath.empty()) {
      reportEvent(Event::jobNamesNoLog);
      failed = true;
    }
    if ((state.rotateBuilding && rotatedMissing) || state.singleSuffix.empty()) {
      reportEvent(Event::variantSuffixEmpty);
      failed = true;
    }
  }

  if (readSettings()) {
    failed = true;
  } else if (state.climateZone == "zone3" && !state.settings.climateTables.contains(climateTableName("zone3")) &&
             state.settings.climateTables.contains(climateTableName("zone3a"))) {
    // An edition that tells the subzones of zone 3 apart: which one is meant
    // is not guessed.
    reportEvent(Event::climateZoneNeedsSubzone, {state.climateZone});
    failed = true;
  }

  if (!failed) {
    if (readZoneFile(job.zonePath)) {
      failed = true;
    } else {
      state.areas.skylightRoofRatio = skylightRoofRatio(state.areas.roofArea, state.areas.skylightArea);
      computeBaselineFenestration(state);
    }
  }
  return failed;
}

}  // namespace qorbb
