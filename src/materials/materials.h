// Material files: materials and layered constructions of the proposed
// building, the sizing of baseline insulation, the baseline window
// constructions, and the writing of the baseline material files.
#pragma once

#include <string>
#include <vector>

#include "materials/material_file.h"
#include "rules/settings.h"
#include "rules/vocabulary.h"
#include "run/settings_file.h"
#include "xml/document.h"

namespace qorbb {

struct RunState;

// Finds or reads the material file at path into the material list of the
// run state (each distinct path text is parsed once per run). Returns true on
// failure; index is -1 when nothing was read.
bool readMaterialFile(RunState& state, const std::string& path, int& index);

// Insulation thickness of an unheated slab-on-grade for the occupancy, from
// the climate table's F-factor and the F-factor table of the settings.
double slabInsulationThickness(const Settings& settings, const ClimateTable& table, const MUTData& mut,
                               const std::string& occupancy);
// Thickness of the baseline insulation layer that makes the template meet
// the climate table's U-factor for the occupancy, with the surface
// resistances of the settings; 0 when none is needed.
double insulationThickness(const Settings& settings, const ClimateTable& table, Element wallTemplate,
                           const MUTData& mut, const std::string& occupancy);

// Appends the baseline copies of a window construction, one per occupancy
// and class it is used in, from the climate table's rows (rowOf gives the row
// of a class for a group) and named with the extensions of the settings.
// True when any copy could not be made.
bool buildBaselineWindowParts(const Settings& settings, const ClimateTable& table, const FenestrationRows& rowOf,
                              MUTData& mut, const PartEntry& entry);

// Adds template materials, sized opaque templates and baseline window copies
// to every material document. True on failure.
bool applyBaselineConstructions();

// Removes from every material document the constructions nothing refers to
// and the materials no construction uses.
void pruneMaterialFiles(std::vector<MUTData>& materialFiles);
// Saves every material document under its name with the single suffix.
bool saveMaterialFiles();

}  // namespace qorbb
