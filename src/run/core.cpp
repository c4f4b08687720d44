// Running the simulation core: one instance of the core library simulates
// every written zone file, one after the other.
#include "run/events.h"
#include "run/phases.h"
#include "run/platform.h"
#include "run/run_state.h"

namespace qorbb {
namespace {

using CreateFn = int (*)(void**);
using RunFn = int (*)(void*, const char*);
using DestroyFn = void (*)(void*);

template <class Fn>
Fn symbol(platform::Library library, const char* name) {
  return reinterpret_cast<Fn>(platform::findSymbol(library, name));
}

}  // namespace

bool runSimulationCore() {
  const RunState& state = runState();
  platform::Library library = platform::loadLibrary(state.corePath);
  if (!library) {
    reportEvent(Event::coreNotLoaded, {state.corePath});
    return true;
  }
  auto create = symbol<CreateFn>(library, "QOR_create");
  auto destroy = symbol<DestroyFn>(library, "QOR_destroy");
  if (!create || !destroy) {
    // Without its two lifecycle entry points the library is no core.
    platform::unloadLibrary(library);
    reportEvent(Event::coreNotLoaded, {state.corePath});
    return true;
  }

  bool failed = false;
  void* handle = nullptr;
  if (create(&handle) != 0) {
    reportEvent(Event::coreInstanceFailed, {state.corePath});
    failed = true;
  } else {
    if (auto run = symbol<RunFn>(library, "QOR_run"); !run) {
      reportEvent(Event::coreRunFailed, {state.corePath});
      failed = true;
    } else {
      for (const std::string& dataFile : state.dataFiles) {
        int result = run(handle, dataFile.c_str());
        if (result == 1) {
          reportEvent(Event::coreRunFailed, {dataFile});
          failed = true;
        } else if (result != 0) {
          reportEvent(Event::coreUnexpectedResult, {dataFile});
          failed = true;
        }
      }
    }
    destroy(handle);
  }
  platform::unloadLibrary(library);
  return failed;
}

}  // namespace qorbb
