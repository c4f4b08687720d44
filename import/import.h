// `qorbb import`: a gbXML building in, a complete qorbb model out (job file,
// settings, zone file, one geometry file per thermal block, one material
// file). Host-side code, never in the shared library: it reads gbXML, reads
// the settings it copies through the library's settings reader and writes
// the qorbb formats as the library's documents, named by the format names.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qorbb::import {

struct ImportOptions {
  std::filesystem::path input;         // the gbXML file
  std::filesystem::path outputFolder;  // created when missing
  std::string climateZone;             // as the standard writes it: "4A", "zone 3c", "zone4"
  bool unconditionedAsSemiheated = false;  // unconditioned spaces as semiheated blocks
  bool rotate = true;
  std::filesystem::path settings;      // copied byte for byte to settings.xml
  // Building area type of every block, matched ignoring case against the
  // settings' "building_area_types" table and written as the table names
  // it; empty: none.
  std::string buildingAreaType;
  // Import into a folder that holds files this import did not write (the
  // user's own, or files changed since an earlier import): the files of an
  // earlier import and its runs are removed, nothing else is.
  bool force = false;
  // Plausibility warnings stop the import instead of being reported.
  bool strict = false;
};

// The qorbb model of one building, as plain records. Areas in m2, levels in m.
struct ModelPart {
  std::string construction;  // a building part of the material file
  double area = 0;
  std::string orientation;   // compass name, "roof" or a ground-contact code
  std::optional<double> rotate;
  std::optional<double> tilt;
  double lowestLevel = 0;
  double highestLevel = 0;
  std::string ashraeType;    // input class name, for openings
  std::string source;        // the gbXML surface or opening id
  int constructionIndex = -1;  // position in ImportedModel::constructions
};

struct ModelBlock {
  std::string name;          // thermal block name
  std::string file;          // geometry file name
  std::string occupancy;     // "nonresidential", "residential" or "semiheated"
  std::vector<std::string> spaces;
  std::vector<ModelPart> parts;
};

struct ModelBorder {
  std::string blockA, blockB, construction, source;
  int constructionIndex = -1;
};

struct ModelMaterial {
  std::string name;
  std::string description;
  double conductivity = 0;
  std::optional<double> density, specificHeat;
};

struct ModelLayer {
  std::string material;
  double thickness = 0;
};

struct ModelConstruction {
  std::string name;
  std::string description;
  bool window = false;       // "window" element (fenestration and doors), else "wall"
  std::vector<ModelLayer> layers;
  double uValue = 0, totalTransmission = 0, directTransmission = 0;  // percent
  std::string ashraeType;
};

// What the import made of the building, for the summary and the tests.
// Surfaces or openings of one gbXML type as read: how many, and their area (m2).
struct TypeTally {
  int count = 0;
  double area = 0;
};

// A surface or an opening whose geometry made it something else than its
// gbXML type says: its id and type, what it became and by which rule.
struct Reclassified {
  std::string id, type, as, rule;
};

// A surface or an opening left out of the model: its type, id, area (m2;
// 0 when its polygon cannot be read) and why.
struct SkippedItem {
  std::string kind;  // "surface" or "opening"
  std::string type, id;
  double area = 0;
  std::string why;
};

// A value the import took as given but that no building assembly has, or a
// polygon wound the wrong way that the import turned. With --strict such a
// finding stops the import.
struct Warning {
  std::string id;    // the gbXML element it concerns
  std::string text;  // what was found, and what the import did
};

struct ImportSummary {
  int spaces = 0;
  std::map<std::string, int> partsByKind;  // "walls", "roofs", "floors", "windows", ...
  std::map<std::string, int> skipped;      // reason -> count
  std::vector<std::string> standIns;       // every value put in for missing data, and why
  std::vector<std::string> conversions;    // R-value-only materials and the like
  std::map<std::string, TypeTally> surfacesRead;  // by surfaceType, every surface of the file
  std::map<std::string, TypeTally> openingsRead;  // by openingType
  std::vector<Reclassified> reclassified;
  std::vector<SkippedItem> skippedItems;          // each one, in the file's order
  std::vector<std::string> rectangular;           // ids whose polygon was built from a RectangularGeometry
  std::vector<Warning> warnings;
};

struct ImportedModel {
  std::vector<ModelBlock> blocks;
  std::vector<ModelBorder> borders;
  std::vector<ModelMaterial> materials;
  std::vector<ModelConstruction> constructions;
  ImportSummary summary;
};

// What an import over a folder found there and did to it, by file name.
struct FolderChanges {
  std::vector<std::string> removed;  // files of an earlier import or its runs, taken away
  std::vector<std::string> kept;     // files the import did not write, left where they are (--force)
  std::vector<std::string> replaced; // files the import did not write, written over (--force)
};

// The outcome of an import: status 0 done, 1 the input cannot be imported,
// 65 the input is not a gbXML file; message names the element and id.
struct ImportResult {
  int status = 0;
  std::string message;
  ImportedModel model;
  FolderChanges folder;
};

// The summary as JSON text (an object), as the import record keeps it.
std::string summaryJson(const ImportedModel& model);

// Reads the gbXML file into a model; writes nothing.
ImportResult readGbxml(const std::filesystem::path& input, bool unconditionedAsSemiheated);

// File names of the written model.
inline constexpr const char* kJobFile = "job.xml";
inline constexpr const char* kSettingsFile = "settings.xml";
inline constexpr const char* kZoneFile = "zones.xml";
inline constexpr const char* kMaterialFile = "materials.xml";

// Reads the input and, when it can be imported, writes every file of the
// model into the output folder. Nothing is written when reading fails; the
// files are saved as one (saveFiles), so a failed save leaves the folder as
// it was, and a folder the import made goes again.
ImportResult importGbxml(const ImportOptions& options);

// The summary as the command prints it.
// With the folder's changes, what an import over a folder did there too.
std::string summaryText(const ImportOptions& options, const ImportedModel& model, const FolderChanges& folder = {});

}  // namespace qorbb::import
