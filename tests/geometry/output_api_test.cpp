// The written baseline model of the bundled example, checked from the
// written files alone as a reviewer of a baseline building checks it.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>

#include "support/test_support.h"
#include "support/xml_reader.h"

namespace qorbb::test {
namespace {

// The element down a path of child names; throws when a step finds none.
const XmlElement& at(const XmlElement& parent, std::string_view path) {
  // The path may span several levels, as in "building/building_parts". The returned reference
  // points into the parent's tree, so the parent has to stay alive while it is used.
  const XmlElement* found = parent.find(path);
  if (!found) throw std::runtime_error("no element " + std::string(path) + " in " + parent.name);
  return *found;
}

// A file that cannot be parsed ends the test with an exception naming the path, so callers need no
// check of their own.
XmlElement load(const fs::path& path) {
  std::optional<XmlElement> root = readXml(path);
  if (!root) throw std::runtime_error("cannot parse " + path.string());
  return *std::move(root);
}

// Empty text counts as 0, and strtod also gives 0 for text that does not start with a number, so a
// bad figure shows up as a wrong sum and not as an error.
double num(const std::string& text) { return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr); }

// The order is clockwise from north in steps of 45 degrees. An index times 45 is therefore the
// azimuth, and the same index addresses the sector arrays below.
const std::vector<std::string> kCompass = {"north", "north_east", "east", "south_east",
                                           "south", "south_west", "west", "north_west"};
// Gives -1 for any text outside the eight names, such as "roof" or an empty orientation; kindOf
// uses that to tell compass directions from other positions.
int compassIndex(const std::string& o) {
  auto it = std::find(kCompass.begin(), kCompass.end(), o);
  return it == kCompass.end() ? -1 : static_cast<int>(it - kCompass.begin());
}

// A part of kind other enters none of the area sums.
enum class Kind { other, wall, window, roof, skylight };

// What the envelope rules count a part as: opaque walls and roofs by their
// orientation and tilt, fenestration by its class or else by its position.
Kind kindOf(const XmlElement& part, const std::string& constructionKind) {
  // Existing parts are left out before anything else is looked at, whatever their construction or
  // position.
  if (part.attribute("ashraeexisting") == "true") return Kind::other;
  const std::string o = part.attribute("orientation"), tilt = part.attribute("tilt");
  const bool compass = compassIndex(o) >= 0;
  // Both limits are strict, so a tilt of exactly 30 or -30 is still upright. An empty tilt is
  // neither up nor down.
  const bool up = !tilt.empty() && num(tilt) > 30, down = !tilt.empty() && num(tilt) < -30;
  if (constructionKind == "wall") {
    // A wall construction facing south with tilt 45 counts as roof, with tilt 0 as wall, and with
    // tilt -45 it falls through to other.
    if (o == "roof" || (compass && up)) return Kind::roof;
    if (compass && !down) return Kind::wall;
    return Kind::other;
  }
  if (constructionKind != "window") return Kind::other;
  // The class is asked before the position, so "mfother" gives a window even where the orientation
  // is "roof".
  static const std::set<std::string> vertical = {"nonmetalframing", "mfcurtainstorefront", "mfentrancedoor",
                                                 "mfother"};
  static const std::set<std::string> doors = {"opaquedoorswing", "opaquedoornoswing"};
  static const std::set<std::string> skylights = {"skylcurbglass", "skylcurbplastic", "skylwithoutcurb"};
  const std::string cls = part.attribute("ashraetype");
  if (vertical.contains(cls)) return Kind::window;
  if (skylights.contains(cls)) return Kind::skylight;
  // Opaque doors are neither glazing nor wall here, so their area stays out of the gross wall area
  // too.
  if (doors.contains(cls)) return Kind::other;
  // Reached by window constructions whose class is in none of the three sets; now the position
  // decides.
  if (o == "roof" || (compass && up)) return Kind::skylight;
  return compass ? Kind::window : Kind::other;
}

// The part's area over the two compass sectors its direction lies between.
std::array<double, 8> sectorShares(const XmlElement& part, double area) {
  std::array<double, 8> share{};
  // The part's own rotation is added to its compass direction: east with rotate -30 gives 90 - 30
  // = 60 degrees.
  double azimuth = compassIndex(part.attribute("orientation")) * 45.0 + num(part.attribute("rotate"));
  // The inner fmod can leave a negative angle, so 360 is added and the remainder taken again: -45
  // becomes 315.
  azimuth = std::fmod(std::fmod(azimuth, 360.0) + 360.0, 360.0);
  int first = static_cast<int>(azimuth / 45) % 8;
  // The fraction of the way from the first sector to the next. At 60 degrees first is 1 and second
  // is 15 / 45, so an area of 9 puts 6 in north_east and 3 in east.
  double second = (azimuth - first * 45) / 45;
  share[first] += area * (1 - second);
  // The modulo wraps north_west (7) round to north (0).
  share[(first + 1) % 8] += area * second;
  return share;
}

// "name.xml" with the suffix before its extension.
std::string withSuffix(const std::string& xmlFile, const std::string& suffix) {
  // The last four characters are cut without a check, so the name has to end in a four-character
  // extension: "zones.xml" with "_baseline" gives "zones_baseline.xml".
  return xmlFile.substr(0, xmlFile.size() - 4) + suffix + ".xml";
}

// A thermal block with its two files parsed. The material path is kept as written in the geometry,
// because it serves as the key under which blocks sharing a file pool their used names.
struct Block {
  std::string name;
  XmlElement geometry;
  std::string materialPath;
  XmlElement materials;
};

// One variant of a written model, reached from its zone file.
struct Model {
  XmlElement zones;
  std::vector<Block> blocks;

  // Follows the links between the files: the zone file names each geometry, and the geometry's io
  // element names its material file, both resolved against the folder. Blocks keep the order of
  // the zone file, which later comparisons by index rely on. Blocks that share a material file
  // each load a copy of it.
  static Model read(const fs::path& dir, const std::string& zoneFile) {
    Model m;
    m.zones = load(dir / zoneFile);
    for (const XmlElement& b : at(m.zones, "thermal_blocks").children) {
      Block block;
      block.name = b.attribute("name");
      block.geometry = load(dir / b.attribute("input"));
      block.materialPath = at(block.geometry, "io").attribute("parts");
      block.materials = load(dir / block.materialPath);
      m.blocks.push_back(std::move(block));
    }
    return m;
  }
  // Throws on an unknown name, so a border that refers to a block outside the zone file stops the
  // test.
  const Block& block(const std::string& name) const {
    for (const Block& b : blocks) {
      if (b.name == name) return b;
    }
    throw std::runtime_error("no block " + name);
  }
};

// Returns the first construction with that name, or null. The pointer leads into the given
// materials. The element's tag, such as "wall" or "window", is what kindOf takes as the
// construction kind, while the name is an attribute.
const XmlElement* construction(const XmlElement& materials, const std::string& name) {
  for (const XmlElement& c : at(materials, "building_parts").children) {
    if (c.attribute("name") == name) return &c;
  }
  return nullptr;
}

// Wall and window areas are kept apart, so the gross wall area is their sum, and likewise for roof
// and skylight.
struct Areas {
  double wall = 0, window = 0, roof = 0, skylight = 0;
  std::array<double, 8> wallBySector{}, windowBySector{};
  std::vector<std::pair<int, int>> straddled;  // sector pairs a part lies between
};

// Sums the parts of all blocks into building totals, because the limits are checked for the whole
// building and not per block.
Areas areasOf(const Model& m) {
  Areas a;
  for (const Block& b : m.blocks) {
    for (const XmlElement& part : at(b.geometry, "building/building_parts").children) {
      const XmlElement* c = construction(b.materials, part.attribute("name"));
      // A part without a construction has no kind and adds nothing; the test checks separately
      // that written parts do have one.
      if (!c) continue;
      const double area = num(part.attribute("area"));
      const Kind kind = kindOf(part, c->name);
      if (kind == Kind::roof) a.roof += area;
      if (kind == Kind::skylight) a.skylight += area;
      // Roofs and skylights are done at this point, since they are not split by direction.
      if (kind != Kind::wall && kind != Kind::window) continue;
      std::array<double, 8> share = sectorShares(part, area);
      (kind == Kind::wall ? a.wall : a.window) += area;
      auto& bySector = kind == Kind::wall ? a.wallBySector : a.windowBySector;
      std::vector<int> touched;
      for (int s = 0; s < 8; ++s) {
        bySector[s] += share[s];
        // The small threshold keeps a rounding remainder from counting as a second sector. A part
        // facing a sector squarely touches one sector and joins nothing.
        if (share[s] > 1e-12) touched.push_back(s);
      }
      // Indices are collected in ascending order, so a part between north_west and north is stored
      // as (0, 7).
      if (touched.size() == 2) a.straddled.emplace_back(touched[0], touched[1]);
    }
  }
  return a;
}

// Sectors joined by the parts that straddle them: the walls of such a group
// share the window area its sectors lose.
std::vector<std::set<int>> sectorGroups(const Areas& a, const Areas& b) {
  // A union-find over the eight sectors: group[s] leads towards the representative of s, and a
  // sector that points to itself is one.
  std::array<int, 8> group;
  std::iota(group.begin(), group.end(), 0);
  // Shortens the chain while it climbs. The std::function is needed so that the lambda can call
  // itself by name.
  std::function<int(int)> find = [&](int s) { return group[s] == s ? s : group[s] = find(group[s]); };
  // The pairs of both models are joined, as a part turned in either one spreads its area over two
  // sectors. Pairs (1, 2) and (2, 3) give the group {1, 2, 3} and leave the other five sectors
  // alone.
  for (const Areas* areas : {&a, &b}) {
    for (auto [x, y] : areas->straddled) group[find(x)] = find(y);
  }
  std::map<int, std::set<int>> groups;
  for (int s = 0; s < 8; ++s) groups[find(s)].insert(s);
  std::vector<std::set<int>> result;
  for (auto& [root, members] : groups) result.push_back(members);
  return result;
}

// Maps file names to full contents, so two snapshots show both changed and added files. Subfolders
// are not descended into.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = readFile(entry.path());
  return files;
}

// The name becomes the test's name suffix; the two flags choose the job setting and the zone file
// that SetUp prepares.
struct Setup {
  const char* name;
  bool rotate;
  bool oneBlock;
};

// Each test gets its own copy of the example, since the run writes its results beside its input.
class ExampleBaseline : public ::testing::TestWithParam<Setup> {
 protected:
  void SetUp() override {
    copyFolder(examplePath("office"), dir.path());
    if (!GetParam().rotate) {
      std::string job = readFile(dir / "job.xml");
      // 31 is the length of the text searched for. If the job file no longer holds that exact
      // text, find gives npos and replace throws, so the test cannot run with the wrong setting.
      job.replace(job.find(R"(<rotate_building value="true"/>)"), 31, R"(<rotate_building value="false"/>)");
      writeFile(dir / "job.xml", job);
    }
    if (GetParam().oneBlock) {
      // Overwrites the copied zone file with one that names a single block and no borders.
      writeFile(dir / "zones.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<zutdata>
  <version value="5"/>
  <io output="building_results.xml" log="building_sim.log"/>
  <thermal_blocks>
    <thermal_block name="office_upper" input="office_upper.xml"/>
  </thermal_blocks>
  <thermal_block_connections/>
</zutdata>
)");
    }
    // The order matters: the test takes the index of a suffix as its number of quarter turns.
    suffixes = GetParam().rotate
                   ? std::vector<std::string>{"_baseline_000", "_baseline_090", "_baseline_180", "_baseline_270"}
                   : std::vector<std::string>{"_baseline"};
  }
  TempDir dir;
  std::vector<std::string> suffixes;
};

TEST_P(ExampleBaseline, WrittenFilesMeetTheEnvelopeRules) {
  const auto before = snapshot(dir.path());
  {
    // The job is named by a relative path. The working directory is changed just for the run;
    // later reads go through the folder's path.
    ScopedCwd cwd(dir.path());
    ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  }
  const auto after = snapshot(dir.path());

  // The proposed model is left as it was; beside it only the baseline.
  std::set<std::string> expected = {"baseline_log.xml", "materials_office_baseline.xml"};
  // Listed in the order of the zone file, as the entries are also addressed by block index further
  // down.
  const std::vector<std::string> geometries =
      GetParam().oneBlock ? std::vector<std::string>{"office_upper"}
                          : std::vector<std::string>{"office_ground", "office_upper", "storage"};
  // The material files carry "_baseline" without an angle, so all variants share one per proposed
  // material file.
  if (!GetParam().oneBlock) expected.insert("materials_storage_baseline.xml");
  for (const std::string& s : suffixes) {
    expected.insert("zones" + s + ".xml");
    for (const std::string& g : geometries) expected.insert(g + s + ".xml");
  }
  for (const auto& [name, text] : before) {
    // Asserted, because the lookup in the next line would throw for a missing name.
    ASSERT_TRUE(after.contains(name)) << name;
    EXPECT_EQ(after.at(name), text) << name;
  }
  // Comparing the sets for equality catches surplus files as well as missing ones.
  std::set<std::string> added;
  for (const auto& [name, text] : after) {
    if (!before.contains(name)) added.insert(name);
  }
  EXPECT_EQ(added, expected);

  const Model proposed = Model::read(dir.path(), "zones.xml");
  const Areas p = areasOf(proposed);
  // The whole building exceeds both limits; its upper floor alone only the
  // one on windows.
  const bool windowsOver = p.window / (p.wall + p.window) > 0.4;
  const bool skylightsOver = p.skylight / (p.roof + p.skylight) > 0.05;
  EXPECT_TRUE(windowsOver);
  EXPECT_EQ(skylightsOver, !GetParam().oneBlock);

  // The first variant is the reference against which each variant's geometry and zones are
  // compared at the end of the loop.
  const Model first = Model::read(dir.path(), "zones" + suffixes[0] + ".xml");
  for (std::size_t v = 0; v < suffixes.size(); ++v) {
    SCOPED_TRACE(suffixes[v]);
    const Model m = Model::read(dir.path(), "zones" + suffixes[v] + ".xml");
    const Areas b = areasOf(m);

    // Vertical fenestration 40 % of an unchanged gross wall area.
    EXPECT_NEAR(b.wall + b.window, p.wall + p.window, 1e-6);
    EXPECT_NEAR(b.window / (b.wall + b.window), 0.4, 1e-9);
    // The walls of each sector (or group of sectors joined by a turned
    // part) carry what its windows lost.
    for (const std::set<int>& group : sectorGroups(p, b)) {
      // A single sector cannot be compared once a part lies between two, since its change in area
      // is spread over both. Summed over the joined group, the gain of the walls and the loss of
      // the windows must cancel.
      double gained = 0, lost = 0;
      for (int s : group) {
        gained += b.wallBySector[s] - p.wallBySector[s];
        lost += p.windowBySector[s] - b.windowBySector[s];
      }
      EXPECT_NEAR(gained, lost, 1e-6) << "sectors from " << *group.begin();
    }
    // Skylights 5 % of an unchanged gross roof area.
    EXPECT_NEAR(b.roof + b.skylight, p.roof + p.skylight, 1e-6);
    if (skylightsOver) {
      EXPECT_NEAR(b.skylight / (b.roof + b.skylight), 0.05, 1e-9);
    } else {
      // Compared exactly and not within a tolerance: below the limit the roof and skylight figures
      // are to come through untouched.
      EXPECT_EQ(b.skylight, p.skylight);
      EXPECT_EQ(b.roof, p.roof);
    }

    // Every part names a construction of its material file; every written
    // construction is named by a written part or border.
    std::map<std::string, std::set<std::string>> named;
    for (const Block& block : m.blocks) {
      EXPECT_EQ(at(block.geometry, "io").attribute("parts"), withSuffix(proposed.block(block.name).materialPath, "_baseline"));
      // Existing parts are not filtered out here, so they need a construction in the written file
      // as well.
      for (const XmlElement& part : at(block.geometry, "building/building_parts").children) {
        EXPECT_TRUE(construction(block.materials, part.attribute("name"))) << block.name << ": " << part.attribute("name");
        named[block.materialPath].insert(part.attribute("name"));
      }
    }
    for (const XmlElement& border : at(m.zones, "thermal_block_connections").children) {
      const std::string name = border.attribute("building_part_name");
      // A border lies between two blocks, and its construction has to be found in the material
      // file of both.
      for (const char* side : {"block_a", "block_b"}) {
        const Block& block = m.block(border.attribute(side));
        EXPECT_TRUE(construction(block.materials, name)) << block.name << ": border " << name;
        named[block.materialPath].insert(name);
      }
    }
    // Has to follow the two loops above, which collect the names. Blocks that share a file add to
    // one set, so a construction needed by just one of them still counts as used.
    for (const Block& block : m.blocks) {
      for (const XmlElement& c : at(block.materials, "building_parts").children) {
        EXPECT_TRUE(named[block.materialPath].contains(c.attribute("name"))) << block.materialPath << ": " << c.attribute("name");
      }
    }

    // The variants differ only in the building's rotation and their paths.
    for (std::size_t i = 0; i < m.blocks.size(); ++i) {
      // Copies, because the attributes that may differ are removed before the comparison.
      XmlElement a = m.blocks[i].geometry, b0 = first.blocks[i].geometry;
      // The fourth variant, with v = 3, must read 270. Without rotation an empty attribute also
      // passes, as num reads it as 0.
      EXPECT_EQ(num(at(a, "building").attribute("rotate")), GetParam().rotate ? 90.0 * v : 0.0);
      const std::string& base = geometries[i];
      EXPECT_EQ(at(a, "io").attribute("output"), withSuffix(at(proposed.blocks[i].geometry, "io").attribute("output"), suffixes[v]));
      for (XmlElement* n : {&a, &b0}) {
        n->child("building")->removeAttribute("rotate");
        n->child("io")->removeAttribute("output");
        n->child("io")->removeAttribute("log");
      }
      EXPECT_EQ(a, b0) << base;
    }
    XmlElement z = m.zones, z0 = first.zones;
    for (XmlElement* n : {&z, &z0}) {
      // All io attributes and the blocks' input paths are dropped; whatever remains in the zone
      // files must be equal.
      n->child("io")->attributes.clear();
      for (XmlElement& block : n->child("thermal_blocks")->children) block.removeAttribute("input");
    }
    EXPECT_EQ(z, z0);
  }
}

INSTANTIATE_TEST_SUITE_P(Example, ExampleBaseline,
                         ::testing::Values(Setup{"RotatedThreeBlocks", true, false},
                                           Setup{"UnrotatedThreeBlocks", false, false},
                                           Setup{"RotatedOneBlock", true, true},
                                           Setup{"UnrotatedOneBlock", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins concrete figures and names of the example, where the parameterised test checks general
// rules.
TEST(ExampleBaselineFigures, GlassOnlyCornerGetsItsWallsAndBordersTheirSemiheatedNames) {
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  ScopedCwd cwd(dir.path());
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  for (const char* office : {"office_ground_baseline_000.xml", "office_upper_baseline_000.xml"}) {
    SCOPED_TRACE(office);
    int added = 0;
    const XmlElement geometry = load(office);
    for (const XmlElement& part : at(geometry, "building/building_parts").children) {
      if (part.attribute("orientation") == "south_west" && part.attribute("name") == "walls_steel_framed_nr") {
        ++added;
        // The tolerance accepts 1.0365 to 1.0375.
        EXPECT_NEAR(num(part.attribute("area")), 1.037, 0.0005);
      }
    }
    // Without this count the test would pass when no such wall exists, and a wall written twice
    // would go unnoticed.
    EXPECT_EQ(added, 1);
  }
  std::vector<std::string> borders;
  const XmlElement zones = load("zones_baseline_180.xml");
  for (const XmlElement& b : at(zones, "thermal_block_connections").children) {
    borders.push_back(b.attribute("building_part_name"));
  }
  // Comparing whole vectors fixes the order and number of the borders besides their names.
  EXPECT_EQ(borders, (std::vector<std::string>{"intermediate_floor", "fire_wall", "internal_glazed_door_fme_sh",
                                               "internal_window_upper_fmo_sh"}));
}

}  // namespace
}  // namespace qorbb::test
