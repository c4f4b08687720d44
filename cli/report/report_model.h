// What a baseline run did to a proposed building, read back from the files
// that the run read and wrote: area sums and ratios, an independent check of
// every baseline opaque construction, the baseline window properties and the
// events of the run's log file. The files are read with the library's own
// readers (the same numbers, classes and sectors as the run); the U- and
// F-factors of the baseline constructions are computed here again from their
// written layers, as a check of the run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import_summary.h"
#include "name_check.h"

#include "rules/sectors.h"
#include "run/events.h"
#include "run/output_guard.h"

namespace qorbb::report {

// Area sums of one building (proposed or baseline), in the model's area unit.
// Vertical walls are the steel-framed walls above grade; vertical glazing is
// every fenestration class that counts against the 40 % limit; skylights count
// against the 5 % limit of the gross roof.
struct AreaSums {
  SectorArray wallBySector{};
  SectorArray glazingBySector{};
  double wall = 0;
  double glazing = 0;
  double roof = 0;
  double skylight = 0;
  // Opaque doors where they count in the gross wall (the stable baseline),
  // as the run counts them: in the building's gross wall, not by sector.
  double door = 0;

  double grossWall() const { return wall + glazing + door; }
  double grossRoof() const { return roof + skylight; }
};

// Glazing share of the gross wall of a sector; empty when the sector has no
// gross wall area.
std::optional<double> windowWallRatio(const AreaSums& areas, int sector);
std::optional<double> windowWallRatio(const AreaSums& areas);
std::optional<double> skylightRoofRatio(const AreaSums& areas);

// One baseline opaque construction: a settings template sized for one
// occupancy. For an unheated slab the requirement is an F-factor and the check
// turns the insulation's R-value back into an F-factor through table A6.3; for
// every other class the check is the U-factor of the layers, their
// conductivities and the class's surface resistances.
struct OpaqueCheck {
  std::string materialFile;   // the baseline material file that holds it
  std::string name;           // class name + occupancy extension
  std::string className;      // settings template and table row
  std::string occupancy;
  bool fFactor = false;       // true for the unheated slab
  std::string tableText;      // the requirement as the climate table writes it
  std::optional<double> computed;  // U (or F) the construction gives
  std::optional<double> insulationThickness;  // empty when the layer was removed
  std::vector<std::string> unknownMaterials;  // layers without usable conductivity
  bool matches = false;       // computed equals the table at four significant digits
};

// The letter the tables put before the requirement: F for the unheated slab,
// C for the below-grade wall (surface to surface, no air films), else U.
char requirementLetter(const OpaqueCheck& check);

// One baseline window, door or skylight construction beside the proposed
// construction it was made from.
struct WindowCheck {
  std::string materialFile;
  std::string name;           // proposed name + row extension + occupancy extension
  std::string proposedName;
  std::string proposedDescription;  // the name the modeller knows the proposed one by; empty: none
  std::string row;            // climate table row
  std::string band;           // the row's window-to-wall or skylight-to-roof band ("30-40"); empty: none
  bool skylightBand = false;  // the band is one of skylight-to-roof
  std::string occupancy;
  std::string proposedU, baselineU, tableU;
  std::string proposedTotal, proposedDirect;   // solar transmission, percent
  std::string baselineTotal, baselineDirect;
  std::string tableShgc;      // empty: the table sets no SHGC for this row
  bool matches = false;       // the baseline carries the table's U-factor and SHGC
};

// One proposed opaque construction in one class and occupancy the building
// uses it in, beside the baseline construction that replaces it there.
struct ProposedOpaque {
  std::string materialFile;   // the proposed material file that holds it
  std::string name;
  std::string description;    // the name the modeller knows it by (gbXML Name); empty: none
  std::string className;
  std::string occupancy;
  bool fFactor = false;       // an unheated slab: the layers' R-value as an F-factor through table A6.3
  bool givenU = false;        // no layers: the construction's own u_value
  std::optional<double> proposed;  // U (or F) of the proposed construction
  std::string tableText;      // the requirement as the climate table writes it
  std::string baselineName;   // the baseline construction of the class and occupancy
  std::optional<double> baseline;  // what that one gives, from its layers
};

// One window, door or skylight part of a block: its area in the proposed
// and in the baseline building.
struct OpeningChange {
  std::string block;          // the thermal block, as the zone file names it
  std::string name;           // the proposed part's construction
  std::string description;    // the name the modeller knows the construction by; empty: none
  std::string sourceId;       // the part's id in the model it was imported from (gbXML); empty: none
  std::string baselineName;   // the baseline part's construction
  std::string kind;           // "window", "door" or "skylight"
  std::string className;      // the baseline class of the part
  std::string orientation;    // as the geometry file writes it
  double proposedArea = 0, baselineArea = 0;
  // Baseline over proposed area; empty for a proposed part without area.
  std::optional<double> factor() const;
};

// One figure in which a variant differs from the first variant.
struct VariantDifference {
  std::string figure;  // what differs: "glazing south", "part 3 of block 1 area" ...
  std::string first;   // its value in the first variant
  std::string found;   // its value in this one
};

// One written variant compared with the first one: the same blocks, material
// files, building parts and area sums, turned by its building rotation.
struct VariantCheck {
  std::string suffix;
  std::string rotation;        // the building "rotate" of its first block
  std::string unreadable;      // why its files could not be read; empty when they could
  std::vector<VariantDifference> differences;  // the first ones, at most maxVariantDifferences
  size_t differenceCount = 0;  // all of them

  bool same() const { return unreadable.empty() && differenceCount == 0; }
};

inline constexpr size_t maxVariantDifferences = 20;

// The baseline window-to-wall ratio of the blocks of one building area type.
struct AreaTypeLimit {
  std::string name;
  double ratio = 0;        // the table's ratio
  double proposed = 0;     // the group's proposed window-to-wall ratio
  double baseline = 0;     // what the run reached
};

struct BaselineReport {
  std::string jobPath;
  std::string edition;        // as the settings name it; empty when they do not
  // Under the Appendix G stable baseline: what the baseline reads as that
  // baseline does, each with the rule it follows; empty otherwise.
  std::vector<std::string> stableBaselineRules;
  double skylightLimit = 0.05;  // share of the gross roof
  std::vector<AreaTypeLimit> areaTypes;  // the groups of typed blocks; the others are cut to 40 %
  bool untypedBlocks = true;  // some block has no building area type
  double untypedProposed = 0, untypedBaseline = 0;  // their window-to-wall ratios, proposed and as cut
  std::string climateZone;
  std::string climateTable;
  std::string variantSuffix;  // the suffix of the baseline variant that was read
  bool rotateBuilding = false;  // the four rotated variants were read (the job may ask otherwise)
  // The files read, as the job and the model name them (relative to the
  // report's folder unless absolute): the run's inputs (job, settings, the
  // proposed zone, geometry and material files) and what the run wrote
  // (every variant's zone, geometry and material files, the log).
  std::vector<std::string> inputPaths;
  std::vector<std::string> writtenPaths;
  // What the written files show that disagrees with the job as it stands:
  // a set of variants other than its rotation switch asks for, or baseline
  // constructions that carry another climate zone's table values rather
  // than those of the job's zone. Empty when nothing does.
  std::vector<std::string> disagreements;
  // Why the written baseline is not that of the job as it stands; empty
  // when it is. Filled by staleReasons, the disagreements included.
  std::vector<std::string> staleReasons;
  // The gbXML files that `qorbb export` wrote of the written variants, beside
  // the job of a model that `qorbb import` made: their names, in variant
  // order; empty when there are none.
  std::vector<std::string> exportedFiles;
  // What `qorbb import` did, when the model folder holds its record.
  std::optional<ImportSummary> importSummary;
  // Every written variant, the first (read above) included, in suffix order.
  std::vector<VariantCheck> variants;
  AreaSums proposed;
  AreaSums baseline;
  // Skylight area over roof area (not gross roof): it picks the skylight rows.
  std::optional<double> skylightRowRatio;
  std::vector<OpaqueCheck> opaque;
  std::vector<ProposedOpaque> proposedOpaque;
  std::vector<WindowCheck> windows;
  // Every window, door and skylight part of the blocks, block by block in
  // file order.
  std::vector<OpeningChange> openings;
  // Every part and border name of every written variant's geometry and zone
  // files, looked up in the written material file it refers to.
  check::NameCheck names;
  std::string logPath;
  bool logFound = false;
  std::vector<LogEvent> events;
  // Every file read, the log included: no output of the report replaces one.
  InputFiles readFiles;
};

// Every variant is the same as the first one.
bool variantsSame(const BaselineReport& report);

// Reads the job at jobPath and everything it names, proposed and baseline,
// and compares every written variant with the first one.
// Relative paths, jobPath included, are taken relative to folder, as the run
// took them relative to its working folder: the process works in folder
// while it reads. The reading goes through the run state of the internal
// library linked into this program (not the one inside libqorbb.so), which
// it leaves fresh. On failure returns nothing and sets error to a sentence
// that names the file.
std::optional<BaselineReport> readBaselineReport(const std::filesystem::path& folder,
                                                 const std::string& jobPath, std::string& error);

// The compass name of a sector, north first, then clockwise.
const char* sectorName(int sector);

// A number of a model file: the longest leading decimal number of the text,
// 0 when there is none, whatever the process locale.
double modelNumber(std::string_view text);

// Both values rounded to four significant digits are equal.
bool sameAtFourDigits(double a, double b);

}  // namespace qorbb::report
