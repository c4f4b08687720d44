// The phases of a run, in the order QORBB_run calls them. Each reports its
// own events and returns true on failure.
#pragma once

#include <string>
#include <vector>

#include "xml/document.h"

namespace qorbb {

// Reading: the job file, then the settings file and the zone file with every
// geometry and material file it reaches.
bool readJobFile(const std::string& path);
// Output: baseline constructions, geometry, zone and material files.
bool writeBaselineModel();
// Simulation: the core library run on every written zone file.
bool runSimulationCore();
// Averaging: the rotated variants' result files into one.
bool averageResults();

// Time-step attributes of result records, copied and never averaged.
extern const std::vector<std::string> excludedAttributeNames;

// Walks every cursor on to its next record element in document order; true
// when every file has one.
bool advanceCursors(std::vector<Element>& cursors);

}  // namespace qorbb
