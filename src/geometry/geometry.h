// Building geometry: the geometry files, the baseline class of every part
// with the building's area sums, the limits on fenestration area, and the
// writing of one geometry file per variant.
#pragma once

#include <string>
#include <vector>

#include "geometry/geometry_file.h"
#include "rules/area_limits.h"
#include "rules/classification.h"
#include "rules/fenestration.h"
#include "rules/sectors.h"
#include "rules/settings.h"
#include "rules/vocabulary.h"
#include "run/settings_file.h"
#include "xml/document.h"

namespace qorbb {

Tilt tiltClass(Element part);
// Baseline class of a part from its construction's element name, its
// orientation, tilt and "ashraetype"; 0 when it cannot be classified.
AshraeType classifyPart(Element part, Element construction);
// The two compass sectors a part's direction lies between and their weights.
// The azimuth is normalised into [0, 360). Reports 1064 and returns false
// when the orientation is not a compass name.
bool sectorSplit(Element part, SectorSplit& split);
// The same without an event.
bool sectorSplitSilently(Element part, SectorSplit& split);
// Adds a part's area to the building's sums and, by sector, to own: the
// walls and windows of its own document.
void accountPart(Element part, Element construction, AshraeType type, double area, AreaSummary& summary,
                 SectorAreas& own, SectorArray& windowLowest, SectorArray& windowHighest);

struct RunState;

// Reads the geometry file of one thermal block into the geometry list of the
// run state, with its material file, and adds its parts to the state's area
// sums. True on failure; index is set once the material file has been
// resolved.
bool readGeometryFile(RunState& state, const std::string& path, int& index);

// The baseline vertical fenestration of every group of blocks and the
// baseline skylight share, into the run state, once the model is read.
void computeBaselineFenestration(RunState& state);

// The sums whose limits apply to the block: those of the blocks without a
// building area type; under the stable baseline those of the blocks without
// one of its conditioning category, with the roofs and skylights of its
// segment.
AreaSummary blockAreaSummary(const RunState& state, const VUTData& record);

// Gives every classified part of the document its baseline name and the
// area the limits leave it, and adds the walls and the roof that take up
// what the fenestration loses. The summary is that of the blocks without a
// building area type; a block of a type has its group's vertical
// fenestration instead. The settings give the part-name extensions and the
// templates, rowOf the climate table row of each fenestration class. True
// when an area could not be rewritten.
bool applyAreaLimits(const Settings& settings, const FenestrationRows& rowOf, VUTData& record,
                     const AreaSummary& summary, const AreaLimits& limits, const WindowsToRatio* group = nullptr);

// Adjusts every geometry document and saves it once per variant.
bool writeBaselineGeometry();

}  // namespace qorbb
