// The one symbol the shared library exports.
#include <qorbb/qorbb.h>

#include "run/entry.h"

extern "C" QORBB_API int QORBB_run(const char* jobPath) { return qorbb::runJob(jobPath); }
