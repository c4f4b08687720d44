// All data of one run: the paths and switches of the job file, the parsed
// documents, the building's area sums, the variants and the files handed on
// to the simulation core and the averaging.
#pragma once

#include <array>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/geometry_file.h"
#include "materials/material_file.h"
#include "rules/area_limits.h"
#include "rules/settings.h"
#include "run/platform.h"
#include "xml/document.h"
#include "zones/zone_file.h"

namespace qorbb {

// The invariants, which every step may rely on and must keep:
//  - Every index points into the list it names: a geometry record's
//    materialIndex into materialFiles, every value of materialIndexByPath
//    into materialFiles (one entry per material path text parsed), and every
//    value of zones.blockIndexByName into geometries once the zone file has
//    been read without failure. After a failed read a block whose geometry
//    file failed may keep an index that names another record or none; no
//    step after reading runs then.
//  - Element handles (ClassifiedPart::element, PartEntry::element, the
//    material map of a MUTData) point into the document of the record that
//    holds them, which the record keeps alive; a PartEntry of a border
//    construction that the material file lacks has a null element.
//  - areas holds the sums over every classified part of every geometry
//    record; its skylightRoofRatio is set once the zone file has been read.
//  - settings is the value read from settingsDocument; a failed read leaves
//    both as they were at the start of the run: no document, default values.
//  - What is worked out on first use (the baseline fenestration of the
//    groups) is valid once its flag is set; it comes
//    from the settings and the areas, which no step changes after reading.
//  - inputFiles holds every file the run has parsed.
//  - variantSuffixes is filled by the output phase before anything is
//    written; dataFiles and resultFiles grow as the files are written.
struct RunState {
  std::string jobPath;
  std::string logPath;
  std::string corePath;
  std::string settingsPath;
  CXmlDoc settingsDocument;
  Settings settings;
  std::string singleSuffix;
  std::array<std::string, 4> rotatedSuffixes;
  std::string climateZone;
  ZUTData zones;
  std::vector<VUTData> geometries;
  std::vector<MUTData> materialFiles;
  bool rotateBuilding = false;
  bool callCore = false;
  AreaSummary areas;

  // Baseline vertical fenestration, once the model is read: of each group of
  // blocks of one building area type, and of the blocks without one (their
  // sums are the building's when every block is without a type).
  std::map<std::string, WindowsToRatio, std::less<>> typedGroups;
  bool fenestrationComputed = false;
  AreaSummary untypedAreas;
  double untypedWindowRatio = 0;
  double baselineSkylightShare = 0;
  // Under the stable baseline: the walls, windows and doors of the blocks
  // without a type of each conditioning category (occupancy), the roofs and
  // skylights of each building segment (the blocks of one type; "" for those
  // without one), and the baseline window-to-wall ratio of each category
  // over all its blocks, which picks the window band.
  std::map<std::string, AreaSummary, std::less<>> untypedByCategory;
  std::map<std::string, AreaSummary, std::less<>> roofSegments;
  std::map<std::string, double, std::less<>> categoryWindowRatio;
  std::vector<std::string> variantSuffixes;
  std::vector<std::string> dataFiles;
  std::vector<std::string> resultFiles;
  std::string averagedResultPath;

  // Position in the material list of every material path read.
  std::unordered_map<std::string, int> materialIndexByPath;
  // Every file the run has read; no output may be saved over one of them.
  std::set<platform::FileId> inputFiles;
};

// The run state of the module. Every run starts from a fresh one.
RunState& runState();
// Replaces the run state and the event log by fresh ones.
void resetRun();
// Replaces the run state by a fresh one that keeps what the job file and the
// settings file gave (paths, switches, suffixes, climate zone, the settings
// and the table rows read from them, the files read), and empties the event
// log: the state in which a second model is read as the first one was.
void forgetModel();

}  // namespace qorbb
