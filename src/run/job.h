// The job file as written: paths, switches, the climate zone and the variant
// suffixes of a run. Reading it reports nothing; the run's reading phase
// turns what is missing into events.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "events/event_sink.h"
#include "events/status.h"
#include "run/output_guard.h"
#include "settings/settings_file.h"
#include "zones/zones.h"

namespace qorbb {

struct JobFile {
  bool read = false;  // the file exists and is well-formed XML
  bool rotateBuilding = false;
  bool callCore = false;
  std::string climateZone;
  bool hasInput = false;  // an "input" element; the four paths below are read from it
  std::string zonePath, corePath, settingsPath;
  bool hasResults = false;  // a "results" element; the log path and suffixes are read from it
  std::string logPath;
  std::string singleSuffix;
  std::array<std::string, 4> rotatedSuffixes;  // ext000, ext090, ext180, ext270

  // The suffix of the variant that holds the baseline as proposed, unturned.
  const std::string& baselineSuffix() const { return rotateBuilding ? rotatedSuffixes[0] : singleSuffix; }
  // The suffixes of the variants a run writes: the four rotated ones, in
  // their order, or the single one.
  std::vector<std::string> variantSuffixes() const {
    if (rotateBuilding) return {rotatedSuffixes.begin(), rotatedSuffixes.end()};
    return {singleSuffix};
  }
};

// Reads the job file at path; a file that cannot be read gives read false
// and every field empty.
[[nodiscard]] JobFile readJob(const std::string& path);

// Reports what the job file lacks: failed when the run cannot go on. (Its
// version is checked as the run opens it.)
[[nodiscard]] Status checkJob(const JobFile& job, EventSink& events);

// A proposed model as read for a job, and the files read on the way.
struct ModelRead {
  std::optional<SettingsFile> settings;  // none when the settings cannot be read
  Model model;
  InputFiles inputFiles;
  // Failed also when only the settings were asked for.
  Status status = Status::failed;
};

// How much of the model a reading takes.
enum class ModelReach { settingsOnly, whole };

// Reads the settings file the job names and, when asked for the whole model
// and the settings could be read, the zone file with every geometry and
// material file it reaches; then works out the baseline fenestration. Paths
// are taken from baseFolder (empty: the working folder), the paths inside
// the files included; the events of the reading go to events. Nothing else
// is read or changed: two readings at once are independent.
[[nodiscard]] ModelRead readModel(const std::filesystem::path& baseFolder, const JobFile& job, EventSink& events,
                                  ModelReach reach = ModelReach::whole);

}  // namespace qorbb
