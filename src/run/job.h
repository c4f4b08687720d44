// The job file as written: paths, switches, the climate zone and the variant
// suffixes of a run. Reading it reports nothing; the run's reading phase
// turns what is missing into events.
#pragma once

#include <array>
#include <string>

namespace qorbb {

struct JobFile {
  bool read = false;  // the file exists and is well-formed XML
  std::string version;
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
};

// Reads the job file at path; a file that cannot be read gives read false
// and every field empty.
JobFile readJob(const std::string& path);

}  // namespace qorbb
