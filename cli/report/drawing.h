// The building drawn for the report: the proposed beside the baseline
// building, and every written variant small and turned. An imported model
// is drawn from its gbXML polygons (the baseline's as the export places
// them); a model without geometry as a compass rose of the window-to-wall
// ratio by sector. The drawings are inline SVG, built here to the last
// coordinate.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "report_model.h"

namespace qorbb::report {

struct Drawing {
  std::string label;    // "proposed", "baseline", or the variant's suffix
  std::string suffix;   // the variant's suffix; empty for the proposed building
  double turn = 0;      // degrees the building is turned, clockwise seen from above
  std::size_t windows = 0;    // window and glazed-door polygons drawn (rose: the model's window parts)
  std::size_t skylights = 0;
  std::string svg;
};

struct BuildingDrawings {
  bool fromGeometry = false;  // drawn from the imported model's polygons; else the compass rose
  std::string why;            // why the polygons could not be drawn (a model without an import record)
  std::vector<Drawing> main;      // proposed, then baseline
  std::vector<Drawing> variants;  // every written variant
};

// The drawings of the report: relative paths are taken relative to folder.
BuildingDrawings drawBuilding(const std::filesystem::path& folder, const BaselineReport& report);

}  // namespace qorbb::report
