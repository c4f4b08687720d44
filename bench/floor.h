// The floor of a run: only the XML work that no baseline run can avoid, with
// the library settings a run uses. It parses every input file of the model,
// then writes an unchanged deep copy of every geometry and zone document once
// per variant and every material document once, under the names a run
// writes. A run is measured against it.
#pragma once

#include <string>
#include <vector>

namespace qorbb::bench {

// Works on the job file at jobPath, with paths relative to the working
// folder as a run reads them. False on a parse or save failure (the cause is
// put in error). The written paths are appended to written when given.
bool runFloor(const std::string& jobPath, std::string& error, std::vector<std::string>* written = nullptr);

}  // namespace qorbb::bench
