// The zone model: the thermal blocks and the borders between them. Reading
// the zone file drives the reading of the whole proposed model.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "events/event_sink.h"
#include "events/status.h"
#include "geometry/geometry.h"
#include "rules/settings.h"
#include "rules/vocabulary.h"
#include "xml/document.h"
#include "xml/model_files.h"
#include "zones/zone_file.h"

namespace qorbb {

// A proposed model as read: the zone file, the geometry and material files
// it reaches with the building's area sums, and the baseline fenestration
// worked out from them once the reading has succeeded.
struct Model : Geometries {
  ZUTData zones;
  BaselineFenestration fenestration;
};

// Reads the zone file, every block's geometry and material files, and marks
// the constructions of borders next to semiheated blocks; the settings give
// the building area types.
[[nodiscard]] Status readZoneFile(Model& model, const Settings& settings, const std::string& path, ModelFiles& files,
                                  EventSink& events);

// Saves one baseline zone file per variant, entering each in dataFiles and,
// with several geometry files, its result file in resultFiles.
[[nodiscard]] Status writeZoneFiles(Model& model, const Settings& settings, const FenestrationRows& rowOf,
                                    const Variants& variants, std::vector<std::string>& dataFiles,
                                    std::vector<std::string>& resultFiles, ModelFiles& files, EventSink& events);

}  // namespace qorbb
