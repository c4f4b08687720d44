// A run context for the unit tests of the readers and writers: each test
// holds its own, and the helpers call the library's steps on it as the run's
// phases do.
#pragma once

#include <string>
#include <vector>

#include "events/status.h"
#include "run/run_context.h"

namespace qorbb::test {

class TestRun : public RunContext {
 public:
  // The settings file at job.settingsPath into job; failed (after event
  // 1008) when it cannot be read.
  Status readSettings();
  Status readZoneFile(const std::string& path);
  Status readGeometryFile(const std::string& path, int& index);
  Status readMaterialFile(const std::string& path, int& index);

  // The baseline fenestration of the model read so far, worked out (with its
  // events) the first time a step needs it, and the table rows it selects.
  const BaselineFenestration& fenestration();
  FenestrationRows rows();

  // The steps of the output phase, with the variants outputs.variants names
  // and the single suffix of job.
  Status applyBaselineConstructions();
  Status writeBaselineGeometry();
  Status writeZoneFiles();
  Status saveMaterialFiles();

  const std::vector<LogEvent>& log() const { return events.events(); }
  // A fresh context, as the next run starts from.
  void reset() { *this = TestRun(); }

 private:
  bool fenestrationKnown_ = false;
};

}  // namespace qorbb::test
