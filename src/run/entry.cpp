// The exported entry: one call is one run of fixed phases, ended in every
// case by writing the event log.
#include "run/entry.h"

#include <qorbb/qorbb.h>

#include <mutex>
#include <new>

#include "run/events.h"
#include "run/output_guard.h"
#include "run/phases.h"
#include "run/run_state.h"
#include "xml/library_scope.h"

namespace qorbb {

namespace {

// All state of a run is module-wide: calls from several host threads take
// their turns, each one whole.
std::mutex& runLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

int runJob(const char* jobPath) {
  std::lock_guard<std::mutex> turn(runLock());
  // libxml2 reports nothing to the host and saves as the run needs; the
  // host's handlers and settings are back when the call returns.
  XmlLibraryScope xmlScope;
  // Every run starts from a fresh state and an empty log, so two runs of one
  // job in one process give the same result, log and files.
  int status = QORBB_OK;
  try {
    resetRun();
    std::string path = jobPath ? jobPath : "";
    if (readJobFile(path)) {
      status = QORBB_FAILED;
    } else if (writeBaselineModel()) {
      status = QORBB_FAILED;
    } else if (runState().callCore) {
      // A host may refuse every core library: the run goes on without one.
      if (coresRefused()) {
        reportEvent(Event::coreRefused, {runState().corePath});
      } else if (runSimulationCore() || averageResults()) {
        status = QORBB_FAILED;
      }
    }
  } catch (const std::bad_alloc&) {
    status = QORBB_FAILED;
    try {
      reportEvent(Event::outOfMemory);
    } catch (...) {
    }
  } catch (...) {
    // A run that stopped half-way is a failed run.
    status = QORBB_FAILED;
    try {
      reportEvent(Event::exceptionInPhase);
    } catch (...) {
    }
  }
  bool logFailed = true;
  try {
    // A log path that names one of the run's input files is refused like an
    // unwritable one: the proposed model is never overwritten.
    const RunState& state = runState();
    // A confined run writes no log outside the job file's folder.
    logFailed = isInputFile(state.inputFiles, state.logPath) ||
                (outputsConfined() && !liesInJobFolder(state.jobPath, state.logPath)) || writeLogFile(state.logPath);
  } catch (...) {
  }
  // The model is not needed once the log is written; hand the memory back.
  try {
    resetRun();
  } catch (...) {
  }
  return logFailed ? QORBB_NO_LOG : status;
}

}  // namespace qorbb
