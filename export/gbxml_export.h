// `qorbb export`: every written baseline variant of an imported model as a
// gbXML file. The source gbXML file is copied with its campus, buildings,
// spaces, surfaces and ids; what changes is the baseline envelope (each
// surface's construction, each opening's window type and polygon) and, per
// variant, the turn of every coordinate. Host-side code, never part of the
// shared library.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "baseline_polygons.h"

namespace qorbb::exporter {

struct ExportOptions {
  std::filesystem::path folder;  // the run's working folder; empty: the current one
  std::string job;               // the job file of the run, relative to folder
  std::filesystem::path output;  // the folder to write into, relative to folder; empty: the job's folder
};

struct ExportResult {
  int status = 0;        // 0 every file written; 1 nothing written
  std::string message;   // why, naming the file or the surface and opening
  std::vector<std::filesystem::path> written;  // the files, in variant order
};

// Reads the job, the import record and the baseline files the run wrote,
// and writes one gbXML file per written variant, all or none.
ExportResult exportBaseline(const ExportOptions& options);

// The name of a variant's file: the source file's name with the variant's
// suffix before its extension ("seb.xml", "_baseline_090": "seb_baseline_090.xml").
std::string exportedFileName(const std::filesystem::path& source, const std::string& suffix);

// ---- The baseline building as the export draws it -----------------------
// For a drawing (the report): each exterior surface of a variant with its
// baseline openings, in metres, turned as the variant is.
struct OpeningOutline {
  std::string id;           // the gbXML opening id (the first one a band replaces)
  std::string openingType;  // as the gbXML file says: "FixedWindow", "NonSlidingDoor" ...
  Polygon polygon;
  bool band = false;        // a band that holds the area of several openings
};

struct SurfaceOutline {
  std::string id;
  std::string surfaceType;  // "ExteriorWall", "Roof" ...
  Polygon polygon;
  std::vector<OpeningOutline> openings;
};

struct VariantOutlines {
  std::string suffix;
  double turn = 0;  // degrees clockwise seen from above
  std::vector<SurfaceOutline> surfaces;
  // The campus Location's CADModelAzimuth, as the import reads it: the
  // model's +y axis points this many degrees clockwise from true north (0
  // where the file gives none). A variant turns its polygons, not north.
  double modelAzimuth = 0;
};

// Every written variant of the job, read as the export reads it; nothing,
// with why in error, when the export would refuse the model.
std::optional<std::vector<VariantOutlines>> baselineOutlines(const ExportOptions& options, std::string& error);

// The proposed building the same way: the same exterior surfaces with their
// own openings as the gbXML file draws them, in metres, not turned (suffix
// empty, turn 0).
std::optional<VariantOutlines> proposedOutlines(const ExportOptions& options, std::string& error);

}  // namespace qorbb::exporter
