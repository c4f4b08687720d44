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

RunState::RunState() { configureXmlLibrary(); }

RunState& runState() { return *stateSlot(); }

void resetRun() {
  // Release the previous run's documents before building the new state, so
  // at most one run's model is in memory.
  stateSlot().reset();
  stateSlot() = std::make_unique<RunState>();
  eventLog().clear();
}

}  // namespace qorbb
