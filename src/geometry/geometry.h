// Building geometry: the geometry files, the baseline class of every part
// with the building's area sums, the limits on fenestration area, and the
// writing of one geometry file per variant.
#pragma once

#include <string>
#include <vector>

#include "rules/area_limits.h"
#include "rules/classification.h"
#include "rules/fenestration.h"
#include "rules/sectors.h"
#include "rules/vocabulary.h"
#include "xml/document.h"

namespace qorbb {

struct ClassifiedPart {
  Element element = nullptr;
  AshraeType ashraeType = 0;
};

// One parsed geometry file (one thermal block).
class VUTData : public CXmlDoc {
 public:
  int materialIndex = -1;
  std::string occupancy;
  std::vector<ClassifiedPart> classifiedParts;
  SectorArray windowAreaBySector{};
  SectorArray windowLowestBySector = filled(1e10);
  SectorArray windowHighestBySector = filled(-1e10);
  // Skylight area of this file alone (types 12 to 14, as read).
  double skylightArea = 0;
  // Vertical walls (type 2) and fenestration (types 8 to 11) of this file
  // alone: by sector, and in total (also the parts without a sector).
  SectorAreas ownSectorAreas;
  double ownWallArea = 0, ownWindowArea = 0;
  // The building area type of the block as the settings name it, and the
  // group whose windows share one baseline window-to-wall ratio: the type,
  // or empty for blocks without a type or of "All others".
  std::string buildingAreaType;
  std::string fenestrationGroup;

  static SectorArray filled(double v) {
    SectorArray a;
    a.fill(v);
    return a;
  }
};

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
void accountPart(Element part, Element construction, AshraeType type, double area, AreaSummary& summary,
                 SectorArray& windowArea, SectorArray& windowLowest, SectorArray& windowHighest);

// Reads the geometry file of one thermal block into the geometry list, with
// its material file. True on failure; index is set once the material file
// has been resolved.
bool readGeometryFile(const std::string& path, int& index);

// The baseline vertical fenestration of every group of blocks and the
// baseline skylight share, into the run state, once the model is read.
void computeBaselineFenestration();

// Gives every classified part of the document its baseline name and the
// area the limits leave it, and adds the walls and the roof that take up
// what the fenestration loses. The summary is that of the blocks without a
// building area type; a block of a type has its group's vertical
// fenestration instead. True when an area could not be rewritten.
bool applyAreaLimits(VUTData& record, const AreaSummary& summary, const AreaLimits& limits,
                     const WindowsToRatio* group = nullptr);

// Adjusts every geometry document and saves it once per variant.
bool writeBaselineGeometry();

}  // namespace qorbb
