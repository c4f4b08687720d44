// The written baseline model of the bundled example, checked from the
// written files alone as a reviewer of a baseline building checks it.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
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

namespace qorbb::test {
namespace {

// A parsed file as plain values: element name, attributes, child elements.
struct Node {
  std::string name;
  // Keyed by name in a sorted map, so two files that write the same attributes in a different
  // order compare equal.
  std::map<std::string, std::string> attrs;
  // Child elements in document order, and that order counts in a comparison.
  std::vector<Node> children;
  // Compares name, attributes and, through the vector, the whole subtree. The variant check relies
  // on it to find any difference between two written files. Text content takes no part, because
  // toNode does not keep it.
  bool operator==(const Node&) const = default;

  // An absent attribute reads as an empty string, so callers cannot tell it from one written
  // empty.
  std::string attr(const std::string& key) const {
    auto it = attrs.find(key);
    return it == attrs.end() ? std::string() : it->second;
  }
  // Gives a pointer that can be written through, so that a test can erase attributes in a copy of
  // the tree. The first child of that name wins, and null means there is none.
  Node* child(const std::string& key) {
    for (Node& c : children) {
      if (c.name == key) return &c;
    }
    return nullptr;
  }
  // Throws where child() gives null, so a file that lacks an expected element ends the test with
  // the names of the element and its parent.
  const Node& at(const std::string& key) const {
    for (const Node& c : children) {
      if (c.name == key) return c;
    }
    throw std::runtime_error("no element " + key + " in " + name);
  }
};

// Copies the element and, by recursion, all elements below it. Nothing in the result points back
// into the libxml2 document.
Node toNode(xmlNodePtr e) {
  Node n;
  n.name = reinterpret_cast<const char*>(e->name);
  for (xmlAttrPtr a = e->properties; a; a = a->next) {
    // libxml2 allocates this string for the caller. It is copied into the map first and freed
    // after that, and a null result is stored as an empty value.
    xmlChar* v = xmlNodeListGetString(e->doc, a->children, 1);
    n.attrs[reinterpret_cast<const char*>(a->name)] = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
  }
  for (xmlNodePtr c = e->children; c; c = c->next) {
    // Comments and the blank text between elements are dropped here, so indentation has no effect
    // on a comparison.
    if (c->type == XML_ELEMENT_NODE) n.children.push_back(toNode(c));
  }
  return n;
}

// Parses without network access and throws if the file cannot be parsed. The document can be freed
// before returning because the Node holds its own strings.
Node load(const fs::path& path) {
  xmlDocPtr doc = xmlReadFile(utf8(path).c_str(), nullptr, XML_PARSE_NONET);
  if (!doc) throw std::runtime_error("cannot parse " + path.string());
  Node n = toNode(xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  return n;
}

// An empty text, and so an absent attribute, counts as 0. So does a text that does not begin with
// a number, since strtod then gives 0.
double num(const std::string& text) { return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr); }

// Clockwise from north in steps of 45 degrees, so index times 45 is the azimuth: south is index 4,
// or 180 degrees. The sector arrays use the same indices.
const std::vector<std::string> kCompass = {"north", "north_east", "east", "south_east",
                                           "south", "south_west", "west", "north_west"};
// Orientations off the compass, such as "roof", give -1. kindOf uses that to tell a facade
// position from the others.
int compassIndex(const std::string& o) {
  auto it = std::find(kCompass.begin(), kCompass.end(), o);
  return it == kCompass.end() ? -1 : static_cast<int>(it - kCompass.begin());
}

// Parts of kind other enter none of the sums in areasOf.
enum class Kind { other, wall, window, roof, skylight };

// What the envelope rules count a part as: opaque walls and roofs by their
// orientation and tilt, fenestration by its class or else by its position.
Kind kindOf(const Node& part, const std::string& constructionKind) {
  // Comes first so that an existing part is left out whatever its construction or position.
  if (part.attr("ashraeexisting") == "true") return Kind::other;
  const std::string o = part.attr("orientation"), tilt = part.attr("tilt");
  const bool compass = compassIndex(o) >= 0;
  // Both limits are exclusive, and a part without a tilt is neither up nor down. A south wall
  // tilted 30 is still a wall, at 31 it counts as a roof, and at -31 as other.
  const bool up = !tilt.empty() && num(tilt) > 30, down = !tilt.empty() && num(tilt) < -30;
  if (constructionKind == "wall") {
    if (o == "roof" || (compass && up)) return Kind::roof;
    if (compass && !down) return Kind::wall;
    return Kind::other;
  }
  if (constructionKind != "window") return Kind::other;
  // The class is looked up before the position, so a part classed "mfother" is a window even where
  // its orientation is "roof".
  static const std::set<std::string> vertical = {"nonmetalframing", "mfcurtainstorefront", "mfentrancedoor",
                                                 "mfother"};
  static const std::set<std::string> doors = {"opaquedoorswing", "opaquedoornoswing"};
  static const std::set<std::string> skylights = {"skylcurbglass", "skylcurbplastic", "skylwithoutcurb"};
  const std::string cls = part.attr("ashraetype");
  if (vertical.contains(cls)) return Kind::window;
  if (skylights.contains(cls)) return Kind::skylight;
  if (doors.contains(cls)) return Kind::other;
  // Reached when the class is empty or in none of the three sets. A south window tilted 45 is a
  // skylight, and the same window without a tilt is a window.
  if (o == "roof" || (compass && up)) return Kind::skylight;
  return compass ? Kind::window : Kind::other;
}

// The part's area over the two compass sectors its direction lies between.
std::array<double, 8> sectorShares(const Node& part, double area) {
  std::array<double, 8> share{};
  // For an east part with rotate 30 this is 2 * 45 + 30 = 120 degrees. Below, first becomes 2 and
  // second (120 - 90) / 45 = 2/3, so east gets a third of the area and south_east the rest.
  double azimuth = compassIndex(part.attr("orientation")) * 45.0 + num(part.attr("rotate"));
  // fmod keeps the sign of its first argument, so 360 is added and the remainder taken again. A
  // north part with rotate -45 becomes 315, which is sector 7.
  azimuth = std::fmod(std::fmod(azimuth, 360.0) + 360.0, 360.0);
  int first = static_cast<int>(azimuth / 45) % 8;
  double second = (azimuth - first * 45) / 45;
  share[first] += area * (1 - second);
  // The modulo lets a direction between north_west and north give its second share to sector 0.
  // The two shares add up to the area.
  share[(first + 1) % 8] += area * second;
  return share;
}

// "name.xml" with the suffix before its extension.
std::string withSuffix(const std::string& xmlFile, const std::string& suffix) {
  // Cuts four characters, so the name has to end in ".xml": "office_upper.xml" with
  // "_baseline_000" gives "office_upper_baseline_000.xml".
  return xmlFile.substr(0, xmlFile.size() - 4) + suffix + ".xml";
}

struct Block {
  std::string name;
  Node geometry;
  // Kept as written in the geometry's io element. It also serves as the key that groups blocks
  // sharing one material file.
  std::string materialPath;
  Node materials;
};

// One variant of a written model, reached from its zone file.
struct Model {
  Node zones;
  std::vector<Block> blocks;

  // Follows the links as written: zone file to geometry files, and each geometry file to its
  // material file. A broken link therefore throws here and fails the test. Paths are taken
  // relative to dir.
  static Model read(const fs::path& dir, const std::string& zoneFile) {
    Model m;
    m.zones = load(dir / zoneFile);
    for (const Node& b : m.zones.at("thermal_blocks").children) {
      Block block;
      block.name = b.attr("name");
      block.geometry = load(dir / b.attr("input"));
      block.materialPath = block.geometry.at("io").attr("parts");
      block.materials = load(dir / block.materialPath);
      m.blocks.push_back(std::move(block));
    }
    return m;
  }
  // Finds a block by name, which is the same in the proposed and baseline models while their file
  // names differ.
  const Block& block(const std::string& name) const {
    for (const Block& b : blocks) {
      if (b.name == name) return b;
    }
    throw std::runtime_error("no block " + name);
  }
};

// The pointer leads into materials and is good only as long as that tree lives. Null means the
// file has no construction of that name.
const Node* construction(const Node& materials, const std::string& name) {
  for (const Node& c : materials.at("building_parts").children) {
    if (c.attr("name") == name) return &c;
  }
  return nullptr;
}

struct Areas {
  // Walls and roofs are net of their openings, so the gross wall area is wall + window and the
  // gross roof area is roof + skylight.
  double wall = 0, window = 0, roof = 0, skylight = 0;
  std::array<double, 8> wallBySector{}, windowBySector{};
  std::vector<std::pair<int, int>> straddled;  // sector pairs a part lies between
};

// Sums a model's parts over all its blocks. The kind comes from the part together with its
// construction, and walls and windows are also spread over the sectors.
Areas areasOf(const Model& m) {
  Areas a;
  for (const Block& b : m.blocks) {
    for (const Node& part : b.geometry.at("building").at("building_parts").children) {
      const Node* c = construction(b.materials, part.attr("name"));
      // A part without a construction adds no area here. The test checks separately that the
      // written parts all have one.
      if (!c) continue;
      const double area = num(part.attr("area"));
      // c->name is the construction's element name, such as "wall" or "window", and not its name
      // attribute.
      const Kind kind = kindOf(part, c->name);
      if (kind == Kind::roof) a.roof += area;
      if (kind == Kind::skylight) a.skylight += area;
      if (kind != Kind::wall && kind != Kind::window) continue;
      std::array<double, 8> share = sectorShares(part, area);
      (kind == Kind::wall ? a.wall : a.window) += area;
      auto& bySector = kind == Kind::wall ? a.wallBySector : a.windowBySector;
      std::vector<int> touched;
      for (int s = 0; s < 8; ++s) {
        bySector[s] += share[s];
        // The tolerance ignores shares that are only rounding residue. A part facing straight
        // along a compass direction touches one sector and is not recorded as straddling.
        if (share[s] > 1e-12) touched.push_back(s);
      }
      if (touched.size() == 2) a.straddled.emplace_back(touched[0], touched[1]);
    }
  }
  return a;
}

// Sectors joined by the parts that straddle them: the walls of such a group
// share the window area its sectors lose.
std::vector<std::set<int>> sectorGroups(const Areas& a, const Areas& b) {
  // A disjoint-set forest over the eight sectors: group[s] is the parent of s, and a root is its
  // own parent.
  std::array<int, 8> group;
  std::iota(group.begin(), group.end(), 0);
  // Finds the root and shortens the path on the way. It is a std::function because the lambda has
  // to call itself.
  std::function<int(int)> find = [&](int s) { return group[s] == s ? s : group[s] = find(group[s]); };
  // Parts of both models join sectors, because the caller compares areas from both within one
  // group.
  for (const Areas* areas : {&a, &b}) {
    // Links the root of x to the root of y. The pairs (2, 3) and (3, 4) put sectors 2, 3 and 4 in
    // one group, and the five others stay single.
    for (auto [x, y] : areas->straddled) group[find(x)] = find(y);
  }
  std::map<int, std::set<int>> groups;
  for (int s = 0; s < 8; ++s) groups[find(s)].insert(s);
  std::vector<std::set<int>> result;
  for (auto& [root, members] : groups) result.push_back(members);
  return result;
}

// Reads each entry of the folder as a file without descending, so it suits a flat folder. The
// texts are compared whole before and after the run.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = readFile(entry.path());
  return files;
}

struct Setup {
  // Becomes the last part of the test's name, so it may hold only characters that GoogleTest
  // accepts there.
  const char* name;
  bool rotate;
  bool oneBlock;
};

// Runs on a temporary copy of the office example, altered to suit the parameter, so the example
// folder itself stays untouched.
class ExampleBaseline : public ::testing::TestWithParam<Setup> {
 protected:
  void SetUp() override {
    copyFolder(examplePath("office"), dir.path());
    if (!GetParam().rotate) {
      std::string job = readFile(dir / "job.xml");
      // The 31 is the length of the text searched for. If job.xml does not hold that text, find
      // gives npos and replace throws, so the test cannot run on with the wrong setting.
      job.replace(job.find(R"(<rotate_building value="true"/>)"), 31, R"(<rotate_building value="false"/>)");
      writeFile(dir / "job.xml", job);
    }
    if (GetParam().oneBlock) {
      // Names just the upper floor and has no connections. The other geometry files stay in the
      // folder, but the expected files then include no baseline of them.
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
    // The job is named relative to the current folder, so the run needs the example copy as its
    // working directory. The block ends that before the checks.
    ScopedCwd cwd(dir.path());
    ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  }
  const auto after = snapshot(dir.path());

  // The proposed model is left as it was; beside it only the baseline.
  std::set<std::string> expected = {"baseline_log.xml", "materials_office_baseline.xml"};
  // In the order of the zone file's blocks, since the variant comparison below uses the same index
  // for both.
  const std::vector<std::string> geometries =
      GetParam().oneBlock ? std::vector<std::string>{"office_upper"}
                          : std::vector<std::string>{"office_ground", "office_upper", "storage"};
  if (!GetParam().oneBlock) expected.insert("materials_storage_baseline.xml");
  for (const std::string& s : suffixes) {
    expected.insert("zones" + s + ".xml");
    for (const std::string& g : geometries) expected.insert(g + s + ".xml");
  }
  for (const auto& [name, text] : before) {
    ASSERT_TRUE(after.contains(name)) << name;
    EXPECT_EQ(after.at(name), text) << name;
  }
  std::set<std::string> added;
  for (const auto& [name, text] : after) {
    if (!before.contains(name)) added.insert(name);
  }
  // Comparing the whole sets catches a file too many as well as one that was not written.
  EXPECT_EQ(added, expected);

  const Model proposed = Model::read(dir.path(), "zones.xml");
  const Areas p = areasOf(proposed);
  // The whole building exceeds both limits; its upper floor alone only the
  // one on windows.
  const bool windowsOver = p.window / (p.wall + p.window) > 0.4;
  const bool skylightsOver = p.skylight / (p.roof + p.skylight) > 0.05;
  EXPECT_TRUE(windowsOver);
  // Makes sure the parameters exercise both outcomes: three blocks go over the skylight limit and
  // one block does not.
  EXPECT_EQ(skylightsOver, !GetParam().oneBlock);

  // The first variant is the reference that the variants are compared with at the end of the loop.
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
      // Exact equality, because areas under the limit are to be left alone and not recomputed.
      EXPECT_EQ(b.skylight, p.skylight);
      EXPECT_EQ(b.roof, p.roof);
    }

    // Every part names a construction of its material file; every written
    // construction is named by a written part or border.
    std::map<std::string, std::set<std::string>> named;
    // Names are collected per material file and not per block: the three blocks are written with
    // two material files, so a construction may be used by just one of the blocks sharing it.
    for (const Block& block : m.blocks) {
      // The suffix carries no rotation, so all variants point to the same material file.
      EXPECT_EQ(block.geometry.at("io").attr("parts"), withSuffix(proposed.block(block.name).materialPath, "_baseline"));
      for (const Node& part : block.geometry.at("building").at("building_parts").children) {
        EXPECT_TRUE(construction(block.materials, part.attr("name"))) << block.name << ": " << part.attr("name");
        named[block.materialPath].insert(part.attr("name"));
      }
    }
    for (const Node& border : m.zones.at("thermal_block_connections").children) {
      const std::string name = border.attr("building_part_name");
      // A border needs its construction in the material files of both blocks it joins. With one
      // block there are no borders and the loop does nothing.
      for (const char* side : {"block_a", "block_b"}) {
        const Block& block = m.block(border.attr(side));
        EXPECT_TRUE(construction(block.materials, name)) << block.name << ": border " << name;
        named[block.materialPath].insert(name);
      }
    }
    // Has to follow both loops above, because a construction may be named by a border alone.
    for (const Block& block : m.blocks) {
      for (const Node& c : block.materials.at("building_parts").children) {
        EXPECT_TRUE(named[block.materialPath].contains(c.attr("name"))) << block.materialPath << ": " << c.attr("name");
      }
    }

    // The variants differ only in the building's rotation and their paths.
    for (std::size_t i = 0; i < m.blocks.size(); ++i) {
      // Copies, because the attributes that may differ are erased before the comparison.
      Node a = m.blocks[i].geometry, b0 = first.blocks[i].geometry;
      // Variant v is turned by 90 * v degrees, so the fourth stands at 270. An absent attribute
      // would also read as 0.
      EXPECT_EQ(num(a.at("building").attr("rotate")), GetParam().rotate ? 90.0 * v : 0.0);
      const std::string& base = geometries[i];
      EXPECT_EQ(a.at("io").attr("output"), withSuffix(proposed.blocks[i].geometry.at("io").attr("output"), suffixes[v]));
      // "parts" is left in place, so it has to agree between the variants.
      for (Node* n : {&a, &b0}) {
        n->child("building")->attrs.erase("rotate");
        n->child("io")->attrs.erase("output");
        n->child("io")->attrs.erase("log");
      }
      EXPECT_EQ(a, b0) << base;
    }
    Node z = m.zones, z0 = first.zones;
    for (Node* n : {&z, &z0}) {
      n->child("io")->attrs.clear();
      // The input paths carry the variant suffix and are removed, while the block names stay and
      // are compared.
      for (Node& block : n->child("thermal_blocks")->children) block.attrs.erase("input");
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

// Pins figures of the example that the general rules above would not notice if they moved, such as
// one added wall's area and the written border names.
TEST(ExampleBaselineFigures, GlassOnlyCornerGetsItsWallsAndBordersTheirSemiheatedNames) {
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  // Stays in force for the whole test, so the files below are loaded by bare name.
  ScopedCwd cwd(dir.path());
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  for (const char* office : {"office_ground_baseline_000.xml", "office_upper_baseline_000.xml"}) {
    SCOPED_TRACE(office);
    int added = 0;
    const Node geometry = load(office);
    for (const Node& part : geometry.at("building").at("building_parts").children) {
      if (part.attr("orientation") == "south_west" && part.attr("name") == "walls_steel_framed_nr") {
        ++added;
        EXPECT_NEAR(num(part.attr("area")), 1.037, 0.0005);
      }
    }
    // Without this count the test would also pass if no such wall had been written, since the area
    // check would not run.
    EXPECT_EQ(added, 1);
  }
  std::vector<std::string> borders;
  const Node zones = load("zones_baseline_180.xml");
  for (const Node& b : zones.at("thermal_block_connections").children) {
    borders.push_back(b.attr("building_part_name"));
  }
  // Compares the order too, so the borders have to come in this sequence in the zone file.
  EXPECT_EQ(borders, (std::vector<std::string>{"intermediate_floor", "fire_wall", "internal_glazed_door_fme_sh",
                                               "internal_window_upper_fmo_sh"}));
}

}  // namespace
}  // namespace qorbb::test
