// Building geometry: the geometry files, the baseline class of every part
// with the building's area sums, the limits on fenestration area, and the
// writing of one geometry file per variant.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "events/event_sink.h"
#include "events/status.h"
#include "geometry/geometry_file.h"
#include "materials/materials.h"
#include "rules/area_limits.h"
#include "rules/classification.h"
#include "rules/fenestration.h"
#include "rules/sectors.h"
#include "rules/settings.h"
#include "rules/vocabulary.h"
#include "settings/settings_file.h"
#include "xml/document.h"
#include "xml/model_files.h"

namespace qorbb {

Tilt tiltClass(Element part);
// Baseline class of a part from its construction's element name, its
// orientation, tilt and "ashraetype"; 0 when it cannot be classified.
AshraeType classifyPart(Element part, Element construction);
// The two compass sectors a part's direction lies between and their weights.
// The azimuth is normalised into [0, 360). Reports 1064 and returns false
// when the orientation is not a compass name.
[[nodiscard]] bool sectorSplit(Element part, SectorSplit& split, EventSink& events);
// The same without an event.
[[nodiscard]] bool sectorSplitSilently(Element part, SectorSplit& split);
// Adds a part's area to the building's sums and, by sector, to own: the
// walls and windows of its own document.
void accountPart(Element part, Element construction, AshraeType type, double area, AreaSummary& summary,
                 SectorAreas& own, SectorArray& windowLowest, SectorArray& windowHighest, EventSink& events);

// The geometry files of a model, each with the material file it names, and
// the building's area sums over all of them.
struct Geometries {
  std::vector<VUTData> geometries;
  std::vector<MUTData> materialFiles;
  MaterialIndex materialIndexByPath;
  AreaSummary areas;
};

// Reads the geometry file of one thermal block into the geometries, with its
// material file, and adds its parts to the area sums; the settings give the
// building area types. Index is set once the material file has been
// resolved.
[[nodiscard]] Status readGeometryFile(Geometries& model, const Settings& settings, const std::string& path, int& index,
                                      ModelFiles& files, EventSink& events);

// The baseline vertical fenestration of a model, worked out once it is read:
// of each group of blocks of one building area type, and of the blocks
// without one (their sums are the building's when every block is without a
// type), with the baseline skylight share of the gross roof.
struct BaselineFenestration {
  std::map<std::string, WindowsToRatio, std::less<>> typedGroups;
  AreaSummary untypedAreas;
  double untypedWindowRatio = 0;
  double skylightShare = 0;
  // The proposed skylight-to-roof ratio, which picks a skylight's own row.
  double skylightRoofRatio = 0;
  // Under the stable baseline: the walls, windows and doors of the blocks
  // without a type of each conditioning category (occupancy), the roofs and
  // skylights of each building segment (the blocks of one type; "" for those
  // without one), and the baseline window-to-wall ratio of each category
  // over all its blocks, which picks the window band.
  bool stableBaseline = false;
  std::map<std::string, AreaSummary, std::less<>> untypedByCategory;
  std::map<std::string, AreaSummary, std::less<>> roofSegments;
  std::map<std::string, double, std::less<>> categoryWindowRatio;
};

BaselineFenestration computeBaselineFenestration(const Geometries& model, const Settings& settings,
                                                 EventSink& events);

// The sums whose limits apply to the block: those of the blocks without a
// building area type; under the stable baseline those of the blocks without
// one of its conditioning category, with the roofs and skylights of its
// segment.
AreaSummary blockAreaSummary(const Settings& settings, const BaselineFenestration& fenestration,
                             const AreaSummary& areas, const VUTData& record);

// The climate table row of a class for a block of a fenestration group and
// occupancy, as the adapters that name the baseline fenestration take it:
// the class's own row where the table has one (or has no banded rows); else
// the banded row of any vertical glazing that the group's baseline
// window-to-wall ratio selects (under the stable baseline: that of the
// occupancy's conditioning category over the whole building), or of any
// skylight by the baseline skylight share of the gross roof.
FenestrationRows fenestrationRows(const ClimateTable& table, const BaselineFenestration& fenestration);

// The uses of the settings' window template (its element in the settings
// document) that the blocks of a type without windows give it, one entry
// per material file: the template's class, the blocks' occupancies and
// groups; an entry without element where no block of the file needs it.
std::vector<PartEntry> windowTemplateUses(const Geometries& model, const BaselineFenestration& fenestration,
                                          const Settings& settings, Element windowTemplate);


// Gives every classified part of the document its baseline name and the
// area the limits leave it, and adds the walls and the roof that take up
// what the fenestration loses. The summary is that of the blocks without a
// building area type; a block of a type has its group's vertical
// fenestration instead. The settings give the part-name extensions and the
// templates, rowOf the climate table row of each fenestration class. Failed
// when an area could not be rewritten or a class has no template.
[[nodiscard]] Status applyAreaLimits(const Settings& settings, const FenestrationRows& rowOf, VUTData& record,
                                     const AreaSummary& summary, const AreaLimits& limits, EventSink& events,
                                     const WindowsToRatio* group = nullptr);

// The variants a run writes: their suffixes, in order, and the single
// suffix of the material files; the files written that the simulation core
// and the averaging take.
struct Variants {
  std::vector<std::string> suffixes;
  std::string singleSuffix;
};

// Adjusts every geometry document and saves it once per variant; with a
// single geometry file, its variants' result files are entered in
// resultFiles.
[[nodiscard]] Status writeBaselineGeometry(Geometries& model, const Settings& settings, const FenestrationRows& rowOf,
                                           const BaselineFenestration& fenestration, const Variants& variants,
                                           std::vector<std::string>& resultFiles, ModelFiles& files,
                                           EventSink& events);

}  // namespace qorbb
