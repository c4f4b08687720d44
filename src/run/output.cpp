// The output phase: fixes the variants of the run and writes the baseline
// constructions, geometry, zone and material files in that order, each step
// only when the one before it succeeded.
#include "geometry/geometry.h"
#include "materials/materials.h"
#include "run/events.h"
#include "run/output_guard.h"
#include "run/phases.h"
#include "settings/settings_file.h"
#include "xml/format_names.h"
#include "xml/number.h"
#include "zones/zones.h"

namespace qorbb {
namespace {

// Every file the run writes itself: the geometry and
// zone files of each variant, the material files, the averaged result and
// the log.
std::vector<std::string> outputFiles(const RunContext& run) {
  const Model& model = run.model;
  const RunOutputs& outputs = run.outputs;
  const std::vector<std::string>& suffixes = outputs.variants.suffixes;
  std::vector<std::string> files;
  for (const std::string& suffix : suffixes) {
    for (const VUTData& record : model.geometries) files.push_back(variantFileName(record.path(), suffix));
  }
  for (const std::string& suffix : suffixes) files.push_back(variantFileName(model.zones.path(), suffix));
  for (const MUTData& mut : model.materialFiles) files.push_back(variantFileName(mut.path(), run.job.singleSuffix));
  if (run.job.callCore && suffixes.size() > 1 && !outputs.averagedResultPath.empty()) {
    files.push_back(outputs.averagedResultPath);
  }
  files.push_back(run.job.logPath);
  return files;
}

// The result files the simulation core writes, one per variant.
std::vector<std::string> coreResultFiles(const RunContext& run, const std::string& output) {
  std::vector<std::string> files;
  if (!run.job.callCore || output.empty()) return files;
  for (const std::string& suffix : run.outputs.variants.suffixes) files.push_back(variantFileName(output, suffix));
  return files;
}

}  // namespace

Status writeBaselineModel(RunContext& run) {
  const RunJob& job = run.job;
  Model& model = run.model;
  RunOutputs& outputs = run.outputs;
  Variants& variants = outputs.variants;
  variants.singleSuffix = job.singleSuffix;
  variants.suffixes = job.variantSuffixes();

  // The result file of the whole building: the single geometry file's when
  // there is one, else the zone file's; with the unrotated suffix.
  const Element io =
      model.geometries.size() == 1
          ? findChild(model.geometries.front().rootElement(names::geometry::root), names::geometry::io)
          : findChild(model.zones.rootElement(names::zone::root), names::zone::io);
  std::string output = getAttribute(io, names::common::output);
  outputs.averagedResultPath = variantFileName(output, job.singleSuffix);

  // No file the run writes may take the place of another one it writes.
  const std::vector<std::string> written = outputFiles(run);
  // A confined run writes nothing unless every file it and the core would
  // write lies inside the job file's folder.
  if (outputsConfined()) {
    std::vector<std::string> all = written;
    for (const std::string& result : coreResultFiles(run, output)) all.push_back(result);
    for (const std::string& file : all) {
      if (!liesInJobFolder(job.jobPath, file)) {
        run.events.report(Event::outputOutsideJobFolder, {file});
        return Status::failed;
      }
    }
  }
  if (auto same = sameFile(written)) {
    run.events.report(Event::outputsAreOneFile, {same->first, same->second});
    return Status::failed;
  }

  const Settings& settings = job.settings;
  const ClimateTable& table = climateTable(settings, job.climateZone);
  const FenestrationRows rowOf = fenestrationRows(table, model.fenestration);
  const Element windowTemplate = findChild(
      findChild(partTemplates(job.settingsDocument), names::settings::buildingParts), names::settings::window);
  if (applyBaselineConstructions(model.materialFiles, settings, job.settingsDocument, table, rowOf,
                                 windowTemplateUses(model, model.fenestration, settings, windowTemplate),
                                 run.events) == Status::failed)
    return Status::failed;
  if (writeBaselineGeometry(model, settings, rowOf, model.fenestration, variants, outputs.resultFiles, run.files,
                            run.events) == Status::failed)
    return Status::failed;
  if (writeZoneFiles(model, settings, rowOf, variants, outputs.dataFiles, outputs.resultFiles, run.files,
                     run.events) == Status::failed)
    return Status::failed;

  pruneMaterialFiles(model.materialFiles);
  return saveMaterialFiles(model.materialFiles, job.singleSuffix, run.files, run.events);
}

}  // namespace qorbb
