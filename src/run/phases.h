// The phases of a run, in the order QORBB_run calls them. Each reports its
// own events and returns true on failure.
#pragma once

#include <string>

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

}  // namespace qorbb
