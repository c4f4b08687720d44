// Synthetic proposed models for measuring a run: any number of thermal
// blocks with any number of building parts each, deterministic from a seed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qorbb::bench {

struct ModelShape {
  int blocks = 10;
  int partsPerBlock = 1000;
  // Blocks that share one material file; every group has one semiheated
  // block (its last) with borders to the other blocks of the group.
  int blocksPerMaterialFile = 10;
  std::uint64_t seed = 1;
  // Every part names a construction that its material file lacks, so the
  // run reports one event per part and writes nothing but its log.
  bool missingConstructions = false;
  // Every semiheated block also borders the first block of the next group,
  // which has a material file of its own: through an internal window whose
  // framing class that file gives differently (every other group frames it
  // nonmetal), a swinging and a non-swinging door, and a concrete partition;
  // and the first blocks of the two groups share an internal window between
  // two heated blocks. Off, the model is written byte for byte as without it.
  bool mixedBorders = false;
};

struct GeneratedModel {
  std::filesystem::path folder;
  long long parts = 0;  // building parts in all geometry files
  int materialFiles = 0;
};

// Writes the model into folder (created if needed): "job_rotate.xml" and
// "job_single.xml" (rotation on and off, same model), "settings.xml" copied
// from settingsFile, "zones.xml", "geometry/block_NNNN.xml" and
// "materials/materials_NNN.xml". Paths inside the files are relative to the
// folder, which is the working folder of a run. Throws on a write failure.
GeneratedModel generateModel(const std::filesystem::path& folder, const ModelShape& shape,
                             const std::filesystem::path& settingsFile);

// The settings file shipped with the benchmark.
std::filesystem::path defaultSettingsFile();

}  // namespace qorbb::bench
