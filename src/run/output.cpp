// The output phase: fixes the variants of the run and writes the baseline
// constructions, geometry, zone and material files in that order, each step
// only when the one before it succeeded.
#include "geometry/geometry.h"
#include "materials/materials.h"
#include "run/phases.h"
#include "run/run_state.h"
#include "xml/number.h"
#include "zones/zones.h"

namespace qorbb {

bool writeBaselineModel() {
  RunState& state = runState();
  if (state.rotateBuilding) {
    state.variantSuffixes.assign(state.rotatedSuffixes.begin(), state.rotatedSuffixes.end());
  } else {
    state.variantSuffixes.push_back(state.singleSuffix);
  }

  if (applyBaselineConstructions()) return true;
  if (writeBaselineGeometry()) return true;
  if (writeZoneFiles()) return true;

  // The result file of the whole building: the single geometry file's when
  // there is one, else the zone file's; with the unrotated suffix.
  std::string output = state.geometries.size() == 1
                           ? getAttribute(findChild(state.geometries.front().rootElement("vutdata"), "io"), "output")
                           : getAttribute(findChild(state.zones.rootElement("zutdata"), "io"), "output");
  state.averagedResultPath = variantFileName(output, state.singleSuffix);

  pruneMaterialFiles(state.materialFiles);
  return saveMaterialFiles();
}

}  // namespace qorbb
