#include "run/run_state.h"

#include <memory>

#include "run/events.h"

namespace qorbb {
namespace {

std::unique_ptr<RunState>& stateSlot() {
  static std::unique_ptr<RunState> state = std::make_unique<RunState>();
  return state;
}

}  // namespace

RunState& runState() { return *stateSlot(); }

void resetRun() {
  // The fresh state is built first, so that a failed allocation leaves the
  // old one in place; the old run's documents go when it is replaced.
  auto fresh = std::make_unique<RunState>();
  stateSlot() = std::move(fresh);
  eventLog().clear();
}

void forgetModel() {
  RunState& state = runState();
  auto fresh = std::make_unique<RunState>();
  fresh->logPath = state.logPath;
  fresh->corePath = state.corePath;
  fresh->settingsPath = state.settingsPath;
  fresh->settingsDocument = state.settingsDocument;
  fresh->settings = state.settings;
  fresh->singleSuffix = state.singleSuffix;
  fresh->rotatedSuffixes = state.rotatedSuffixes;
  fresh->climateZone = state.climateZone;
  fresh->rotateBuilding = state.rotateBuilding;
  fresh->callCore = state.callCore;
  fresh->inputFiles = state.inputFiles;
  stateSlot() = std::move(fresh);
  eventLog().clear();
}

}  // namespace qorbb
