// The job file: paths, switches, the climate zone and the variant suffixes of
// a run; then the settings and the whole proposed model.
#include "run/job.h"

#include <algorithm>

#include "events/model_file.h"
#include "geometry/geometry.h"
#include "run/output_guard.h"
#include "run/phases.h"
#include "settings/settings_file.h"
#include "xml/format_names.h"
#include "zones/zones.h"

namespace qorbb {
namespace {

namespace jobFile = names::job;

constexpr ModelFileKind jobFileKind{jobFile::root, Event::jobFileUnreadable,
                                    VersionCheck{jobFile::supportedVersion, Event::jobVersionDiffers}};

// The job file, read, whose root element is root (null: every field empty).
JobFile jobOf(Element root) {
  JobFile job;
  job.read = true;
  job.rotateBuilding = getAttribute(findChild(root, jobFile::rotateBuilding), jobFile::value) == jobFile::trueText;
  job.callCore = getAttribute(findChild(root, jobFile::callCore), jobFile::value) == jobFile::trueText;
  job.climateZone = getAttribute(findChild(root, jobFile::climateZone), jobFile::value);
  if (Element input = findChild(root, jobFile::input)) {
    job.hasInput = true;
    job.zonePath = getAttribute(input, jobFile::zoneFile);
    job.corePath = getAttribute(input, jobFile::corePath);
    job.settingsPath = getAttribute(input, jobFile::settings);
  }
  if (Element results = findChild(root, jobFile::results)) {
    job.hasResults = true;
    job.logPath = getAttribute(results, jobFile::log);
    for (int i = 0; i < 4; ++i) job.rotatedSuffixes[i] = getAttribute(results, jobFile::rotatedSuffixes[i]);
    job.singleSuffix = getAttribute(results, jobFile::singleSuffix);
  }
  return job;
}

}  // namespace

JobFile readJob(const std::string& path) {
  CXmlDoc doc;
  doc.load(path);
  if (!doc.hasDocument()) return {};
  return jobOf(doc.rootElement(jobFile::root));
}

ModelRead readModel(const std::filesystem::path& baseFolder, const JobFile& job, EventSink& events,
                    ModelReach reach) {
  ModelRead read;
  GuardedFiles files(baseFolder);
  read.settings = readSettingsFile(job.settingsPath, files, events);
  Status status = read.settings ? Status::ok : Status::failed;
  if (read.settings) {
    const Settings& settings = read.settings->settings;
    // The job names its zone as the tables do ("zone3"); no other spelling
    // is read as a zone.
    const std::vector<std::string> names = climateZoneNames();
    const bool named = std::find(names.begin(), names.end(), job.climateZone) != names.end();
    if (named && needsMoistureRegime(*readClimateZone(job.climateZone), zonesWithTable(settings))) {
      // An edition that tells the subzones of zone 3 apart: which one is
      // meant is not guessed.
      events.report(Event::climateZoneNeedsSubzone, {job.climateZone});
      status = Status::failed;
    }
  }
  if (status == Status::ok && reach == ModelReach::whole) {
    const Settings& settings = read.settings->settings;
    Model& model = read.model;
    status = readZoneFile(model, settings, job.zonePath, files, events);
    if (status == Status::ok) {
      model.areas.skylightRoofRatio = skylightRoofRatio(model.areas.roofArea, model.areas.skylightArea);
      model.fenestration = computeBaselineFenestration(model, settings, events);
    }
  }
  read.inputFiles = std::move(files.inputs());
  read.status = reach == ModelReach::whole ? status : Status::failed;
  return read;
}

Status checkJob(const JobFile& job, EventSink& events) {
  Status status = Status::ok;
  if (job.climateZone.empty()) {
    events.report(Event::jobNamesNoClimateZone);
    status = Status::failed;
  }

  if (!job.hasInput) {
    events.report(Event::jobWithoutInput);
    status = Status::failed;
  } else {
    if (job.zonePath.empty()) {
      events.report(Event::jobNamesNoZoneFile);
      status = Status::failed;
    }
    if (job.callCore && job.corePath.empty()) {
      events.report(Event::coreNotNamed);
      status = Status::failed;
    }
    if (job.settingsPath.empty()) {
      events.report(Event::jobNamesNoSettings);
      status = Status::failed;
    }
  }

  if (!job.hasResults) {
    events.report(Event::jobWithoutResults);
    status = Status::failed;
  } else {
    bool rotatedMissing =
        std::ranges::any_of(job.rotatedSuffixes, [](const std::string& suffix) { return suffix.empty(); });
    if (job.logPath.empty()) {
      events.report(Event::jobNamesNoLog);
      status = Status::failed;
    }
    if ((job.rotateBuilding && rotatedMissing) || job.singleSuffix.empty()) {
      events.report(Event::variantSuffixEmpty);
      status = Status::failed;
    }
  }
  return status;
}

Status readJobFile(RunContext& run, const std::string& path) {
  RunJob& state = run.job;
  EventSink& events = run.events;
  CXmlDoc document;
  const std::optional<Element> opened = openModelFile(document, path, jobFileKind, run.files, events);
  if (!opened) return Status::failed;
  static_cast<JobFile&>(state) = jobOf(*opened);
  state.jobPath = path;
  const JobFile& job = state;
  const Status checked = checkJob(job, events);

  // The settings are read (and their faults reported) even when the job
  // file failed; the model only when nothing failed before it. A read that
  // took only the settings is failed, and so is one without settings.
  ModelRead read =
      readModel({}, job, events, checked == Status::failed ? ModelReach::settingsOnly : ModelReach::whole);
  if (read.settings) {
    state.settingsDocument = std::move(read.settings->document);
    state.settings = std::move(read.settings->settings);
  }
  run.files.inputs().merge(read.inputFiles);
  run.model = std::move(read.model);
  return checked | read.status;
}

}  // namespace qorbb
