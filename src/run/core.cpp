// Running the simulation core: one instance of the core library simulates
// every written zone file, one after the other.
#include "run/phases.h"
#include "run/platform.h"

namespace qorbb {
namespace {

using CreateFn = int (*)(void**);
using RunFn = int (*)(void*, const char*);
using DestroyFn = void (*)(void*);

template <class Fn>
Fn symbol(const platform::Library& library, const char* name) {
  return reinterpret_cast<Fn>(library.symbol(name));
}

// One instance of the core, destroyed by its owner before the library is
// unloaded.
class CoreInstance {
 public:
  CoreInstance(void* handle, DestroyFn destroy) noexcept : handle_(handle), destroy_(destroy) {}
  CoreInstance(const CoreInstance&) = delete;
  CoreInstance& operator=(const CoreInstance&) = delete;
  ~CoreInstance() { destroy_(handle_); }

  void* handle() const noexcept { return handle_; }

 private:
  void* handle_;
  DestroyFn destroy_;
};

}  // namespace

Status runSimulationCore(RunContext& run) {
  const RunJob& state = run.job;
  EventSink& events = run.events;
  platform::Library library(state.corePath);
  if (!library) {
    events.report(Event::coreNotLoaded, {state.corePath});
    return Status::failed;
  }
  auto create = symbol<CreateFn>(library, "QOR_create");
  auto destroy = symbol<DestroyFn>(library, "QOR_destroy");
  if (!create || !destroy) {
    // Without its two lifecycle entry points the library is no core; it
    // was loaded all the same, and its initialisers have run.
    events.report(Event::coreWithoutEntryPoint, {state.corePath, !create ? "QOR_create" : "QOR_destroy"});
    return Status::failed;
  }

  void* handle = nullptr;
  if (create(&handle) != 0) {
    events.report(Event::coreInstanceFailed, {state.corePath});
    return Status::failed;
  }
  const CoreInstance instance(handle, destroy);
  auto runCore = symbol<RunFn>(library, "QOR_run");
  if (!runCore) {
    events.report(Event::coreRunFailed, {state.corePath});
    return Status::failed;
  }
  Status status = Status::ok;
  for (const std::string& dataFile : run.outputs.dataFiles) {
    int result = runCore(instance.handle(), dataFile.c_str());
    if (result == 1) {
      events.report(Event::coreRunFailed, {dataFile});
      status = Status::failed;
    } else if (result != 0) {
      events.report(Event::coreUnexpectedResult, {dataFile});
      status = Status::failed;
    }
  }
  return status;
}

}  // namespace qorbb
