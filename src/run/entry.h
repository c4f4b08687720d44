#pragma once

namespace qorbb {

// One whole run of the job file at jobPath; the result of QORBB_run.
int runJob(const char* jobPath);

}  // namespace qorbb
