// Building geometry: the geometry files, the baseline class of every part
// with the building's area sums, the limits on fenestration area, and the
// writing of one geometry file per variant.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "rules/vocabulary.h"
#include "xml/document.h"

namespace qorbb {

class MUTData;

using SectorArray = std::array<double, sectorCount>;

inline constexpr double noArea = 0.000001;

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

  static SectorArray filled(double v) {
    SectorArray a;
    a.fill(v);
    return a;
  }
};

// Building-wide area sums of the parts read.
struct AreaSummary {
  SectorArray wallAreaBySector{};
  double wallArea = 0;
  SectorArray windowAreaBySector{};
  double windowArea = 0;
  double roofArea = 0;
  double skylightArea = 0;
  double topLevel = -1e10;
  double skylightRoofRatio = 1.0;
};

enum class Tilt { upward, vertical, downward };

struct SectorSplit {
  double azimuth = 0;
  int first = 0;
  int second = 1;
  double firstWeight = 1;
  double secondWeight = 0;
};

Tilt tiltClass(Element part);
// Baseline class of a part from its construction's element name, its
// orientation, tilt and "ashraetype"; 0 when it cannot be classified.
AshraeType classifyPart(Element part, Element construction);
// The pure rule behind classifyPart, on the texts themselves.
AshraeType classifyPart(std::string_view constructionKind, std::string_view orientation, std::string_view tilt,
                        std::string_view ashraetype);
// The two compass sectors a part's direction lies between and their weights.
// The azimuth is normalised into [0, 360). Reports 1064 and returns false
// when the orientation is not a compass name.
bool sectorSplit(Element part, SectorSplit& split);
void accountPart(Element part, Element construction, AshraeType type, double area, AreaSummary& summary,
                 SectorArray& windowArea, SectorArray& windowLowest, SectorArray& windowHighest);

// Reads the geometry file of one thermal block into the geometry list, with
// its material file. True on failure; index is set once the material file
// has been resolved.
bool readGeometryFile(const std::string& path, int& index);
bool readBuildingParts(VUTData& record);

struct AreaLimits {
  double windowFactor = 0;
  SectorArray wallFactors{};
  double skylightFactor = 0;
  double roofFactor = 0;
};

AreaLimits computeAreaLimits(const AreaSummary& summary);
// Gives every classified part its baseline name and scales its area.
// True when an area could not be rewritten.
bool adjustParts(VUTData& record, const AreaLimits& limits);
bool scaleArea(Element part, double factor);
bool scaleWallArea(Element part, const SectorArray& wallFactors);
void addSectorWalls(VUTData& record, double windowFactor);
void addSkylightRoof(VUTData& record, double skylightFactor);

// Adjusts every geometry document and saves it once per variant.
bool writeBaselineGeometry();
bool rewriteIoPaths(CXmlDoc& variant, const std::string& suffix);
void markUsedPartNames(const CXmlDoc& variant, MUTData& mut);

}  // namespace qorbb
