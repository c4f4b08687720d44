// Whether the written baseline is the one the job, as it stands, would give:
// a model re-imported or edited after its run (another climate zone, edition,
// rotation or building) makes a report of files that no longer belong
// together.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "report_model.h"

namespace qorbb::report {

// The reasons, in sentences, why the written baseline does not belong to the
// job: an input of the run (job, settings, proposed zone, geometry or
// material file) changed after the oldest written file, then what the written
// files show that disagrees with the job (report.disagreements). Relative
// paths of the report are taken relative to folder. Empty when the baseline
// is current.
std::vector<std::string> staleReasons(const std::filesystem::path& folder, const BaselineReport& report);

}  // namespace qorbb::report
