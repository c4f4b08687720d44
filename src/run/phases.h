// The phases of a run, in the order QORBB_run calls them. Each takes the
// run's context, reports its own events into it and returns true on
// failure.
#pragma once

#include <string>

#include "run/run_context.h"

namespace qorbb {

// Reading: the job file, then the settings file and the zone file with every
// geometry and material file it reaches.
[[nodiscard]] bool readJobFile(RunContext& run, const std::string& path);
// Output: baseline constructions, geometry, zone and material files.
[[nodiscard]] bool writeBaselineModel(RunContext& run);
// Simulation: the core library run on every written zone file.
[[nodiscard]] bool runSimulationCore(RunContext& run);
// Averaging: the rotated variants' result files into one.
[[nodiscard]] bool averageResults(RunContext& run);

}  // namespace qorbb
