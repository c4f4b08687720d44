// The exported entry: one call is one run of fixed phases, ended in every
// case by writing the event log.
#include "run/entry.h"

#include <qorbb/qorbb.h>

#include <memory>
#include <new>

#include "run/events.h"
#include "run/output_guard.h"
#include "run/phases.h"
#include "run/run_context.h"
#include "xml/library_scope.h"

namespace qorbb {

int runJob(const char* jobPath) {
  // libxml2 reports nothing to the host and saves as the run needs; the
  // host's handlers and settings are back when the call returns. They are
  // the calling thread's own, so runs on several threads do not meet there.
  XmlLibraryScope xmlScope;
  // Every run has a context of its own, made here and gone when the call
  // returns: two runs at once, one after the other, or one inside another
  // (a simulation core calling back) share nothing.
  std::unique_ptr<RunContext> run;
  try {
    run = std::make_unique<RunContext>();
  } catch (...) {
    return QORBB_NO_LOG;
  }
  int status = QORBB_OK;
  try {
    std::string path = jobPath ? jobPath : "";
    if (readJobFile(*run, path) == Status::failed) {
      status = QORBB_FAILED;
    } else if (writeBaselineModel(*run) == Status::failed) {
      status = QORBB_FAILED;
    } else if (run->job.callCore) {
      // A host may refuse every core library: the run goes on without one.
      if (coresRefused()) {
        run->events.report(Event::coreRefused, {run->job.corePath});
      } else if (runSimulationCore(*run) == Status::failed || averageResults(*run) == Status::failed) {
        status = QORBB_FAILED;
      }
    }
  } catch (const std::bad_alloc&) {
    status = QORBB_FAILED;
    try {
      run->events.report(Event::outOfMemory);
    } catch (...) {
    }
  } catch (...) {
    // A run that stopped half-way is a failed run.
    status = QORBB_FAILED;
    try {
      run->events.report(Event::exceptionInPhase);
    } catch (...) {
    }
  }
  bool logWritten = false;
  try {
    // A log path that names one of the run's input files is refused like an
    // unwritable one: the proposed model is never overwritten.
    // A confined run writes no log outside the job file's folder.
    const std::string& logPath = run->job.logPath;
    logWritten = !isInputFile(run->files.inputs(), logPath) &&
                 !(outputsConfined() && !liesInJobFolder(run->job.jobPath, logPath)) &&
                 writeLogFile(logPath, run->events);
  } catch (...) {
  }
  return logWritten ? status : QORBB_NO_LOG;
}

}  // namespace qorbb
