// All data of one run, held by the one call that runs it: what the job file
// and the settings file gave, the proposed model as read, the outputs
// written, the files read and the events reported. Each part is a plain
// value, so that starting a part over is an assignment.
#pragma once

#include <string>
#include <vector>

#include "events/event_sink.h"
#include "geometry/geometry.h"
#include "rules/settings.h"
#include "run/job.h"
#include "run/output_guard.h"
#include "xml/document.h"
#include "zones/zones.h"

namespace qorbb {

// The job file as read (its paths, switches and suffixes), the path it was
// read from, and the settings it names.
struct RunJob : JobFile {
  std::string jobPath;
  // The settings as read; a failed read leaves no document and default
  // values.
  CXmlDoc settingsDocument;
  Settings settings;
};

// What the output phase fixes and writes: the variants, the zone files
// handed to the simulation core, the result files to average and the
// averaged result file.
struct RunOutputs {
  Variants variants;
  std::vector<std::string> dataFiles;
  std::vector<std::string> resultFiles;
  std::string averagedResultPath;
};

// The invariants, which every step may rely on and must keep:
//  - Every index of model points into the list it names (see Model); after
//    a failed read no step after reading runs.
//  - model.fenestration is worked out once the model has been read without
//    failure, from the settings and the areas, which no step changes after
//    reading.
//  - files holds every file the run has read.
//  - outputs.variants is fixed by the output phase before anything is
//    written; dataFiles and resultFiles grow as the files are written.
struct RunContext {
  RunJob job;
  Model model;
  RunOutputs outputs;
  GuardedFiles files;
  EventSink events;
};

}  // namespace qorbb
