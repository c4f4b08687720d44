// One parsed geometry file (one thermal block) and what reading it found:
// its classified parts and the areas of its own windows by sector.
#pragma once

#include <string>
#include <vector>

#include "rules/fenestration.h"
#include "rules/sectors.h"
#include "rules/vocabulary.h"
#include "xml/document.h"

namespace qorbb {

struct ClassifiedPart {
  Element element = nullptr;
  AshraeType ashraeType = 0;
  // An existing part, classed where the edition gives existing parts the
  // baseline assemblies: named, never scaled, in no area sum.
  bool existing = false;
};

// One parsed geometry file (one thermal block).
class VUTData : public CXmlDoc {
 public:
  int materialIndex = -1;
  std::string occupancy;
  std::vector<ClassifiedPart> classifiedParts;
  SectorArray windowLowestBySector = filled(1e10);
  SectorArray windowHighestBySector = filled(-1e10);
  // Skylight area of this file alone (types 12 to 14, as read).
  double skylightArea = 0;
  // Vertical walls (type 2) and fenestration (types 8 to 11) of this file
  // alone: by sector, and in total (also the parts without a sector).
  SectorAreas ownSectorAreas;
  double ownWallArea = 0, ownWindowArea = 0;
  // Opaque doors (types 6 and 7) and roofs (type 1) of this file alone.
  double ownDoorArea = 0, ownRoofArea = 0;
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

}  // namespace qorbb
