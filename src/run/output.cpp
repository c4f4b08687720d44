// The output phase: fixes the variants of the run and writes the baseline
// constructions, geometry, zone and material files in that order, each step
// only when the one before it succeeded.
#include "geometry/geometry.h"
#include "materials/materials.h"
#include "run/events.h"
#include "run/output_guard.h"
#include "run/phases.h"
#include "run/run_state.h"
#include "xml/number.h"
#include "zones/zones.h"

namespace qorbb {
namespace {

// Every file the run writes itself: the geometry and
// zone files of each variant, the material files, the averaged result and
// the log.
std::vector<std::string> outputFiles(const RunState& state) {
  std::vector<std::string> files;
  for (const std::string& suffix : state.variantSuffixes) {
    for (const VUTData& record : state.geometries) files.push_back(variantFileName(record.path(), suffix));
  }
  for (const std::string& suffix : state.variantSuffixes) files.push_back(variantFileName(state.zones.path(), suffix));
  for (const MUTData& mut : state.materialFiles) files.push_back(variantFileName(mut.path(), state.singleSuffix));
  if (state.callCore && state.variantSuffixes.size() > 1 && !state.averagedResultPath.empty()) {
    files.push_back(state.averagedResultPath);
  }
  files.push_back(state.logPath);
  return files;
}

// The result files the simulation core writes, one per variant.
std::vector<std::string> coreResultFiles(const RunState& state, const std::string& output) {
  std::vector<std::string> files;
  if (!state.callCore || output.empty()) return files;
  for (const std::string& suffix : state.variantSuffixes) files.push_back(variantFileName(output, suffix));
  return files;
}

}  // namespace

bool writeBaselineModel() {
  RunState& state = runState();
  if (state.rotateBuilding) {
    state.variantSuffixes.assign(state.rotatedSuffixes.begin(), state.rotatedSuffixes.end());
  } else {
    state.variantSuffixes.push_back(state.singleSuffix);
  }

  // The result file of the whole building: the single geometry file's when
  // there is one, else the zone file's; with the unrotated suffix.
  std::string output = state.geometries.size() == 1
                           ? getAttribute(findChild(state.geometries.front().rootElement("vutdata"), "io"), "output")
                           : getAttribute(findChild(state.zones.rootElement("zutdata"), "io"), "output");
  state.averagedResultPath = variantFileName(output, state.singleSuffix);

  // No file the run writes may take the place of another one it writes.
  const std::vector<std::string> outputs = outputFiles(state);
  // A confined run writes nothing unless every file it and the core would
  // write lies inside the job file's folder.
  if (outputsConfined()) {
    std::vector<std::string> written = outputs;
    for (const std::string& result : coreResultFiles(state, output)) written.push_back(result);
    for (const std::string& file : written) {
      if (!liesInJobFolder(state.jobPath, file)) {
        reportEvent(Event::outputOutsideJobFolder, {file});
        return true;
      }
    }
  }
  if (auto same = sameFile(outputs)) {
    reportEvent(Event::outputsAreOneFile, {same->first, same->second});
    return true;
  }

  if (applyBaselineConstructions()) return true;
  if (writeBaselineGeometry()) return true;
  if (writeZoneFiles()) return true;

  pruneMaterialFiles(state.materialFiles);
  return saveMaterialFiles();
}

}  // namespace qorbb
