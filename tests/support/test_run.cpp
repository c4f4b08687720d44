/*
 * Runs the library's read, compute and write steps on one shared context, so that a test can call
 * each of them singly. The readers fill job, model and files, and the output steps work from what
 * was filled in. Settings come first, because zone and geometry reading and the row lookup take
 * job.settings.
 */
#include "support/test_run.h"

#include "geometry/geometry.h"
#include "materials/materials.h"
#include "settings/settings_file.h"
#include "zones/zones.h"

namespace qorbb::test {

Status TestRun::readSettings() {
  std::optional<SettingsFile> file = readSettingsFile(job.settingsPath, events);
  if (!file) return Status::failed;
  // Recorded only after a successful read; when the read fails, job keeps its earlier document and
  // settings as well.
  files.entered(job.settingsPath);
  job.settingsDocument = std::move(file->document);
  job.settings = std::move(file->settings);
  return Status::ok;
}

Status TestRun::readZoneFile(const std::string& path) {
  return qorbb::readZoneFile(model, job.settings, path, files, events);
}

Status TestRun::readGeometryFile(const std::string& path, int& index) {
  return qorbb::readGeometryFile(model, job.settings, path, index, files, events);
}

Status TestRun::readMaterialFile(const std::string& path, int& index) {
  return qorbb::readMaterialFile(model.materialFiles, model.materialIndexByPath, path, index, files, events);
}

// The flag makes the computation run once per context, so a second call does not log its events
// again. Anything read into the model after the first call does not change the result until
// reset() replaces the context.
const BaselineFenestration& TestRun::fenestration() {
  if (!fenestrationKnown_) {
    model.fenestration = computeBaselineFenestration(model, job.settings, events);
    fenestrationKnown_ = true;
  }
  return model.fenestration;
}

FenestrationRows TestRun::rows() {
  return fenestrationRows(climateTable(job.settings, job.climateZone), fenestration());
}

Status TestRun::applyBaselineConstructions() {
  // Has to come before the call below: rows() fills model.fenestration, which another argument of
  // that call reads, and C++ leaves the order in which arguments are evaluated open.
  const FenestrationRows rowOf = rows();
  const Element windowTemplate =
      findChild(findChild(partTemplates(job.settingsDocument), "building_parts"), "window");
  return qorbb::applyBaselineConstructions(model.materialFiles, job.settings, job.settingsDocument,
                                           climateTable(job.settings, job.climateZone), rowOf,
                                           windowTemplateUses(model, model.fenestration, job.settings, windowTemplate),
                                           events);
}

Status TestRun::writeBaselineGeometry() {
  // Copied from job here and in writeZoneFiles, so a suffix a test puts directly into
  // outputs.variants is overwritten.
  outputs.variants.singleSuffix = job.singleSuffix;
  const FenestrationRows rowOf = rows();
  return qorbb::writeBaselineGeometry(model, job.settings, rowOf, model.fenestration, outputs.variants,
                                      outputs.resultFiles, files, events);
}

Status TestRun::writeZoneFiles() {
  outputs.variants.singleSuffix = job.singleSuffix;
  return qorbb::writeZoneFiles(model, job.settings, rows(), outputs.variants, outputs.dataFiles,
                               outputs.resultFiles, files, events);
}

Status TestRun::saveMaterialFiles() {
  return qorbb::saveMaterialFiles(model.materialFiles, job.singleSuffix, files, events);
}

}  // namespace qorbb::test
