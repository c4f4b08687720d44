/*
 * Writes a synthetic building as a folder of XML files, put together as plain text. generateModel
 * creates the folders and job files, then walks the material groups and their blocks, writing one
 * material file per group and one geometry file per block. The same loop collects the block
 * entries and borders, which go into zones.xml at the end. Parts are drawn by weight from
 * partKinds with a generator seeded per block, so equal shapes give equal models. The files are
 * tied together by names: a part or border refers to a construction that the material file must
 * define, unless missing ones are asked for.
 */
#include "generator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace qorbb::bench {
namespace fs = std::filesystem;
namespace {

// splitmix64: a fixed sequence for a seed on every platform, which the
// standard distributions do not promise.
struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    // The state moves by a fixed odd step and so passes through all 64-bit values before it
    // repeats; the lines below only scramble a copy. Unsigned arithmetic wraps by definition,
    // which the sequence relies on.
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // The upper 53 bits fit a double exactly, and the factor 2^-53 turns them into a fraction from 0
  // to just under 1. For 8 to 30, a fraction of 0.5 gives 19.
  double uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // Gives 0 to n - 1 and needs a positive n.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

// Selects the orientation, tilt and levels in the switch of geometryFile. Being scoped, the names
// compass and belowGrade do not clash with the arrays of the same name.
enum class Facing { compass, roof, compassUp, compassDown, belowGrade, slab, basementFloor };

// One kind of building part: its construction, class, where it faces and
// its share of the parts of a block. The shares give about 43 % vertical
// glazing and 7 % skylights, so both area limits cut and every wall and
// roof takes up area.
struct PartKind {
  // Has to match a name in opaqueConstructions or windowConstructions, or the part finds no
  // construction.
  const char* construction;
  const char* ashraetype;  // null: no class given
  Facing facing;
  // Relative, not a percentage. The weights add up to 91, so 14 stands for about 15 % of the
  // parts.
  int weight;
  double areaLo, areaHi;
  // Matters for parts facing a compass point: geometryFile then draws a lower and an upper edge
  // within the storey instead of using its full height.
  bool glazing;
  // Adds the ashraeexisting mark to the part and keeps the kind out of models with missing
  // constructions.
  bool existing;
};

// pickKind walks this table in order, so a moved, added or reweighted row changes the models of a
// given seed. Folders already stamped by the bench are still reused, since the stamp holds only
// the shape.
constexpr PartKind partKinds[] = {
    {"ext_wall_brick", nullptr, Facing::compass, 14, 8, 30, false, false},
    {"ext_wall_panel", nullptr, Facing::compass, 10, 8, 30, false, false},
    {"ext_wall_render", nullptr, Facing::compass, 3, 8, 30, false, false},
    {"window_aluminium", "mfother", Facing::compass, 9, 6, 20, true, false},
    {"curtainwall_glazing", "mfcurtainstorefront", Facing::compass, 8, 10, 30, true, false},
    {"storefront_glazing", "mfcurtainstorefront", Facing::compass, 3, 10, 30, true, false},
    {"window_wood", "nonmetalframing", Facing::compass, 6, 6, 20, true, false},
    {"entrance_door_glazed", "mfentrancedoor", Facing::compass, 2, 3, 6, true, false},
    {"window_wc", nullptr, Facing::compass, 2, 0.5, 1.5, true, false},
    {"door_steel", "opaquedoorswing", Facing::compass, 3, 2, 2.5, false, false},
    {"overhead_door", "opaquedoornoswing", Facing::compass, 1, 12, 20, false, false},
    {"roof_flat", nullptr, Facing::roof, 6, 20, 80, false, false},
    {"roof_pitched", nullptr, Facing::compassUp, 2, 20, 60, false, false},
    {"skylight_glass", "skylcurbglass", Facing::roof, 3, 2, 8, false, false},
    {"skylight_dome", "skylcurbplastic", Facing::roof, 2, 2, 8, false, false},
    {"rooflight_sloped", nullptr, Facing::compassUp, 1, 2, 8, false, false},
    {"ground_slab", nullptr, Facing::slab, 6, 20, 80, false, false},
    {"basement_wall", nullptr, Facing::belowGrade, 5, 10, 30, false, false},
    {"soffit_floor", nullptr, Facing::compassDown, 2, 5, 20, false, false},
    {"basement_floor", nullptr, Facing::basementFloor, 2, 20, 60, false, false},
    {"existing_masonry_wall", nullptr, Facing::compass, 1, 8, 30, false, true},
};

// The length of this array and of the three below is repeated as the bound of the draws in
// geometryFile, so both must change together.
constexpr std::array<const char*, 8> compass = {"north", "north_east", "east", "south_east",
                                                "south", "south_west", "west", "north_west"};
constexpr std::array<const char*, 3> belowGrade = {"bw_0_to_1m", "bw_1_to_2m", "bw_gt_2m"};
constexpr std::array<const char*, 3> slabBands = {"sog_0_to_1m", "sog_1_to_6m", "sog_gt_6m"};
constexpr std::array<const char*, 2> basementBands = {"bf_0_to_6m", "bf_gt_6m"};

// Locale-independent fixed notation with two decimals.
std::string fixed2(double v) {
  // to_chars writes no terminating zero, so the string is built from the two pointers. 3.5 becomes
  // 3.50.
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
  return std::string(buffer, r.ptr);
}

std::string number(long long v) {
  char buffer[32];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

std::string padded(int v, int width) {
  // 7 at width 4 gives 0007, while 12345 stays as it is. The comparison comes first because the
  // unsigned subtraction would wrap for a number longer than the width.
  std::string s = number(v);
  return std::string(s.size() < static_cast<std::size_t>(width) ? width - s.size() : 0, '0') + s;
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so an error such as a full disk may show only now. The state is
  // therefore tested after the close.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The same text serves as the block's name in zones.xml and as the stem of its file, which keeps
// references and files in step.
std::string blockName(int block) { return "block_" + padded(block, 4); }
std::string geometryPath(int block) { return "geometry/" + blockName(block) + ".xml"; }
std::string materialPath(int group) { return "materials/materials_" + padded(group, 3) + ".xml"; }

// Appended as it stands, with its own indentation and final line break. A material used in
// opaqueConstructions needs an entry here. unused_cork is used by unused_wall alone and
// fibre_cement_board by no layer.
const char* const materialsSection = R"(  <materials>
    <material name="clay_brick" thermal_conductivity="0.77" density="1700" heat_capacity="800"/>
    <material name="mineral_wool" thermal_conductivity="0.036" density="40" heat_capacity="1030"/>
    <material name="gypsum_board" thermal_conductivity="0.25" density="900" heat_capacity="1000"/>
    <material name="bitumen_membrane" thermal_conductivity="0.23" density="1100" heat_capacity="1000"/>
    <material name="pir_board" thermal_conductivity="0.023" density="32" heat_capacity="1400"/>
    <material name="steel" thermal_conductivity="50" density="7800" heat_capacity="450"/>
    <material name="xps" thermal_conductivity="0.034" density="35" heat_capacity="1450"/>
    <material name="concrete_reinforced" thermal_conductivity="2.3" density="2300" heat_capacity="1000"/>
    <material name="cement_plaster" thermal_conductivity="1" density="1800" heat_capacity="1000"/>
    <material name="carpet" thermal_conductivity="0.06" density="200" heat_capacity="1300"/>
    <material name="cement_screed" thermal_conductivity="1.4" density="2000" heat_capacity="1000"/>
    <material name="fibre_cement_board" thermal_conductivity="0.35" density="1400" heat_capacity="1000"/>
    <material name="solid_brick_masonry" thermal_conductivity="0.8" density="1800" heat_capacity="840"/>
    <material name="timber" thermal_conductivity="0.13" density="500" heat_capacity="1600"/>
    <material name="unused_cork" thermal_conductivity="0.045" density="120" heat_capacity="1800"/>
  </materials>
)";

struct Layer {
  const char* material;
  double thickness;
};

struct OpaqueConstruction {
  const char* name;
  std::vector<Layer> layers;
};

// Built once on the first call. Besides the constructions of partKinds it holds intermediate_floor
// and fire_wall, which only borders use, and unused_wall, which nothing refers to.
const std::vector<OpaqueConstruction>& opaqueConstructions() {
  static const std::vector<OpaqueConstruction> list = {
      {"ext_wall_brick", {{"clay_brick", 0.09}, {"mineral_wool", 0.12}, {"gypsum_board", 0.0125}}},
      {"ext_wall_panel", {{"steel", 0.0006}, {"pir_board", 0.08}, {"steel", 0.0005}}},
      {"ext_wall_render", {{"cement_plaster", 0.015}, {"xps", 0.1}, {"concrete_reinforced", 0.2}}},
      {"roof_flat", {{"bitumen_membrane", 0.008}, {"pir_board", 0.14}, {"steel", 0.0009}}},
      {"roof_pitched", {{"timber", 0.024}, {"mineral_wool", 0.16}, {"gypsum_board", 0.0125}}},
      {"ground_slab", {{"carpet", 0.008}, {"cement_screed", 0.06}, {"xps", 0.06}, {"concrete_reinforced", 0.2}}},
      {"basement_wall", {{"xps", 0.08}, {"concrete_reinforced", 0.25}, {"cement_plaster", 0.01}}},
      {"soffit_floor", {{"cement_screed", 0.06}, {"concrete_reinforced", 0.2}, {"mineral_wool", 0.14}}},
      {"basement_floor", {{"cement_screed", 0.05}, {"concrete_reinforced", 0.25}}},
      {"intermediate_floor", {{"carpet", 0.008}, {"cement_screed", 0.06}, {"concrete_reinforced", 0.2}}},
      {"existing_masonry_wall", {{"cement_plaster", 0.02}, {"solid_brick_masonry", 0.365}}},
      {"fire_wall", {{"cement_plaster", 0.01}, {"concrete_reinforced", 0.2}, {"cement_plaster", 0.01}}},
      {"unused_wall", {{"unused_cork", 0.1}, {"timber", 0.02}}},
  };
  return list;
}

// The figures are kept as text because they go into the XML unchanged, with no number formatting
// in between.
struct WindowConstruction {
  const char* name;
  const char* ashraetype;
  const char* u, *total, *direct, *shading;
};

// internal_glazed_door and internal_window are named by borders, not by parts. Where a name also
// stands in partKinds, both tables give the same ashraetype.
constexpr WindowConstruction windowConstructions[] = {
    {"window_aluminium", "mfother", "1.9", "42", "36", "external_venetian_blind"},
    {"curtainwall_glazing", "mfcurtainstorefront", "1.7", "35", "29", "external_venetian_blind"},
    {"storefront_glazing", "mfcurtainstorefront", "2.2", "40", "33", "none"},
    {"window_wood", "nonmetalframing", "1.1", "45", "37", "internal_blind"},
    {"entrance_door_glazed", "mfentrancedoor", "2.9", "45", "38", "none"},
    {"window_wc", nullptr, "1.4", "50", "42", "none"},
    {"door_steel", "opaquedoorswing", "1.8", "0", "0", "none"},
    {"overhead_door", "opaquedoornoswing", "1.5", "0", "0", "none"},
    {"skylight_glass", "skylcurbglass", "2.6", "33", "26", "internal_screen"},
    {"skylight_dome", "skylcurbplastic", "2.9", "60", "45", "none"},
    {"rooflight_sloped", nullptr, "1.6", "40", "34", "none"},
    {"internal_glazed_door", "mfentrancedoor", "4.8", "72", "66", "none"},
    {"internal_window", "mfother", "3.1", "65", "57", "none"},
};

// Each group gets the complete list of materials and constructions. The files differ in the group
// number and, with mixedBorders, in the class of one window.
std::string materialFile(int group, bool mixedBorders) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Materials and constructions of block group ";
  s += number(group);
  s += " -->\n<mutdata>\n  <version value=\"5\"/>\n";
  s += materialsSection;
  s += "  <building_parts>\n";
  for (const OpaqueConstruction& c : opaqueConstructions()) {
    s += "    <wall name=\"";
    s += c.name;
    s += "\">\n      <layers>\n";
    for (const Layer& l : c.layers) {
      s += "        <layer material=\"";
      s += l.material;
      s += "\" thickness=\"";
      // The shortest exact form is used here, because two decimals would turn a steel sheet of
      // 0.0006 into 0.00.
      char buffer[32];
      auto r = std::to_chars(buffer, buffer + sizeof buffer, l.thickness);
      s.append(buffer, r.ptr);
      s += "\"/>\n";
    }
    s += "      </layers>\n    </wall>\n";
  }
  for (const WindowConstruction& w : windowConstructions) {
    const char* ashraetype = w.ashraetype;
    // In odd groups internal_window becomes nonmetalframing, while even groups keep mfother. A
    // border between an even and an odd group then meets two classes under one name.
    if (mixedBorders && group % 2 == 1 && std::string_view(w.name) == "internal_window") ashraetype = "nonmetalframing";
    s += "    <window name=\"";
    s += w.name;
    s += '"';
    if (ashraetype) {
      s += " ashraetype=\"";
      s += ashraetype;
      s += '"';
    }
    s += " u_value=\"";
    s += w.u;
    s += "\" solar_transmission_total=\"";
    s += w.total;
    s += "\" solar_transmission_direct=\"";
    s += w.direct;
    s += "\" shading=\"";
    s += w.shading;
    s += "\"/>\n";
  }
  s += "  </building_parts>\n</mutdata>\n";
  return s;
}

const PartKind& pickKind(Random& random, bool flood) {
  static const int total = [] {
    int t = 0;
    for (const PartKind& k : partKinds) t += k.weight;
    return t;
  }();
  for (;;) {
    // Subtracts weights until the number falls inside one. A draw of 20 passes the first row (20 -
    // 14 = 6) and stops at the second, as 6 is below 10.
    int r = random.below(total);
    for (const PartKind& k : partKinds) {
      if (r < k.weight) {
        if (flood && k.existing) break;  // draw again: existing parts are never looked up
        return k;
      }
      r -= k.weight;
    }
  }
}

// The value is not escaped, so callers must not pass quotes, ampersands or angle brackets.
void appendAttribute(std::string& s, const char* name, const std::string& value) {
  s += ' ';
  s += name;
  s += "=\"";
  s += value;
  s += '"';
}

std::string geometryFile(int block, int group, const char* occupancy, double floorLevel, const ModelShape& shape) {
  // The start state depends on the seed and the block number alone, so a block's draws do not
  // depend on which blocks were written before it.
  Random random{shape.seed * 0x2545f4914f6cdd1dULL + static_cast<std::uint64_t>(block) * 0x9e3779b97f4a7c15ULL};
  std::string s;
  // A rough size per part that saves regrowing the string; a low estimate costs time but loses
  // nothing.
  s.reserve(static_cast<std::size_t>(shape.partsPerBlock) * 180 + 512);
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Thermal block ";
  s += number(block);
  s += " (";
  s += occupancy;
  s += "); areas m2, levels m -->\n<vutdata>\n  <io";
  appendAttribute(s, "parts", materialPath(group));
  appendAttribute(s, "output", "results/" + blockName(block) + "_results.xml");
  appendAttribute(s, "log", "results/" + blockName(block) + "_sim.log");
  s += "/>\n  <building";
  appendAttribute(s, "ashraeoccupation", occupancy);
  // Turns the building by 0, 15, 30 or 45 degrees.
  appendAttribute(s, "rotate", number(random.below(4) * 15));
  s += ">\n    <building_parts>\n";

  for (int i = 0; i < shape.partsPerBlock; ++i) {
    const PartKind& kind = pickKind(random, shape.missingConstructions);
    std::string name = kind.construction;
    // Block and part number make the name unique, such as window_wc_missing_3_17, so each part
    // misses a construction of its own and repeated names cannot merge.
    if (shape.missingConstructions) name += "_missing_" + number(block) + "_" + number(i);
    s += "      <building_part";
    appendAttribute(s, "name", name);
    if (kind.ashraetype) appendAttribute(s, "ashraetype", kind.ashraetype);
    // The draws of a part follow a fixed order: kind, area, then those of the switch. A draw added
    // or removed shifts all later parts of the block.
    appendAttribute(s, "area", fixed2(random.uniform(kind.areaLo, kind.areaHi)));
    double low = floorLevel, high = floorLevel + 3.5;
    switch (kind.facing) {
      case Facing::compass:
        appendAttribute(s, "orientation", compass[random.below(8)]);
        // A fifth of the facades are turned off the compass points, so
        // their area is shared between two sectors.
        if (random.below(5) == 0) appendAttribute(s, "rotate", number(random.below(81) - 40));
        if (kind.glazing) {
          // The lower edge lies 0.5 to 1.4 above the floor and the upper one 2.2 to 3.1, so the
          // upper is always the higher and both stay within the storey of 3.5.
          low = floorLevel + 0.5 + random.below(10) * 0.1;
          high = floorLevel + 2.2 + random.below(10) * 0.1;
        }
        break;
      case Facing::roof:
        appendAttribute(s, "orientation", "roof");
        appendAttribute(s, "tilt", "90");
        // A flat part has one level, here the top of the storey. Sloped ones in the next case span
        // 1.5 above it.
        low = high = floorLevel + 3.5;
        break;
      case Facing::compassUp:
        appendAttribute(s, "orientation", compass[random.below(8)]);
        // Gives a tilt from 35 to 64.
        appendAttribute(s, "tilt", number(35 + random.below(30)));
        low = floorLevel + 3.5;
        high = floorLevel + 5;
        break;
      case Facing::compassDown:
        appendAttribute(s, "orientation", compass[random.below(8)]);
        appendAttribute(s, "tilt", "-90");
        high = low;
        break;
      case Facing::belowGrade:
        appendAttribute(s, "orientation", belowGrade[random.below(3)]);
        // Below-grade walls reach 3 down from the block's floor level, to the level at which
        // basement floors lie.
        low = floorLevel - 3;
        high = floorLevel;
        break;
      case Facing::slab:
        appendAttribute(s, "orientation", slabBands[random.below(3)]);
        appendAttribute(s, "tilt", "-90");
        high = low;
        break;
      case Facing::basementFloor:
        appendAttribute(s, "orientation", basementBands[random.below(2)]);
        appendAttribute(s, "tilt", "-90");
        low = high = floorLevel - 3;
        break;
    }
    appendAttribute(s, "lowest_level", fixed2(low));
    appendAttribute(s, "highest_level", fixed2(high));
    if (kind.existing) appendAttribute(s, "ashraeexisting", "true");
    s += "/>\n";
  }
  s += "    </building_parts>\n  </building>\n</vutdata>\n";
  return s;
}

// The order of a and b is kept as given. generateModel relies on that to write borders with the
// storage on either side.
std::string border(const std::string& a, const std::string& b, const char* part, bool existing) {
  std::string s = "    <border";
  appendAttribute(s, "block_a", a);
  appendAttribute(s, "block_b", b);
  appendAttribute(s, "building_part_name", part);
  if (existing) appendAttribute(s, "ashraeexisting", "true");
  s += "/>\n";
  return s;
}

// Both jobs carry the same five suffixes and differ in the rotate flag and the log name, so their
// logs do not overwrite each other.
std::string jobFile(bool rotate) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<butdata>\n  <version value=\"2\"/>\n";
  s += rotate ? "  <rotate_building value=\"true\"/>\n" : "  <rotate_building value=\"false\"/>\n";
  s += "  <call_qorcore value=\"false\"/>\n  <climatezone value=\"zone5\"/>\n";
  s += "  <input zutfile=\"zones.xml\" settings=\"settings.xml\"/>\n  <results";
  appendAttribute(s, "log", rotate ? "baseline_log_rotate.xml" : "baseline_log_single.xml");
  s += " ext=\"_baseline\" ext000=\"_baseline_000\" ext090=\"_baseline_090\" ext180=\"_baseline_180\""
       " ext270=\"_baseline_270\"/>\n</butdata>\n";
  return s;
}

}  // namespace

// The folder comes from a macro that the build has to define as a string.
fs::path defaultSettingsFile() { return fs::path(QORBB_BENCH_DATA_DIR) / "settings.xml"; }

GeneratedModel generateModel(const fs::path& folder, const ModelShape& shape, const fs::path& settingsFile) {
  // Checked before anything is written, and before the division by blocksPerMaterialFile below.
  if (shape.blocks < 1 || shape.partsPerBlock < 1 || shape.blocksPerMaterialFile < 1)
    throw std::invalid_argument("a model needs at least one block, one part and one block per material file");
  fs::create_directories(folder / "geometry");
  fs::create_directories(folder / "materials");
  fs::create_directories(folder / "results");
  // An existing settings file is replaced, so a folder can be generated again. Nothing is deleted,
  // so geometry files of a larger earlier model stay, though zones.xml no longer lists them.
  fs::copy_file(settingsFile, folder / "settings.xml", fs::copy_options::overwrite_existing);
  writeFile(folder / "job_rotate.xml", jobFile(true));
  writeFile(folder / "job_single.xml", jobFile(false));

  GeneratedModel model{folder, 0, 0};
  std::string blocks, borders;
  // Rounds up so that a last, incomplete group gets its file: 3 blocks at 2 per file give (3 + 1)
  // / 2 = 2 groups.
  const int groups = (shape.blocks + shape.blocksPerMaterialFile - 1) / shape.blocksPerMaterialFile;
  for (int group = 0; group < groups; ++group) {
    writeFile(folder / materialPath(group), materialFile(group, shape.mixedBorders));
    ++model.materialFiles;
    const int first = group * shape.blocksPerMaterialFile;
    // Cuts the last group at the number of blocks. With 3 blocks at 2 per file, group 1 has first
    // and last both 2, so it is a single heated block without storage.
    const int last = std::min(first + shape.blocksPerMaterialFile, shape.blocks) - 1;
    // Every third group is housing; the last block of a group of two or
    // more is its semiheated storage.
    const char* heated = group % 3 == 2 ? "residential" : "nonresidential";
    const bool hasStorage = last > first;
    for (int block = first; block <= last; ++block) {
      const bool storage = hasStorage && block == last;
      const char* occupancy = storage ? "semiheated" : heated;
      // Heated blocks of a group are stacked 3.5 apart, the third one at 7, while the storage
      // stands at level 0 beside them.
      double floorLevel = storage ? 0 : (block - first) * 3.5;
      writeFile(folder / geometryPath(block), geometryFile(block, group, occupancy, floorLevel, shape));
      model.parts += shape.partsPerBlock;
      blocks += "    <thermal_block";
      appendAttribute(blocks, "name", blockName(block));
      appendAttribute(blocks, "input", geometryPath(block));
      blocks += "/>\n";
      if (storage) continue;
      // Joins a block to the one above it. The strict comparison leaves out the storage: in a
      // group of blocks 0 to 3, floors lie between 0 and 1 and between 1 and 2.
      if (block + 1 < last) borders += border(blockName(block), blockName(block + 1), "intermediate_floor", false);
      // Each heated block also borders the storage, by a door at even positions and a window at
      // odd ones. The lowest adds a fire wall marked as existing.
      if (hasStorage) {
        const char* part = (block - first) % 2 == 0 ? "internal_glazed_door" : "internal_window";
        borders += border(blockName(block), blockName(last), part, false);
        if (block == first) borders += border(blockName(block), blockName(last), "fire_wall", true);
      }
    }
    // The last group wraps round to group 0. With one group next equals group, and no border is
    // added.
    const int next = (group + 1) % groups;
    if (shape.mixedBorders && hasStorage && next != group) {
      // The first block of a group is never its storage, so the neighbour is heated. The storage
      // appears as block_b in three of these borders and as block_a in one, and the last border
      // joins two heated blocks.
      const std::string neighbour = blockName(next * shape.blocksPerMaterialFile);
      const std::string storage = blockName(last);
      borders += border(neighbour, storage, "internal_window", false);
      borders += border(storage, neighbour, "door_steel", false);
      borders += border(neighbour, storage, "overhead_door", false);
      borders += border(neighbour, storage, "fire_wall", false);
      borders += border(blockName(first), neighbour, "internal_window", false);
    }
  }

  // Put together after the loop, when the block entries and borders are complete. A model of one
  // block has an empty list of connections.
  std::string zones = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Synthetic building of ";
  zones += number(shape.blocks);
  zones += " thermal blocks -->\n<zutdata>\n  <version value=\"5\"/>\n";
  zones += "  <io output=\"results/building_results.xml\" log=\"results/building_sim.log\"/>\n";
  zones += "  <thermal_blocks>\n" + blocks + "  </thermal_blocks>\n";
  zones += "  <thermal_block_connections>\n" + borders + "  </thermal_block_connections>\n</zutdata>\n";
  writeFile(folder / "zones.xml", zones);
  return model;
}

}  // namespace qorbb::bench
