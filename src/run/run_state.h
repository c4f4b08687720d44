// All data of one run: the paths and switches of the job file, the parsed
// documents, the building's area sums, the variants and the files handed on
// to the simulation core and the averaging.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/geometry.h"
#include "materials/materials.h"
#include "run/platform.h"
#include "xml/document.h"
#include "zones/zones.h"

namespace qorbb {

struct RunState {
  std::string logPath;
  std::string corePath;
  std::string settingsPath;
  CXmlDoc settings;
  double wallIntRes = 0, wallExtRes = 0, roofIntRes = 0, roofExtRes = 0, floorIntRes = 0, floorExtRes = 0;
  std::string roofSolarAbsorptance;
  std::string singleSuffix;
  std::array<std::string, 4> rotatedSuffixes;
  std::string climateZone;
  ZUTData zones;
  std::vector<VUTData> geometries;
  std::vector<MUTData> materialFiles;
  bool rotateBuilding = false;
  bool callCore = false;
  AreaSummary areas;
  std::vector<std::string> variantSuffixes;
  std::vector<std::string> dataFiles;
  std::vector<std::string> resultFiles;
  std::string averagedResultPath;

  // Part-name extensions of the settings file, read on first use.
  std::map<std::string, std::string, std::less<>> extensions;
  bool extensionsLoaded = false;
  // Position in the material list of every material path read.
  std::unordered_map<std::string, int> materialIndexByPath;
  // Every file the run has read; no output may be saved over one of them.
  std::set<platform::FileId> inputFiles;
};

// The run state of the module. Every run starts from a fresh one.
RunState& runState();
// Replaces the run state and the event log by fresh ones.
void resetRun();

}  // namespace qorbb
