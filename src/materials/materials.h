// Material files: materials and layered constructions of the proposed
// building, the sizing of baseline insulation, the baseline window
// constructions, and the writing of the baseline material files.
#pragma once

#include <string>
#include <vector>

#include <unordered_map>

#include "events/event_sink.h"
#include "events/status.h"
#include "materials/material_file.h"
#include "rules/settings.h"
#include "rules/vocabulary.h"
#include "settings/settings_file.h"
#include "xml/document.h"
#include "xml/model_files.h"

namespace qorbb {

// The position in the material list of every material path read.
using MaterialIndex = std::unordered_map<std::string, int>;

// Finds or reads the material file at path into the material list (each
// distinct path text is parsed once per model). Index is -1 when nothing
// was read.
[[nodiscard]] Status readMaterialFile(std::vector<MUTData>& list, MaterialIndex& byPath, const std::string& path,
                                      int& index, ModelFiles& files, EventSink& events);

// Insulation thickness of an unheated slab-on-grade for the occupancy, from
// the climate table's F-factor and the F-factor table of the settings.
double slabInsulationThickness(const Settings& settings, const ClimateTable& table, const MUTData& mut,
                               const std::string& occupancy, EventSink& events);
// Thickness of the baseline insulation layer that makes the template meet
// the climate table's U-factor for the occupancy, with the surface
// resistances of the settings; 0 when none is needed.
double insulationThickness(const Settings& settings, const ClimateTable& table, Element wallTemplate,
                           const MUTData& mut, const std::string& occupancy, EventSink& events);

// Appends the baseline copies of a window construction, one per occupancy
// and class it is used in, from the climate table's rows (rowOf gives the row
// of a class for a group) and named with the extensions of the settings.
// Failed when any copy could not be made.
[[nodiscard]] Status buildBaselineWindowParts(const Settings& settings, const ClimateTable& table,
                                              const FenestrationRows& rowOf, MUTData& mut, const PartEntry& entry,
                                              EventSink& events);

// Adds template materials (those of the settings document), sized opaque
// templates and baseline window copies to every material document, with the
// baseline copies of the window template where templateWindows (one entry
// per material file, or none) gives it a use.
[[nodiscard]] Status applyBaselineConstructions(std::vector<MUTData>& materialFiles, const Settings& settings,
                                                const CXmlDoc& settingsDocument, const ClimateTable& table,
                                                const FenestrationRows& rowOf,
                                                const std::vector<PartEntry>& templateWindows, EventSink& events);

// Removes from every material document the constructions nothing refers to
// and the materials no construction uses.
void pruneMaterialFiles(std::vector<MUTData>& materialFiles);
// Saves every material document under its name with the single suffix.
[[nodiscard]] Status saveMaterialFiles(const std::vector<MUTData>& materialFiles, const std::string& singleSuffix,
                                       ModelFiles& files, EventSink& events);

}  // namespace qorbb
