// The phases of a run, in the order QORBB_run calls them. Each takes the
// run's context, reports its own events into it and returns how it ended.
#pragma once

#include <string>

#include "events/status.h"
#include "run/run_context.h"

namespace qorbb {

// Reading: the job file, then the settings file and the zone file with every
// geometry and material file it reaches.
[[nodiscard]] Status readJobFile(RunContext& run, const std::string& path);
// Output: baseline constructions, geometry, zone and material files.
[[nodiscard]] Status writeBaselineModel(RunContext& run);
// Simulation: the core library run on every written zone file.
[[nodiscard]] Status runSimulationCore(RunContext& run);
// Averaging: the rotated variants' result files into one.
[[nodiscard]] Status averageResults(RunContext& run);

}  // namespace qorbb
