// Whole imports of the public gbXML models: import, baseline run through the
// library, report; the proposed areas that the report reads back from the
// written files against the same sums taken here, directly from the gbXML
// polygons.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "import.h"
#include "report_model.h"
#include "support/test_support.h"
#include "support/xml_reader.h"

namespace qorbb::import {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// ---- A second reading of gbXML, kept apart from the importer's ---------------
using test::XmlElement;

// Null means the file could not be read as XML. The helpers below hand out pointers into the tree
// held by this optional, so callers keep it in a local variable for as long as they use them.
std::optional<XmlElement> parse(const fs::path& path) { return test::readXml(path); }

// A missing parent gives an empty list, so a chain such as elements(first(first(...))) passes over
// an absent element and the loop around it simply does not run. The pointers belong to the
// parent's tree.
std::vector<const XmlElement*> elements(const XmlElement* parent, const char* name) {
  return parent ? parent->childrenNamed(name) : std::vector<const XmlElement*>();
}

// Null goes in and null comes out, which lets calls be nested without a check at each step.
const XmlElement* first(const XmlElement* parent, const char* name) { return parent ? parent->child(name) : nullptr; }

// Unlike first and elements, this one needs a node that exists: it dereferences the pointer at
// once.
std::string prop(const XmlElement* node, const char* name) { return node->attribute(name); }

// strtod skips leading white space and stops at the first character that is not part of a number,
// so text without a number reads as 0 instead of failing.
double content(const XmlElement* node) { return std::strtod(node->text.c_str(), nullptr); }

// Area (m2) and normal (sum of cross products, not scaled) of a PolyLoop.
struct Shape {
  // Half the length of the vector (nx, ny, nz).
  double area = 0;
  // Its direction follows the order of the points: counterclockwise seen from above gives a
  // positive nz, clockwise a negative one.
  double nx = 0, ny = 0, nz = 0;
};

// Works for a Surface and for an Opening alike, since both are read through PlanarGeometry and
// PolyLoop. The points are scaled to metres before anything is summed, so the area needs no
// squared factor afterwards. An owner without a loop gives a shape of zeros.
Shape shapeOf(const XmlElement* owner, double metres) {
  Shape s;
  std::vector<std::array<double, 3>> p;
  for (const XmlElement* pt : elements(first(first(owner, "PlanarGeometry"), "PolyLoop"), "CartesianPoint")) {
    // The coordinates are taken by position as x, y and z, so a point needs at least three of
    // them.
    auto c = elements(pt, "Coordinate");
    p.push_back({content(c[0]) * metres, content(c[1]) * metres, content(c[2]) * metres});
  }
  // Newell's method: one term for each edge, with the modulo joining the last point back to the
  // first. It needs no choice of three corners and also holds for concave loops. For the square
  // (0,0,0), (1,0,0), (1,1,0), (0,1,0) only the third edge adds to nz, (1 - 0) * (1 + 1) = 2,
  // which gives an area of 1.
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    s.nx += (a[1] - b[1]) * (a[2] + b[2]);
    s.ny += (a[2] - b[2]) * (a[0] + b[0]);
    s.nz += (a[0] - b[0]) * (a[1] + b[1]);
  }
  s.area = std::sqrt(s.nx * s.nx + s.ny * s.ny + s.nz * s.nz) / 2;
  return s;
}

// The four proposed sums of 90.1: opaque above-grade walls (60 degrees or
// more from horizontal), vertical glazing in them, opaque roofs, skylights.
// Doors and air openings are neither wall nor glazing.
struct Sums {
  // Wall and roof are net of their openings, doors included. Wall plus glazing is therefore the
  // gross wall without its doors and air openings, which is how the test compares it with the
  // report.
  double wall = 0, glazing = 0, roof = 0, skylight = 0;
};

// Classifies a surface by the tilt of its own polygon and uses the surface type only to choose
// candidates and to settle which side faces out. Problems are recorded with EXPECT, so the caller
// still gets a result; a file that cannot be read gives sums of zero.
Sums sumsFromPolygons(const fs::path& path) {
  Sums sums;
  std::optional<XmlElement> doc = parse(path);
  EXPECT_TRUE(doc);
  if (!doc) return sums;
  const XmlElement* root = &*doc;
  std::string unit = prop(root, "lengthUnit");
  // Another unit falls through to a factor of 1, and the check below then records the failure with
  // the unit's name.
  double metres = unit == "Feet" ? 0.3048 : unit == "Yards" ? 0.9144 : 1.0;
  EXPECT_TRUE(unit == "Feet" || unit == "Yards" || unit == "Meters") << unit;
  for (const XmlElement* s : elements(first(root, "Campus"), "Surface")) {
    std::string type = prop(s, "surfaceType");
    bool roofType = type == "Roof";
    // Floors are candidates only because a steep one counts as wall. One that is closer to flat is
    // turned to face down below and then dropped.
    bool floorType = type == "RaisedFloor" || type == "ExposedFloor";
    if (!(type == "ExteriorWall" || roofType || floorType)) continue;
    Shape host = shapeOf(s, metres);
    double length = std::sqrt(host.nx * host.nx + host.ny * host.ny + host.nz * host.nz);
    // The angle of the normal above the horizontal: 90 for a flat roof, 0 for an upright wall, -90
    // for a flat underside. A polygon without area divides 0 by 0; comparisons with the resulting
    // NaN are false, so the surface is neither vertical nor up and is skipped.
    double elevation = std::asin(host.nz / length) * 180 / 3.14159265358979323846;
    // Roofs and floors do not depend on the order in which the file lists their points: a flat
    // roof given clockwise comes out at -90 and is turned to 90. An ExteriorWall keeps its own
    // sign, so one leaning back far enough counts as roof and one facing down is dropped.
    if (std::fabs(elevation) > 30 && (roofType || floorType)) elevation = roofType ? std::fabs(elevation) : -std::fabs(elevation);
    // A surface 60 degrees from horizontal has a normal 30 degrees above or below it. The small
    // allowance keeps a surface at exactly that limit from becoming a roof through rounding in
    // asin.
    bool vertical = std::fabs(elevation) <= 30 + 1e-6;
    bool up = !vertical && elevation > 0;
    if (!vertical && !up) continue;
    double openings = 0, glazed = 0;
    for (const XmlElement* o : elements(s, "Opening")) {
      std::string kind = prop(o, "openingType");
      double a = shapeOf(o, metres).area;
      openings += a;
      bool door = kind == "NonSlidingDoor" || kind == "SlidingDoor";
      // A door counts as glass only if it refers to a window type; other kinds except Air count
      // without one. What is not glass still adds to openings, so its area leaves the wall without
      // entering the glazing.
      bool glass = kind != "Air" && (!prop(o, "windowTypeIdRef").empty() || !door);
      if (glass) glazed += a;
    }
    // Openings follow the class of their host, not their own tilt or kind. A 30 m2 wall with a 6
    // m2 window and a 2 m2 plain door adds 22 to wall and 6 to glazing.
    if (vertical) {
      sums.wall += host.area - openings;
      sums.glazing += glazed;
    } else {
      sums.roof += host.area - openings;
      sums.skylight += glazed;
    }
  }
  return sums;
}

// Every building part and border names a construction of the material file.
void expectNamesResolve(const fs::path& folder) {
  // The ASSERT lines in this helper leave only the helper, not the test that called it; the
  // failure is recorded and the test goes on.
  std::optional<XmlElement> materials = parse(folder / kMaterialFile);
  ASSERT_TRUE(materials);
  // Walls and windows go into one set, because borders and building parts refer to either by name
  // alone.
  std::set<std::string> constructions;
  for (const XmlElement* c : elements(first(&*materials, "building_parts"), "wall"))
    constructions.insert(prop(c, "name"));
  for (const XmlElement* c : elements(first(&*materials, "building_parts"), "window"))
    constructions.insert(prop(c, "name"));
  std::optional<XmlElement> zones = parse(folder / kZoneFile);
  ASSERT_TRUE(zones);
  const XmlElement* zroot = &*zones;
  for (const XmlElement* b : elements(first(zroot, "thermal_block_connections"), "border"))
    EXPECT_TRUE(constructions.count(prop(b, "building_part_name"))) << prop(b, "building_part_name");
  // A block's input attribute names its geometry file within the same folder. That file must in
  // turn name the same material file, or the names checked here would not be the ones a run looks
  // up.
  for (const XmlElement* block : elements(first(zroot, "thermal_blocks"), "thermal_block")) {
    std::optional<XmlElement> geometry = parse(folder / prop(block, "input"));
    ASSERT_TRUE(geometry) << prop(block, "input");
    const XmlElement* groot = &*geometry;
    EXPECT_EQ(prop(first(groot, "io"), "parts"), kMaterialFile);
    for (const XmlElement* p : elements(first(first(groot, "building"), "building_parts"), "building_part"))
      EXPECT_TRUE(constructions.count(prop(p, "name"))) << prop(block, "input") << ": " << prop(p, "name");
  }
}

// A path as one word of qorbbCli's command line, whatever blanks it holds.
std::string word(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs the command without a shell and returns its exit status; standard output and standard error
// are joined in the file out, so a test can search for a message whichever stream it went to.
// Without the command line built it returns -1, and the tests that use it skip before calling it.
int qorbbCli(const std::string& args, const fs::path& out) {
#ifdef QORBB_CLI
  // Words separated by blanks, as a shell splits them; text in single
  // quotes is one word.
  std::vector<std::string> words;
  std::string word;
  // A word can begin with a quote before it holds any character, so inWord is tracked apart from
  // the text: '' gives an empty word, while several blanks in a row give none. Quotes end a
  // quotation but not the word, so 'a b'2 becomes the single word a b2. The tests rely on this
  // when they append a digit to a quoted path.
  bool inWord = false, quoted = false;
  for (char c : args) {
    if (c == '\'') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      // The exchange also empties word for the next one.
      if (inWord) words.push_back(std::exchange(word, {}));
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it to push it.
  if (inWord) words.push_back(word);
  test::Ran ran = test::runProgram(QORBB_CLI, words);
  test::writeFile(out, ran.out + ran.err);
  return ran.status;
#else
  (void)args;
  (void)out;
  return -1;
#endif
}

// One imported file and what is expected of it: the number of thermal blocks, and whether its
// polygons give any skylight area.
struct Model {
  const char* file;
  std::size_t blocks;
  bool skylights;
};

class ImportedModel : public ::testing::TestWithParam<Model> {};

// Two independent routes from the same gbXML file must meet: import, run and report on one side,
// sumsFromPolygons on the other. Steps that later ones build on use ASSERT, while the comparisons
// use EXPECT so that one run shows all the differences.
TEST_P(ImportedModel, ImportRunReportAndAreasFromThePolygons) {
  const Model& m = GetParam();
  const fs::path gbxml = test::fixturePath(std::string("gbxml/") + m.file);
  TempDir dir;
  ImportOptions options;
  options.input = gbxml;
  options.outputFolder = dir / "model";
  options.climateZone = "zone5";
  options.settings = fs::path(QORBB_SETTINGS_DIR) / "settings-90.1-2007-si.xml";

  auto start = std::chrono::steady_clock::now();
  ImportResult imported = importGbxml(options);
  auto afterImport = std::chrono::steady_clock::now();
  ASSERT_EQ(imported.status, 0) << imported.message;
  EXPECT_EQ(imported.model.blocks.size(), m.blocks);
  expectNamesResolve(options.outputFolder);
  {
    // The job file is passed by its bare name, so the run has to happen inside the output folder.
    // The inner braces limit the change of directory to the run.
    test::ScopedCwd cwd(options.outputFolder);
    ASSERT_EQ(QORBB_run(kJobFile), QORBB_OK);
  }
  auto afterRun = std::chrono::steady_clock::now();
  // Codes below 2000 count as errors here. A run can return QORBB_OK and still fail this check
  // through its log.
  for (const LogEvent& e : test::readLog(options.outputFolder / "baseline_log.xml"))
    EXPECT_GE(e.code, 2000) << "error event " << e;
  // The times are printed for information only; no limit is set on them.
  std::cout << m.file << ": import " << std::chrono::duration<double>(afterImport - start).count()
            << " s, run " << std::chrono::duration<double>(afterRun - afterImport).count() << " s\n";

  std::string error;
  auto report = report::readBaselineReport(options.outputFolder, kJobFile, error);
  ASSERT_TRUE(report.has_value()) << error;
  Sums direct = sumsFromPolygons(gbxml);
  // Scaled to the size of the building: areas that total 1000 m2 may differ by 0.001 m2. Using the
  // total for all comparisons also leaves room where one sum, such as skylight, is zero.
  const double tolerance = 1e-6 * (direct.wall + direct.glazing + direct.roof + direct.skylight);
  EXPECT_NEAR(report->proposed.wall, direct.wall, tolerance);
  EXPECT_NEAR(report->proposed.glazing, direct.glazing, tolerance);
  EXPECT_NEAR(report->proposed.grossWall(), direct.wall + direct.glazing, tolerance);
  EXPECT_NEAR(report->proposed.roof, direct.roof, tolerance);
  EXPECT_NEAR(report->proposed.skylight, direct.skylight, tolerance);
  // Without these, two readings that both found nothing would agree at zero and pass.
  EXPECT_GT(direct.wall, 0);
  EXPECT_GT(direct.roof, 0);
  EXPECT_EQ(direct.skylight > 0, m.skylights);
  // The baseline keeps the gross areas and meets the limits.
  EXPECT_NEAR(report->baseline.grossWall(), report->proposed.grossWall(), tolerance);
  EXPECT_NEAR(report->baseline.grossRoof(), report->proposed.grossRoof(), tolerance);
  // The limits are shares of the gross areas: 500 m2 of gross wall allows 200 m2 of glazing, and
  // 500 m2 of gross roof allows 25 m2 of skylight.
  EXPECT_LE(report->baseline.glazing, 0.4 * report->baseline.grossWall() + tolerance);
  EXPECT_LE(report->baseline.skylight, 0.05 * report->baseline.grossRoof() + tolerance);
  // Every part and border name of the written baseline resolves too.
  EXPECT_TRUE(report->names.passed());
  // Guards against a pass that comes from having no names to check.
  EXPECT_GT(report->names.namesChecked, 0u);
  for (const report::OpaqueCheck& c : report->opaque) EXPECT_TRUE(c.matches) << c.name;
  for (const report::WindowCheck& c : report->windows) EXPECT_TRUE(c.matches) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    OpenStudioModels, ImportedModel,
    ::testing::Values(Model{"TwoStoryOffice_Trane.xml", 3, false},
                      Model{"gbXMLStandard_Single_Family_Residential_2016.xml", 12, true},
                      Model{"11_Jay_St.xml", 14, false}, Model{"TestCube.xml", 1, false},
                      Model{"TestCubeAlternateUnits.xml", 1, false}, Model{"seb.xml", 2, false}),
    [](const ::testing::TestParamInfo<Model>& info) {
      // Test names may hold only letters, digits and underscores, so the extension is dropped and
      // other characters are replaced. The cast is needed because isalnum is undefined for
      // negative char values.
      std::string name = fs::path(info.param.file).stem().string();
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// The test cube written twice: once in metres and SI values, once with the
// same coordinates in yards and its materials in other units (inches,
// Btu/(h ft F), lb/ft3, Btu/(lb F), W/(cm C)). The geometry scales by a yard
// squared; every material and layer comes out the same.
TEST(ImportUnits, TheCubeInOtherUnits) {
  ImportResult si = readGbxml(test::fixturePath("gbxml/TestCube.xml"), false);
  ImportResult other = readGbxml(test::fixturePath("gbxml/TestCubeAlternateUnits.xml"), false);
  ASSERT_EQ(si.status, 0) << si.message;
  ASSERT_EQ(other.status, 0) << other.message;
  // Relative to the larger value, so it suits areas and thicknesses alike. Two zeros are near each
  // other, but zero and anything else are not.
  auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b)); };
  ASSERT_EQ(si.model.blocks.size(), 1u);
  ASSERT_EQ(other.model.blocks.size(), 1u);
  // Parts, and further down materials and layers, are paired by index, so the two imports must
  // also agree in order. The size checks come first to keep the indexing in range.
  const auto& a = si.model.blocks[0].parts;
  const auto& b = other.model.blocks[0].parts;
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i].source);
    EXPECT_EQ(a[i].orientation, b[i].orientation);
    // An area takes the factor twice and a height once: 100 m2 in the first file corresponds to
    // 83.61 m2 in the second.
    EXPECT_TRUE(near(b[i].area, a[i].area * 0.9144 * 0.9144)) << a[i].area << " " << b[i].area;
    EXPECT_TRUE(near(b[i].highestLevel, a[i].highestLevel * 0.9144));
  }
  ASSERT_EQ(si.model.materials.size(), other.model.materials.size());
  for (std::size_t i = 0; i < si.model.materials.size(); ++i) {
    const ModelMaterial& x = si.model.materials[i];
    const ModelMaterial& y = other.model.materials[i];
    SCOPED_TRACE(x.name);
    EXPECT_TRUE(near(x.conductivity, y.conductivity)) << x.conductivity << " " << y.conductivity;
    // Both values are optional, so they are tested before the lines below dereference them.
    ASSERT_TRUE(x.density && y.density && x.specificHeat && y.specificHeat);
    // Density and specific heat get wider margins than near gives: a specific heat of 800 may
    // differ by 0.8, a density of 800 by 0.008.
    EXPECT_TRUE(std::fabs(*x.density - *y.density) <= 1e-5 * *x.density) << *x.density << " " << *y.density;
    EXPECT_TRUE(std::fabs(*x.specificHeat - *y.specificHeat) <= 1e-3 * *x.specificHeat)
        << *x.specificHeat << " " << *y.specificHeat;
  }
  ASSERT_EQ(si.model.constructions.size(), other.model.constructions.size());
  for (std::size_t i = 0; i < si.model.constructions.size(); ++i) {
    const auto& x = si.model.constructions[i].layers;
    const auto& y = other.model.constructions[i].layers;
    ASSERT_EQ(x.size(), y.size());
    // No yard factor here: thickness belongs to the material data, which describes the same layers
    // in both files.
    for (std::size_t k = 0; k < x.size(); ++k) EXPECT_TRUE(near(x[k].thickness, y[k].thickness));
  }
}

// The office's unconditioned zone holds two conditioned spaces: with
// unconditioned spaces semiheated, its seven unconditioned spaces become a
// semiheated block of their own beside the conditioned rest.
TEST(ImportUnconditioned, SemiheatedBlocksOfTheUnconditionedSpaces) {
  TempDir dir;
  ImportOptions options;
  options.input = test::fixturePath("gbxml/TwoStoryOffice_Trane.xml");
  options.outputFolder = dir / "model";
  options.climateZone = "zone5";
  // The one option that differs from the imports of the model test; it is what splits the
  // Unconditioned block in two.
  options.unconditionedAsSemiheated = true;
  options.settings = fs::path(QORBB_SETTINGS_DIR) / "settings-90.1-2007-si.xml";
  ImportResult imported = importGbxml(options);
  ASSERT_EQ(imported.status, 0) << imported.message;
  std::vector<std::pair<std::string, std::string>> blocks;
  for (const ModelBlock& b : imported.model.blocks) blocks.emplace_back(b.name, b.occupancy);
  // Compared as a whole, so the order of the blocks matters as well; the check on blocks[3] below
  // relies on the semiheated block being last.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"First_Floor_HVAC", "nonresidential"},
      {"Second_Floor_HVAC", "nonresidential"},
      {"Unconditioned", "nonresidential"},
      {"Unconditioned_semiheated", "semiheated"}};
  EXPECT_EQ(blocks, expected);
  EXPECT_EQ(imported.model.blocks[3].spaces.size(), 7u);
  // A border may name the block on either side, so both ends are looked at. Finding none would
  // mean that the new block stands unconnected to the rest.
  bool semiheatedBorder = false;
  for (const ModelBorder& b : imported.model.borders)
    semiheatedBorder |= b.blockA == "Unconditioned_semiheated" || b.blockB == "Unconditioned_semiheated";
  EXPECT_TRUE(semiheatedBorder);
  expectNamesResolve(options.outputFolder);
  {
    test::ScopedCwd cwd(options.outputFolder);
    ASSERT_EQ(QORBB_run(kJobFile), QORBB_OK);
  }
  std::string error;
  auto report = report::readBaselineReport(options.outputFolder, kJobFile, error);
  ASSERT_TRUE(report.has_value()) << error;
  EXPECT_TRUE(report->names.passed());
  // Shows that the semiheated block reaches the baseline with a roof construction of its own, not
  // merely that the import gave it a different name.
  bool semiheatedRoof = false;
  for (const report::OpaqueCheck& c : report->opaque) semiheatedRoof |= c.name == "roofs_ins_above_deck_sh";
  EXPECT_TRUE(semiheatedRoof);
}

TEST(ImportCommandLine, ThreeCommands) {
#ifndef QORBB_CLI
  GTEST_SKIP() << "the command line is not built";
#else
  TempDir dir;
  // Already quoted. Appending 2 or 3 to it further down gives the folders house2 and house3 beside
  // this one.
  const std::string model = word(dir / "house");
  const fs::path out = dir / "out.txt";
  const std::string gbxml = word(test::fixturePath("gbxml/seb.xml"));
  // The run and the report below work on the folder this import writes, so a failure here ends the
  // test.
  ASSERT_EQ(qorbbCli("import " + gbxml + " -o " + model + " --climate-zone zone4", out), 0) << test::readFile(out);
  std::string summary = test::readFile(out);
  EXPECT_NE(summary.find("5 spaces, 2 thermal blocks, 1 border"), std::string::npos) << summary;
  EXPECT_NE(summary.find("8 windows"), std::string::npos) << summary;
  EXPECT_NE(summary.find("skipped: 7 Shade surfaces"), std::string::npos) << summary;
  EXPECT_NE(test::readFile(dir / "house" / kJobFile).find("<climatezone value=\"zone4\"/>"), std::string::npos);
  // The bundled settings, found beside the command.
  EXPECT_EQ(test::readFile(dir / "house" / kSettingsFile),
            test::readFile(fs::path(QORBB_SETTINGS_DIR) / "settings-90.1-2007-si.xml"));
  ASSERT_EQ(qorbbCli("run -C " + model + " job.xml", out), 0) << test::readFile(out);
  EXPECT_TRUE(fs::exists(dir / "house" / "zones_baseline_270.xml"));
  ASSERT_EQ(qorbbCli("report -C " + model + " job.xml", out), 0) << test::readFile(out);
  EXPECT_NE(test::readFile(out).find("WWR total"), std::string::npos);

  // Without rotation, with other settings; then what the command refuses.
  test::writeFile(dir / "mine.xml", test::readFile(fs::path(QORBB_SETTINGS_DIR) / "settings-90.1-2007-si.xml"));
  ASSERT_EQ(qorbbCli("import " + gbxml + " -o " + model + "2 --climate-zone zone4 --no-rotate --settings " +
                         word(dir / "mine.xml"),
                     out),
            0)
      << test::readFile(out);
  EXPECT_NE(test::readFile(dir / "house2" / kJobFile).find("<rotate_building value=\"false\"/>"), std::string::npos);
  struct Case {
    std::string args;
    int status;
    const char* words;
  };
  // The statuses tell the causes apart: 64 for a wrong command line, 65 for an input that is not
  // gbXML, 1 for a file that cannot be read or used. The cases share the folder house3, which must
  // not exist after any of them: a refused import leaves no output folder behind.
  const Case refused[] = {
      {"import " + gbxml + " -o " + model + "3 --climate-zone zone9", 64, "zone9"},
      {"import " + gbxml + " -o " + model + "3", 64, "climate-zone"},
      {"import " + gbxml + " -o " + model + "3 --climate-zone zone4 --unconditioned cold", 64, "cold"},
      {"import " + word(dir / "mine.xml") + " -o " + model + "3 --climate-zone zone4", 65, "not a gbXML file"},
      {"import " + gbxml + " -o " + model + "3 --climate-zone zone4 --settings " + word(dir / "none.xml"), 1,
       "cannot be read"},
      {"import " + word(dir / "none.xml") + " -o " + model + "3 --climate-zone zone4", 1,
       "none.xml cannot be read: "},
      {"import " + gbxml + " -o " + model + "3 --climate-zone zone4 --settings " + gbxml, 1,
       "seb.xml is not a qorbb settings file"},
      {"import " + word(dir.path()) + " -o " + model + "3 --climate-zone zone4", 1, "cannot be read: it is a folder"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(qorbbCli(c.args, out), c.status);
    const std::string said = test::readFile(out);
    EXPECT_NE(said.find(c.words), std::string::npos) << said;
    // The command's own message only, none of libxml2's.
    for (const char* libxml2 : {"I/O warning", "I/O error", "parser error"})
      EXPECT_EQ(said.find(libxml2), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir / "house3"));
  }

  // A folder with the user's own job file: refused, and imported over with --force.
  fs::create_directories(dir / "mine");
  // The content only has to be recognisable: the check after the refusal compares it to show that
  // the file was left as it was, and the forced import then starts from the same folder.
  test::writeFile(dir / "mine" / kJobFile, "<butdata/>");
  EXPECT_EQ(qorbbCli("import " + gbxml + " -o " + word(dir / "mine") + " --climate-zone 4A", out), 1);
  EXPECT_NE(test::readFile(out).find("holds files this import did not write (job.xml)"), std::string::npos)
      << test::readFile(out);
  EXPECT_EQ(test::readFile(dir / "mine" / kJobFile), "<butdata/>");
  EXPECT_EQ(qorbbCli("import " + gbxml + " -o " + word(dir / "mine") + " --climate-zone 4A --force", out), 0)
      << test::readFile(out);
  EXPECT_NE(test::readFile(out).find("written over (--force): job.xml"), std::string::npos) << test::readFile(out);
#endif
}

TEST(ImportCommandLine, EditionAndBuildingAreaType) {
#ifndef QORBB_CLI
  GTEST_SKIP() << "the command line is not built";
#else
  TempDir dir;
  const std::string model = word(dir / "office");
  const fs::path out = dir / "out.txt";
  const std::string gbxml = word(test::fixturePath("gbxml/seb.xml"));
  // The table's name, written in other letter case, is written as the table has it.
  ASSERT_EQ(qorbbCli("import " + gbxml + " -o " + model +
                         " --climate-zone zone3c --edition 2019 --building-type 'office 5,000 TO 50,000 SQ FT'",
                     out),
            0)
      << test::readFile(out);
  EXPECT_EQ(test::readFile(dir / "office" / kSettingsFile),
            test::readFile(fs::path(QORBB_SETTINGS_DIR) / "settings-90.1-2019-si.xml"));
  // The loop skips files without the vutdata element, so it would also pass if none had it. The
  // count rules that out: two files, matching the two thermal blocks that this model gives.
  int typed = 0;
  for (const auto& entry : fs::directory_iterator(dir / "office")) {
    std::string text = test::readFile(entry.path());
    if (text.find("<vutdata>") == std::string::npos) continue;
    EXPECT_NE(text.find("building_area_type=\"Office 5,000 to 50,000 sq ft\""), std::string::npos) << entry.path();
    ++typed;
  }
  EXPECT_EQ(typed, 2);
  // The edition and area type must also be usable in a run, not just written into the files.
  ASSERT_EQ(qorbbCli("run -C " + model + " job.xml", out), 0) << test::readFile(out);

  // The edition alone selects the bundled settings; a building type is not required with it.
  ASSERT_EQ(qorbbCli("import " + gbxml + " -o " + model + "2 --climate-zone zone5 --edition 2010", out), 0);
  EXPECT_EQ(test::readFile(dir / "office2" / kSettingsFile),
            test::readFile(fs::path(QORBB_SETTINGS_DIR) / "settings-90.1-2010-si.xml"));

  // The zone as the standard writes it, in any letter case, takes the table
  // the edition has for it.
  struct Spelling {
    // Added to the command line as it stands, so a value with a blank in it carries its own
    // quotes.
    const char* args;
    const char* zone;
  } spellings[] = {
      {"--climate-zone 4A", "zone4"},
      {"--climate-zone zone4a", "zone4"},
      {"--climate-zone Zone4", "zone4"},
      {"--climate-zone 'zone 4'", "zone4"},
      {"--climate-zone 3C", "zone3"},
      {"--climate-zone 'zone 3c' --edition 2022", "zone3c"},
      {"--climate-zone 5b --edition 2019", "zone5"},
      {"--climate-zone 0A --edition 2010", "zone0"},
  };
  for (const Spelling& s : spellings) {
    SCOPED_TRACE(s.args);
    // Starts each spelling from an absent folder, so the job file read below can only come from
    // this import.
    fs::remove_all(dir / "zone");
    ASSERT_EQ(qorbbCli("import " + gbxml + " -o " + word(dir / "zone") + " " + s.args, out), 0)
        << test::readFile(out);
    EXPECT_NE(test::readFile(dir / "zone" / kJobFile).find(std::string("<climatezone value=\"") + s.zone + "\"/>"),
              std::string::npos);
  }

  struct Case {
    std::string args;
    int status;
    const char* words;
  };
  // Status 64 is for words that are wrong in themselves, such as an unknown edition or zone, or
  // options that exclude each other. Status 1 is for words that are valid but that the chosen
  // edition cannot serve: zone 3 is accepted by default but is ambiguous in 2019 and 2022, and
  // zone 0 has a table in 2010 but not in the default edition.
  const Case refused[] = {
      {"--climate-zone zone5 --edition 2013", 64, "2013"},
      {"--climate-zone zone5 --edition 2022 --building-type Office", 1,
       "\"Office\" is not one of \"All others\", \"Grocery store\""},
      {"--climate-zone zone5 --edition 2010 --building-type 'All others'", 1, "has no building area types"},
      {"--climate-zone zone3 --edition 2022", 1, "tells zones 3A, 3B and 3C apart: name 3A, 3B or 3C"},
      {"--climate-zone '3' --edition 2019", 1, "name 3A, 3B or 3C"},
      // A zone the edition's tables lack would give constructions without a requirement.
      {"--climate-zone zone0", 1,
       "has no climate table for climate zone zone0; its zones are 1, 1A, 1B, 2, 2A, 2B, 3, 3A, 3B, 3C, 4, 4A, 4B, "
       "4C, 5, 5A, 5B, 5C, 6, 6A, 6B, 7, 8 (in any letter case"},
      {"--climate-zone 0b", 1, "has no climate table for climate zone 0b; its zones are 1, 1A"},
      // Not a zone of the standard at all: the command line is wrong.
      {"--climate-zone 8A", 64, "8A is not a climate zone as the standard writes it: one of 0, 0A, 0B, 1,"},
      {"--climate-zone 'zone 3d'", 64, "zone 3d is not a climate zone"},
      {"--climate-zone zone5 --edition 2019 --settings " + word(dir / "office" / kSettingsFile), 64, "excludes"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.args);
    // The cases aim at one folder, office3, and since none may create it, a case that did would
    // also make the later ones fail.
    EXPECT_EQ(qorbbCli("import " + gbxml + " -o " + model + "3 " + c.args, out), c.status);
    EXPECT_NE(test::readFile(out).find(c.words), std::string::npos) << test::readFile(out);
    EXPECT_FALSE(fs::exists(dir / "office3"));
  }
#endif
}

}  // namespace
}  // namespace qorbb::import
