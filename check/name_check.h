// Whether a written baseline model hangs together by name: every building
// part of every geometry file and every border of every zone file names a
// construction of the material file it refers to. The check reads the files
// alone, the way the simulation core reads them, and so serves the tests, the
// fuzz targets and the report alike.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace qorbb::check {

// One name that the material file it refers to does not hold.
struct UnresolvedName {
  std::string file;          // the geometry or zone file that names it
  std::string kind;          // "building_part" or "border"
  std::size_t position = 0;  // of the part among its file's parts, or of the border among the borders
  std::string block;         // the thermal block whose material file is meant
  std::string name;
  std::string materialFile;  // as the geometry file names it; empty when it names none
  bool operator==(const UnresolvedName&) const = default;
};

struct NameCheck {
  std::size_t namesChecked = 0;
  std::vector<std::string> unreadableFiles;  // named by the model, but missing or not well-formed
  std::vector<UnresolvedName> unresolved;
  bool passed() const { return unreadableFiles.empty() && unresolved.empty(); }
};

// Follows every zone file to the geometry files of its blocks and from each
// to its material file. A block name that several blocks carry means the last
// of them; a border naming a block that is not in the file is passed over.
// Relative paths, in the list and inside the files, are taken relative to
// folder, as a run takes them relative to its working folder.
NameCheck checkNames(const std::filesystem::path& folder, const std::vector<std::string>& zoneFiles);

// The zone files a job writes: the zone file name with each variant suffix,
// the four rotated ones when the job turns the building, else the single one.
// Empty when the job file cannot be read or names no zone file.
std::vector<std::string> writtenZoneFiles(const std::filesystem::path& folder, const std::string& jobPath);

}  // namespace qorbb::check
