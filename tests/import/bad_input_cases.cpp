// A small gbXML building written inline: what the import makes of it, and
// how it refuses broken input without writing anything.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "import.h"
#include "import_record.h"
#include "xml/document.h"
#include "support/test_support.h"

namespace qorbb::import {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// One room: a 10 x 3 m south wall with a 2 x 1.5 m window, a 10 x 10 m flat
// roof wound facing down, as exporters often write them, and a slab.
const char* const kBuilding = R"(<?xml version="1.0"?>
<gbXML xmlns="http://www.gbxml.org/schema" lengthUnit="Meters" areaUnit="SquareMeters">
  <Campus id="campus">
    <Location><CADModelAzimuth>0</CADModelAzimuth></Location>
    <Building id="b" buildingType="Office">
      <Space id="sp1" zoneIdRef="z1" conditionType="Unconditioned"><Name>Room 1</Name></Space>
    </Building>
    <Surface id="s1" surfaceType="ExteriorWall" constructionIdRef="c1">
      <AdjacentSpaceId spaceIdRef="sp1"/>
      <PlanarGeometry><PolyLoop>
        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>
        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>
        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>
        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>
      </PolyLoop></PlanarGeometry>
      <Opening id="o1" openingType="FixedWindow" windowTypeIdRef="w1">
        <PlanarGeometry><PolyLoop>
          <CartesianPoint><Coordinate>1</Coordinate><Coordinate>0</Coordinate><Coordinate>1</Coordinate></CartesianPoint>
          <CartesianPoint><Coordinate>3</Coordinate><Coordinate>0</Coordinate><Coordinate>1</Coordinate></CartesianPoint>
          <CartesianPoint><Coordinate>3</Coordinate><Coordinate>0</Coordinate><Coordinate>2.5</Coordinate></CartesianPoint>
          <CartesianPoint><Coordinate>1</Coordinate><Coordinate>0</Coordinate><Coordinate>2.5</Coordinate></CartesianPoint>
        </PolyLoop></PlanarGeometry>
      </Opening>
    </Surface>
    <Surface id="s2" surfaceType="Roof" constructionIdRef="c1">
      <AdjacentSpaceId spaceIdRef="sp1"/>
      <PlanarGeometry><PolyLoop>
        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>
        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>10</Coordinate><Coordinate>3</Coordinate></CartesianPoint>
        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>10</Coordinate><Coordinate>3</Coordinate></CartesianPoint>
        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>
      </PolyLoop></PlanarGeometry>
    </Surface>
    <Surface id="s3" surfaceType="SlabOnGrade" constructionIdRef="c1">
      <AdjacentSpaceId spaceIdRef="sp1"/>
      <PlanarGeometry><PolyLoop>
        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>
        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>
        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>10</Coordinate><Coordinate>0</Coordinate></CartesianPoint>
        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>10</Coordinate><Coordinate>0</Coordinate></CartesianPoint>
      </PolyLoop></PlanarGeometry>
    </Surface>
  </Campus>
  <Construction id="c1"><LayerId layerIdRef="l1"/><Name>Wall</Name></Construction>
  <Layer id="l1"><MaterialId materialIdRef="m1"/></Layer>
  <Material id="m1"><Name>Block</Name><Thickness unit="Meters">0.2</Thickness><Conductivity unit="WPerMeterK">0.5</Conductivity></Material>
  <WindowType id="w1"><Name>Alu window</Name><U-value unit="WPerSquareMeterK">2.5</U-value>
    <SolarHeatGainCoeff unit="Fraction" solarIncidentAngle="0">0.6</SolarHeatGainCoeff>
    <SolarHeatGainCoeff unit="Fraction">0.5</SolarHeatGainCoeff>
    <Transmittance type="Solar" unit="Fraction">0.45</Transmittance></WindowType>
  <Zone id="z1"><Name>Zone One</Name></Zone>
</gbXML>
)";

// Applies the edits in order, each to the text the earlier ones left, and replaces just the first
// match of each. So "<Coordinate>10</Coordinate>" changes a single number, the x of the south
// wall's second point, although the text occurs many times. To reach a later element, the search
// text has to carry something that sets it apart, such as the surface's id.
std::string edited(std::vector<std::pair<std::string, std::string>> edits) {
  std::string text = kBuilding;
  for (const auto& [from, to] : edits) {
    std::size_t at = text.find(from);
    // A search text that is no longer in the building fails the test by name; without this, a case
    // would go on with the unedited room and test something else. ASSERT_NE cannot stand here,
    // because it returns without a value and this function returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    // The expectation above does not stop the function, and replace() throws std::out_of_range for
    // a position of npos, hence the second check.
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// Cuts from the start of the first surface to the end of the campus in one piece. This relies on
// the three surfaces standing next to each other as the last children of Campus; an element put
// between or after them in the building text would go as well.
std::string withoutSurfaces() {
  std::string text = kBuilding;
  std::size_t from = text.find("<Surface id=\"s1\""), to = text.find("</Campus>");
  return text.erase(from, to - from);
}

// Gives the options the tests share: input building.xml and output folder out, both inside the
// test's own temporary folder. It writes no file, so the caller has to put building.xml there
// before the import. The semiheated flag matters because the room's one space is "Unconditioned":
// without the flag its block is nonresidential, with it semiheated.
ImportOptions optionsFor(const TempDir& dir, bool semiheated = false) {
  ImportOptions o;
  o.input = dir / "building.xml";
  o.outputFolder = dir / "out";
  o.climateZone = "zone5";
  o.unconditionedAsSemiheated = semiheated;
  o.settings = fs::path(QORBB_SETTINGS_DIR) / "settings-90.1-2007-si.xml";
  return o;
}

// Follows the unedited room through the import: first its block, parts and window construction,
// then the commands the summary offers, then the same room with another length unit and another
// north. The second import goes into the folder the first one filled and needs no force, as that
// folder holds nothing but the earlier import's files.
TEST(ImportSmallBuilding, PartsOfTheRoom) {
  TempDir dir;
  test::writeFile(dir / "building.xml", kBuilding);
  ImportResult r = importGbxml(optionsFor(dir));
  ASSERT_EQ(r.status, 0) << r.message;
  // An assertion and not an expectation, since the lines below take a reference to the first
  // block.
  ASSERT_EQ(r.model.blocks.size(), 1u);
  const ModelBlock& block = r.model.blocks[0];
  // The block takes the name of the zone "Zone One" with its blank turned into an underscore. The
  // same form goes into the block's file name, block_Zone_One.xml, checked further down.
  EXPECT_EQ(block.name, "Zone_One");
  EXPECT_EQ(block.occupancy, "nonresidential");
  struct Expected {
    const char* source;
    const char* construction;
    double area;
    const char* orientation;
    double tilt;
    const char* ashraeType;
  };
  // The wall is 10 x 3 = 30 m2 less its window of 2 x 1.5 = 3 m2, so 27. The slab comes out as two
  // parts: a strip 1 m wide along its edge and the rest, which is 8 x 8 = 64 m2, leaving 100 - 64
  // = 36 for the strip. Tilt is 0 for an upright part, 90 for the roof and -90 for the slab; the
  // roof has 90 even though its loop is wound facing down.
  const Expected expected[] = {
      {"s1", "c1", 27, "south", 0, ""},
      {"o1", "w1", 3, "south", 0, "mfother"},
      {"s2", "c1", 100, "roof", 90, ""},
      {"s3", "c1", 36, "sog_0_to_1m", -90, ""},
      {"s3", "c1", 64, "sog_1_to_6m", -90, ""},
  };
  // The loop below uses one index for both lists, so a different count has to end the test here.
  // The order is checked too: an opening follows the surface it lies in.
  ASSERT_EQ(block.parts.size(), std::size(expected));
  for (std::size_t i = 0; i < block.parts.size(); ++i) {
    SCOPED_TRACE(expected[i].source);
    const ModelPart& p = block.parts[i];
    EXPECT_EQ(p.source, expected[i].source);
    EXPECT_EQ(p.construction, expected[i].construction);
    EXPECT_NEAR(p.area, expected[i].area, 1e-9);
    EXPECT_EQ(p.orientation, expected[i].orientation);
    // The tilt is an optional value; dereferencing it while empty would be undefined, so its
    // presence is asserted first.
    ASSERT_TRUE(p.tilt.has_value());
    EXPECT_NEAR(*p.tilt, expected[i].tilt, 1e-9);
    EXPECT_EQ(p.ashraeType, expected[i].ashraeType);
  }
  // The window type: U, SHGC at normal incidence, solar transmittance.
  const ModelConstruction* window = nullptr;
  // Looks the construction up by name, as its place in the model's list is not what is tested
  // here. The pointer leads into r.model and is good until r is assigned again.
  for (const ModelConstruction& c : r.model.constructions)
    if (c.name == "w1") window = &c;
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->window);
  EXPECT_DOUBLE_EQ(window->uValue, 2.5);
  // Transmissions are held in percent: the 0.6 given for an incident angle of 0 becomes 60, and
  // the second coefficient of 0.5, which has no angle, is passed over. The solar transmittance of
  // 0.45 becomes 45 in the same way.
  EXPECT_DOUBLE_EQ(window->totalTransmission, 60);
  EXPECT_DOUBLE_EQ(window->directTransmission, 45);
  EXPECT_TRUE(fs::exists(dir / "out" / "block_Zone_One.xml"));
  // The next commands as a shell takes them, for a folder with a blank too.
  ImportOptions spaced = optionsFor(dir);
  // The first pair spells out its types and so fixes the element type of the list; the second
  // converts to it. Each expected text stops short of the last "job.xml", which the check below
  // adds. For the folder out the whole line reads: next: qorbb run --confine -C out job.xml &&
  // qorbb report -C out job.xml. A folder with a blank comes in double quotes.
  for (const auto& [folder, said] : {std::pair{fs::path("out"), std::string("-C out job.xml && qorbb report -C out ")},
                                     {fs::path("my model"), "-C \"my model\" job.xml && qorbb report -C \"my model\" "}}) {
    // The summary takes the folder from the options it is handed, so a changed option is enough
    // here and no second import is run.
    spaced.outputFolder = folder;
    const std::string summary = summaryText(spaced, r.model);
    EXPECT_NE(summary.find("next: qorbb run --confine " + said + "job.xml\n"), std::string::npos) << summary;
  }

  // The same room in feet and turned 90 degrees on its campus: areas in m2,
  // the wall facing west.
  test::writeFile(dir / "building.xml",
                  edited({{"lengthUnit=\"Meters\"", "lengthUnit=\"Feet\""},
                          {"<CADModelAzimuth>0", "<CADModelAzimuth>90"}}));
  // Assigning r replaces the model that block and window refer to, so neither may be used from
  // here on; the checks below take a new reference. The import runs with the semiheated flag this
  // time.
  r = importGbxml(optionsFor(dir, true));
  ASSERT_EQ(r.status, 0) << r.message;
  const ModelBlock& feet = r.model.blocks[0];
  EXPECT_EQ(feet.occupancy, "semiheated");
  // The coordinates are now feet, so the areas grow by the square of 0.3048, which is 0.09290304:
  // the wall's 27 square feet are about 2.508 m2 and the roof's 100 are 9.290304 m2.
  EXPECT_NEAR(feet.parts[0].area, 27 * 0.09290304, 1e-9);
  EXPECT_EQ(feet.parts[0].orientation, "west");
  // The window turns with the wall it lies in. Parts 0, 1 and 2 are the wall, its window and the
  // roof, in the same order as in the first import.
  EXPECT_EQ(feet.parts[1].orientation, "west");
  EXPECT_NEAR(feet.parts[2].area, 100 * 0.09290304, 1e-9);
}

// A name as the gbXML file gives it is written as an attribute value that
// reads back as the same text, whatever markup characters or line breaks it
// holds; an empty list (a model without borders) keeps its opening and
// closing tags on two lines.
TEST(ImportSmallBuilding, NamesAreWrittenAsTheTextTheyHold) {
  TempDir dir;
  // Holds the characters that mean something in markup or at the edge of an attribute, and the
  // three control characters that XML allows: tab, line feed and carriage return.
  const std::string name = "Wall & roof <old> \"A\"\t1\n2\r3";
  // The three control characters go in as character references. That matters most for the carriage
  // return: written as it is, an XML parser would turn it into a line feed before the import saw
  // it.
  test::writeFile(dir / "building.xml",
                  edited({{"<Name>Wall</Name>", "<Name>Wall &amp; roof &lt;old&gt; \"A\"&#9;1&#10;2&#13;3</Name>"}}));
  ImportResult r = importGbxml(optionsFor(dir));
  ASSERT_EQ(r.status, 0) << r.message;
  const std::string materials = test::readFile(dir / "out" / kMaterialFile);
  // In an attribute value a parser turns a plain tab or line break into a blank, so these have to
  // stand in the file as references, or the name would read back changed. The construction's id
  // becomes the wall's name and its Name element the description.
  EXPECT_NE(materials.find("\n    <wall name=\"c1\" description=\"Wall &amp; roof &lt;old&gt; &quot;A&quot;&#9;1&#10;2&#13;3\">\n"),
            std::string::npos)
      << materials;
  // The check above fixes the spelling in the file; this one reads the file back through the XML
  // parser and compares with the plain text, which shows that the two steps undo each other.
  CXmlDoc doc;
  doc.parse(materials, kMaterialFile);
  EXPECT_EQ(getAttribute(findChild(findChild(doc.rootElement("mutdata"), "building_parts"), "wall"), "description"),
            name);
  // The search text runs on to the closing tag of the root, so it also fixes that the list of
  // connections is the last thing in the zone file.
  EXPECT_NE(test::readFile(dir / "out" / kZoneFile)
                .find("\n  <thermal_block_connections>\n  </thermal_block_connections>\n</zutdata>\n"),
            std::string::npos);
}

// A door and a window that name a Construction rather than a window type, in
// the wall whose construction that is: opaque wall, door and window each get
// a construction of their own.
// "-" is a file name like any other: the import never reads standard input.
TEST(ImportSmallBuilding, DashNamesAFileNeverStandardInput) {
  // The order of these declarations matters, as the objects are destroyed in reverse: the
  // redirected input and the changed working directory are let go before the temporary folder that
  // both depend on.
  TempDir dir;
  // The file name "-" has to reach the import bare, without a folder in front, so the working
  // directory becomes the temporary folder and the file is written there under that name.
  test::ScopedCwd cwd(dir.path());
  test::writeFile("-", kBuilding);
  // Standard input is given a well-formed document of another format. Were the import to read it
  // in place of the file, it would be refused as no gbXML file, and the status below would not be
  // 0.
  test::writeFile("stdin.xml", "<?xml version=\"1.0\"?><zutdata/>");
  test::ScopedStdin in("stdin.xml");
  ImportOptions options = optionsFor(dir);
  options.input = "-";
  ImportResult r = importGbxml(options);
  ASSERT_EQ(r.status, 0) << r.message;
  // The offset tells how far standard input was read. At 0 not a byte was taken, which the right
  // model alone would not show.
  EXPECT_EQ(in.offset(), 0);
  ASSERT_EQ(r.model.blocks.size(), 1u);
  EXPECT_EQ(r.model.blocks[0].name, "Zone_One");
}

// Adds a door and a second window to the south wall, both naming the wall's own construction c1,
// and follows each to the construction the import makes for it. The wall keeps c1 while the two
// openings get c1_door and c1_window.
TEST(ImportSmallBuilding, OpeningsFromConstructions) {
  // Writes one opening 1 m wide and 2 m high in the plane of the south wall, from x to x + 1 and
  // standing on the floor, wound the same way as the wall. The attributes go into the tag as they
  // are given. Its area is 2 m2.
  auto opening = [](const char* attributes, double x) {
    std::string p;
    // The four corners as offsets from the lower left one, in loop order: along the floor, up, and
    // back along the top.
    for (auto [dx, z] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 2.0}, {0.0, 2.0}})
      p += "<CartesianPoint><Coordinate>" + std::to_string(x + dx) + "</Coordinate><Coordinate>0</Coordinate>"
           "<Coordinate>" + std::to_string(z) + "</Coordinate></CartesianPoint>";
    return std::string("<Opening ") + attributes + "><PlanarGeometry><PolyLoop>" + p +
           "</PolyLoop></PlanarGeometry></Opening>";
  };
  TempDir dir;
  // The search text spans the end of an opening and the end of its surface, which occurs once, as
  // the south wall is the one surface with an opening. The new openings reach from 5 to 6 m and
  // from 7 to 8 m, clear of each other and of the window at 1 to 3 m, so each area can be taken
  // off the wall once.
  test::writeFile(dir / "building.xml",
                  edited({{"      </Opening>\n    </Surface>",
                           "      </Opening>\n" + opening("id=\"d1\" openingType=\"NonSlidingDoor\" constructionIdRef=\"c1\"", 5) +
                               opening("id=\"o2\" openingType=\"OperableWindow\" constructionIdRef=\"c1\"", 7) +
                               "\n    </Surface>"}}));
  ImportResult r = importGbxml(optionsFor(dir));
  ASSERT_EQ(r.status, 0) << r.message;
  const auto& parts = r.model.blocks[0].parts;
  ASSERT_GE(parts.size(), 4u);
  // The wall loses each of its three openings: 30 - 3 - 2 - 2 = 23 m2.
  EXPECT_NEAR(parts[0].area, 30 - 3 - 2 - 2, 1e-9);
  struct Expected {
    const char* source;
    const char* construction;
    const char* ashraeType;
    double u;
    double transmission;
  };
  // The layer resists with 0.2 m / 0.5 W/mK = 0.4 m2K/W; with 0.13 and 0.04 added that is 0.57,
  // which makes U about 1.754 W/m2K for the door and the window alike. The door lets no sun
  // through. The window has 50 percent, an assumed value, as a construction made of layers gives
  // no solar figure.
  const Expected expected[] = {{"d1", "c1_door", "opaquedoorswing", 1 / (0.13 + 0.2 / 0.5 + 0.04), 0},
                               {"o2", "c1_window", "mfother", 1 / (0.13 + 0.2 / 0.5 + 0.04), 50}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].source);
    // Parts 0 and 1 are the wall and its first window, so the two added openings start at index 2,
    // in the order they stand in the file.
    const ModelPart& p = parts[i + 2];
    EXPECT_EQ(p.source, expected[i].source);
    EXPECT_EQ(p.construction, expected[i].construction);
    EXPECT_EQ(p.ashraeType, expected[i].ashraeType);
    EXPECT_NEAR(p.area, 2, 1e-9);
    // A part names its construction and also carries its index in the model's list; going by the
    // index checks that both lead to the same kind of entry.
    const ModelConstruction& c = r.model.constructions[static_cast<std::size_t>(p.constructionIndex)];
    // True for the door as well: like a window it is held by a U-value and a transmission, here 0.
    EXPECT_TRUE(c.window);
    EXPECT_NEAR(c.uValue, expected[i].u, 1e-12);
    EXPECT_EQ(c.totalTransmission, expected[i].transmission);
  }
  // The solar stand-in is named in the summary.
  bool named = false;
  // Other assumptions may be in the list too, so any entry that names the construction will do. It
  // is named by its id in the gbXML file.
  for (const std::string& s : r.model.summary.standIns) named |= s.find("window construction c1") != std::string::npos;
  EXPECT_TRUE(named);
}

// Valid shapes of gbXML that exporters other than OpenStudio write, each an
// edit of the room above: the parts they give, block by block.
TEST(ImportSmallBuilding, ShapesOfOtherExporters) {
  struct Part {
    const char* block;
    const char* source;
    const char* orientation;
    double area;
  };
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<const char*, const char*>> occupancies;  // block, occupancy
    std::vector<Part> parts;
    double windowTotal;   // percent
    std::string summary;  // a line the summary has
  };
  // The parts of the unedited room, which most cases expect unchanged. The case with two buildings
  // picks single entries from it by index, so the order here must stay the order in which the
  // import gives the parts.
  const std::vector<Part> room = {{"Zone_One", "s1", "south", 27},
                                  {"Zone_One", "o1", "south", 3},
                                  {"Zone_One", "s2", "roof", 100},
                                  {"Zone_One", "s3", "sog_0_to_1m", 36},
                                  {"Zone_One", "s3", "sog_1_to_6m", 64}};
  // A square of 1 x 1 m at floor level, inside the slab and clear of its edge. It names neither a
  // construction nor a window type, and the import still succeeds, as the opening is skipped.
  const std::string hatch =
      "<Opening id=\"h1\" openingType=\"NonSlidingDoor\"><PlanarGeometry><PolyLoop>"
      "<CartesianPoint><Coordinate>4</Coordinate><Coordinate>4</Coordinate><Coordinate>0</Coordinate></CartesianPoint>"
      "<CartesianPoint><Coordinate>5</Coordinate><Coordinate>4</Coordinate><Coordinate>0</Coordinate></CartesianPoint>"
      "<CartesianPoint><Coordinate>5</Coordinate><Coordinate>5</Coordinate><Coordinate>0</Coordinate></CartesianPoint>"
      "<CartesianPoint><Coordinate>4</Coordinate><Coordinate>5</Coordinate><Coordinate>0</Coordinate></CartesianPoint>"
      "</PolyLoop></PlanarGeometry></Opening>";
  // One edit, kept as a pair of search text and replacement: the layer's single material becomes
  // two entries of 85 and 15 percent. The case that uses it adds a U-value of 0.5, which is a
  // resistance of 2 m2K/W; less the 0.13 and 0.04 counted outside the layers, 1.83 is left for the
  // one layer put in their place.
  const std::pair<std::string, std::string> studs{
      "<Layer id=\"l1\"><MaterialId materialIdRef=\"m1\"/></Layer>",
      "<Layer id=\"l1\"><MaterialId materialIdRef=\"m1\" percentOfLayer=\"85\"/>"
      "<MaterialId materialIdRef=\"m1\" percentOfLayer=\"15\"/></Layer>"};
  // Where the roof is moved to the second building, the search text starts at the roof's own tag:
  // the AdjacentSpaceId line is the same in all three surfaces, and the first match alone would
  // move the south wall. The new zone is put in ahead of z1, and its block is expected first.
  const Case cases[] = {
      // A layer of materials side by side is no two layers in series: the
      // construction's U-value stands in.
      {"a layer shared by two materials",
       edited({studs, {"<Construction id=\"c1\">", "<Construction id=\"c1\"><U-value unit=\"WPerSquareMeterK\">0.5</U-value>"}}),
       {{"Zone_One", "nonresidential"}},
       room,
       60,
       "stand-in: construction c1 (Wall): its layer l1 has materials side by side, one 0.1 m layer of R 1.83 m2K/W "
       "from its U-value 0.5"},
      // A campus of two buildings: the roof's space is in the second, a
      // residential one.
      {"two buildings",
       edited({{"</Building>", "</Building>\n    <Building id=\"b2\" buildingType=\"MultiFamily\">"
                               "<Space id=\"sp2\" zoneIdRef=\"z2\"/></Building>"},
               {"<Surface id=\"s2\" surfaceType=\"Roof\" constructionIdRef=\"c1\">\n      <AdjacentSpaceId spaceIdRef=\"sp1\"/>",
                "<Surface id=\"s2\" surfaceType=\"Roof\" constructionIdRef=\"c1\">\n      <AdjacentSpaceId spaceIdRef=\"sp2\"/>"},
               {"<Zone id=\"z1\">", "<Zone id=\"z2\"><Name>Flats</Name></Zone><Zone id=\"z1\">"}}),
       {{"Flats", "residential"}, {"Zone_One", "nonresidential"}},
       {{"Flats", "s2", "roof", 100}, room[0], room[1], room[3], room[4]},
       60,
       "blocks: 1 nonresidential, 1 residential"},
      // SHGC at oblique angles only: the one nearest to normal incidence.
      {"SHGC at 60 and 40 degrees only",
       edited({{"<SolarHeatGainCoeff unit=\"Fraction\" solarIncidentAngle=\"0\">0.6</SolarHeatGainCoeff>\n"
                "    <SolarHeatGainCoeff unit=\"Fraction\">0.5</SolarHeatGainCoeff>",
                "<SolarHeatGainCoeff unit=\"Fraction\" solarIncidentAngle=\"60\">0.4</SolarHeatGainCoeff>"
                "<SolarHeatGainCoeff unit=\"Percent\" solarIncidentAngle=\"40\">55</SolarHeatGainCoeff>"}}),
       {{"Zone_One", "nonresidential"}},
       room,
       55,
       "stand-in: window type w1 (Alu window): no SHGC at normal incidence, the one at 40 degrees (0.55) used"},
      // A hatch in the slab is no part of its own; the slab keeps its area.
      {"a door in the slab",
       edited({{"<Coordinate>0</Coordinate><Coordinate>10</Coordinate><Coordinate>0</Coordinate></CartesianPoint>\n"
                "      </PolyLoop></PlanarGeometry>",
                "<Coordinate>0</Coordinate><Coordinate>10</Coordinate><Coordinate>0</Coordinate></CartesianPoint>\n"
                "      </PolyLoop></PlanarGeometry>" + hatch}}),
       {{"Zone_One", "nonresidential"}},
       room,
       60,
       "skipped: 1 NonSlidingDoor opening (h1; 1 m2): an opening in a slab: its area stays in the slab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each case, so that no case finds the model of the one before it and has to
    // import over it.
    TempDir dir;
    test::writeFile(dir / "building.xml", c.text);
    ImportResult r = importGbxml(optionsFor(dir));
    ASSERT_EQ(r.status, 0) << r.message;
    // Both the block names and the occupancies below are taken by block index, so the counts have
    // to agree first.
    ASSERT_EQ(r.model.blocks.size(), c.occupancies.size());
    std::vector<Part> parts;
    for (std::size_t b = 0; b < r.model.blocks.size(); ++b) {
      const ModelBlock& block = r.model.blocks[b];
      EXPECT_EQ(block.name, c.occupancies[b].first);
      EXPECT_EQ(block.occupancy, c.occupancies[b].second);
      // The entries keep pointers into the strings of r.model. They hold because r lives to the
      // end of this pass of the loop and is not changed after this point.
      for (const ModelPart& p : block.parts)
        parts.push_back({c.occupancies[b].first, p.source.c_str(), p.orientation.c_str(), p.area});
    }
    ASSERT_EQ(parts.size(), c.parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(c.parts[i].source);
      // These are plain character pointers, which EXPECT_EQ would compare by address; EXPECT_STREQ
      // compares the text.
      EXPECT_STREQ(parts[i].block, c.parts[i].block);
      EXPECT_STREQ(parts[i].source, c.parts[i].source);
      EXPECT_STREQ(parts[i].orientation, c.parts[i].orientation);
      EXPECT_NEAR(parts[i].area, c.parts[i].area, 1e-9);
    }
    // The total transmission is in percent. It is 60 where the coefficient for angle 0 is left in
    // place; where there are just 60 and 40 degrees, 40 is nearer to 0 and its "55 Percent" gives
    // 55.
    for (const ModelConstruction& k : r.model.constructions)
      if (k.name == "w1") EXPECT_NEAR(k.totalTransmission, c.windowTotal, 1e-9);
    ImportOptions options = optionsFor(dir);
    const std::string summary = summaryText(options, r.model);
    // With the line break added, the expected text has to reach the end of its line, so nothing
    // may follow it there.
    EXPECT_NE(summary.find(c.summary + "\n"), std::string::npos) << summary;
  }
}

// Three parts: broken buildings that are refused with a message naming the element at fault, an
// input file that lies where the model would be written, and a good model that a later failing
// import must leave alone.
TEST(ImportBadInput, ClearMessageAndNothingWritten) {
  // The status is 65 where the text is not well-formed XML or has another root element, and 1
  // where a gbXML file was recognised but cannot be used. The words are looked for one by one, so
  // their order and the text between them are free.
  struct Case {
    const char* what;
    std::string text;
    int status;
    std::vector<std::string> words;  // the message names these
  };
  // The second and third point of the south wall, with the line break and indent between them. The
  // pair occurs once, as the slab's point at (10, 0, 0) is followed by another one. Taking both
  // out leaves the wall with two points.
  const std::string point2 =
      "<CartesianPoint><Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>\n"
      "        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>";
  const Case cases[] = {
      {"not XML", "this is not < xml", 65, {"not a gbXML file", "not well-formed XML at line 1: Start tag expected"}},
      {"a second line not well-formed", "<gbXML>\n<Campus></gbXML>", 65, {"not well-formed XML at line 2: "}},
      {"an element without its id", edited({{"<Zone id=\"z1\">", "<Zone>"}}), 1, {"Zone (line 51): no id"}},
      {"another XML format", "<?xml version=\"1.0\"?><zutdata/>", 65, {"not a gbXML file", "zutdata"}},
      {"unknown length unit", edited({{"lengthUnit=\"Meters\"", "lengthUnit=\"Cubits\""}}), 1, {"lengthUnit", "Cubits"}},
      {"unknown thickness unit", edited({{"<Thickness unit=\"Meters\"", "<Thickness unit=\"Cubits\""}}), 1,
       {"Material m1", "Thickness", "Cubits"}},
      {"unknown U-value unit", edited({{"<U-value unit=\"WPerSquareMeterK\"", "<U-value unit=\"Furlongs\""}}), 1,
       {"WindowType w1", "U-value", "Furlongs"}},
      {"no surfaces", withoutSurfaces(), 1, {"no Surface"}},
      {"two points", edited({{point2, ""}}), 1, {"Surface s1", "fewer than 3"}},
      {"a point of two coordinates",
       edited({{"<Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate>",
                "<Coordinate>10</Coordinate><Coordinate>0</Coordinate>"}}),
       1, {"Surface s1", "2 coordinates"}},
      {"no area", edited({{"<Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>\n"
                           "        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>3",
                           "<Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>\n"
                           "        <CartesianPoint><Coordinate>5</Coordinate><Coordinate>0</Coordinate><Coordinate>0"}}),
       1, {"Surface s1", "no area"}},
      {"missing construction", edited({{"id=\"s2\" surfaceType=\"Roof\" constructionIdRef=\"c1\"",
                                        "id=\"s2\" surfaceType=\"Roof\" constructionIdRef=\"c9\""}}),
       1, {"Surface s2", "c9", "Construction"}},
      {"missing space", edited({{"<AdjacentSpaceId spaceIdRef=\"sp1\"/>", "<AdjacentSpaceId spaceIdRef=\"sp9\"/>"}}),
       1, {"Surface s1", "sp9", "Space"}},
      {"missing window type", edited({{"windowTypeIdRef=\"w1\"", "windowTypeIdRef=\"w9\""}}), 1,
       {"Opening o1", "w9", "WindowType"}},
      {"missing material", edited({{"materialIdRef=\"m1\"", "materialIdRef=\"m9\""}}), 1, {"Layer l1", "m9", "Material"}},
      {"missing zone", edited({{"zoneIdRef=\"z1\"", "zoneIdRef=\"z9\""}}), 1, {"Space sp1", "z9", "Zone"}},
      {"coordinate out of range once in metres",
       edited({{"lengthUnit=\"Meters\"", "lengthUnit=\"Miles\""}, {"<Coordinate>10</Coordinate>", "<Coordinate>1e308</Coordinate>"}}),
       1, {"Surface s1", "1e308", "out of range"}},
      {"entity declarations",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE gbXML [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>\n<gbXML>&b;</gbXML>",
       1, {"entities"}},
      {"coordinate not a number", edited({{"<Coordinate>10</Coordinate>", "<Coordinate>1O</Coordinate>"}}), 1,
       {"Surface s1", "1O"}},
      {"an opening with a RectangularGeometry only",
       edited({{"<Opening id=\"o1\" openingType=\"FixedWindow\" windowTypeIdRef=\"w1\">\n        <PlanarGeometry>",
                "<Opening id=\"o1\" openingType=\"FixedWindow\" windowTypeIdRef=\"w1\"><RectangularGeometry>"
                "<Width>2</Width><Height>1.5</Height></RectangularGeometry>\n        <Planar>"},
               {"</PlanarGeometry>\n      </Opening>", "</Planar>\n      </Opening>"}}),
       1, {"Opening o1", "its RectangularGeometry's CartesianPoint has 0 coordinates, not 2"}},
      {"a layer shared by two materials, no U-value",
       edited({{"<Layer id=\"l1\"><MaterialId materialIdRef=\"m1\"/></Layer>",
                "<Layer id=\"l1\"><MaterialId materialIdRef=\"m1\" percentOfLayer=\"85\"/></Layer>"}}),
       1, {"Construction c1", "Layer l1", "percentOfLayer", "U-value"}},
      {"a zone over a residential and a nonresidential building",
       edited({{"</Building>", "</Building><Building id=\"b2\" buildingType=\"MultiFamily\">"
                               "<Space id=\"sp2\" zoneIdRef=\"z1\"/></Building>"}}),
       1, {"Zone z1", "sp1", "sp2", "Office", "MultiFamily"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    test::writeFile(dir / "building.xml", c.text);
    ImportResult r = importGbxml(optionsFor(dir));
    // An expectation, so that the message is still compared when the status is wrong; the message
    // often tells why.
    EXPECT_EQ(r.status, c.status);
    for (const std::string& w : c.words) EXPECT_NE(r.message.find(w), std::string::npos) << r.message;
    // A refused building must not even leave an empty output folder behind.
    EXPECT_FALSE(fs::exists(dir / "out"));
  }

  // A gbXML file in the model folder under the name of a model file stays.
  for (const char* name : {kZoneFile, "block_Zone_One.xml"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    fs::create_directory(dir / "out");
    test::writeFile(dir / "out" / name, kBuilding);
    ImportOptions options = optionsFor(dir);
    // The input now lies in the output folder itself, under a name the new model would take.
    options.input = dir / "out" / name;
    ImportResult r = importGbxml(options);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.message.find(std::string("would be replaced by the model's ") + name), std::string::npos) << r.message;
    EXPECT_EQ(test::readFile(dir / "out" / name), kBuilding);
    // One entry in the folder, the input itself: no other model file was written before the
    // refusal.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 1);
  }

  // An existing model folder stays as it was when the next import fails.
  TempDir dir;
  test::writeFile(dir / "building.xml", kBuilding);
  // A good import first, to have a model in the folder that the failing one could harm.
  ASSERT_EQ(importGbxml(optionsFor(dir)).status, 0);
  const std::string zones = test::readFile(dir / "out" / kZoneFile);
  // Counts the files next to comparing the zone file's text, so a file added or lost by the failed
  // import shows as well. Each true adds 1.
  std::size_t files = 0;
  for (auto& e : fs::directory_iterator(dir / "out")) files += e.is_regular_file();
  // The same input path now holds a building whose window names a type that does not exist, so the
  // second import fails on its content, after a first one that went through with equal options.
  test::writeFile(dir / "building.xml", edited({{"windowTypeIdRef=\"w1\"", "windowTypeIdRef=\"w9\""}}));
  EXPECT_EQ(importGbxml(optionsFor(dir)).status, 1);
  EXPECT_EQ(test::readFile(dir / "out" / kZoneFile), zones);
  std::size_t after = 0;
  for (auto& e : fs::directory_iterator(dir / "out")) after += e.is_regular_file();
  EXPECT_EQ(after, files);
}

// The settings as a run reads them decide what the import takes: the file
// itself, the zones of its climate tables (every zone when it has none), and
// its building area types, where a row without a name or with a ratio out
// of range, or a second row of a name, is no type.
TEST(ImportSettings, TheTablesAsARunReadsThem) {
  // Wraps the inner text in the root element and version that the accepted cases share, so a case
  // differs in its tables alone.
  auto settings = [](const std::string& inside) {
    return "<?xml version=\"1.0\"?>\n<qorbbsettings><version value=\"2\"/>" + inside + "</qorbbsettings>\n";
  };
  // Has the climate table of zone 5 and no building area types. It serves the cases that ask for
  // another zone, for a subzone, and for a type where there is no table of types.
  const std::string zone5 = settings("<ashrae_90_1><part_templates/><table_5_5_5/></ashrae_90_1>");
  // Two of the five rows count, Office and Retail: OFFICE repeats a name in other letters, Depot
  // has a ratio of 1.5 and one row has no name. There is no climate table in this text, so any
  // zone is taken with it.
  const std::string types = settings(
      "<building_area_types><building_area_type name=\"Office\" wwr=\"0.4\"/>"
      "<building_area_type name=\"OFFICE\" wwr=\"0.3\"/><building_area_type name=\"Depot\" wwr=\"1.5\"/>"
      "<building_area_type name=\"\" wwr=\"0.2\"/><building_area_type name=\"Retail\" wwr=\"0.3\"/>"
      "</building_area_types>");
  struct Case {
    const char* what;
    std::string settings;
    const char* zone;
    const char* type;
    int status;
    const char* file;   // written, holding words; none when refused
    std::string words;  // in the file, or in the message
  };
  // A subzone is looked up by its number: 5B finds the table of zone 5 and is written as zone5,
  // and 4A becomes zone4 where no table limits the choice. A type is matched in any letter case
  // but written the way the settings spell it, so "office" gives "Office".
  const Case cases[] = {
      {"not well-formed", "<qorbbsettings><version value=\"2\"></qorbbsettings>", "zone5", "", 1, nullptr,
       "settings.xml is not a qorbb settings file"},
      {"another format", "<?xml version=\"1.0\"?><zutdata/>", "zone5", "", 1, nullptr, "is not a qorbb settings file"},
      {"a zone without a table", zone5, "zone4", "", 1, nullptr,
       "has no climate table for climate zone zone4; its zones are 5, 5A, 5B, 5C (in any letter case"},
      {"the zone's table", zone5, "5B", "", 0, kJobFile, "<climatezone value=\"zone5\"/>"},
      {"no climate table at all", settings("<ashrae_90_1><part_templates/></ashrae_90_1>"), "4A", "", 0, kJobFile,
       "<climatezone value=\"zone4\"/>"},
      {"a type in another letter case", types, "zone5", "office", 0, "block_Zone_One.xml",
       "building_area_type=\"Office\""},
      {"a row out of range", types, "zone5", "depot", 1, nullptr, "\"depot\" is not one of \"Office\", \"Retail\"\n"},
      {"no table of types", zone5, "zone5", "Office", 1, nullptr, "settings.xml has no building area types"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    test::writeFile(dir / "building.xml", kBuilding);
    test::writeFile(dir / "settings.xml", c.settings);
    ImportOptions options = optionsFor(dir);
    options.settings = dir / "settings.xml";
    options.climateZone = c.zone;
    options.buildingAreaType = c.type;
    ImportResult r = importGbxml(options);
    EXPECT_EQ(r.status, c.status) << r.message;
    // A file name marks a case that has to succeed; without one the words are looked for in the
    // message.
    if (c.file) {
      EXPECT_NE(test::readFile(dir / "out" / c.file).find(c.words), std::string::npos);
      // The model folder gets the settings text unchanged, so a later run there reads the same
      // tables the import went by.
      EXPECT_EQ(test::readFile(dir / "out" / kSettingsFile), c.settings);
    } else {
      // The added line break lets expected words that end in one match at the end of the message.
      // For "depot" this shows that Retail is the last type offered, so neither the row out of
      // range nor the one without a name follows it.
      EXPECT_NE((r.message + "\n").find(c.words), std::string::npos) << r.message;
      EXPECT_FALSE(fs::exists(dir / "out"));
    }
  }
}

// An import that cannot save its model leaves the model folder as it was:
// the earlier model byte for byte, or no folder at all; no temporary file.
TEST(ImportFailedSave, TheModelFolderStaysAsItWas) {
  using Files = std::map<std::string, std::string>;
  TempDir dir;
  test::writeFile(dir / "building.xml", kBuilding);
  ImportOptions options = optionsFor(dir);
  ASSERT_EQ(importGbxml(options).status, 0);
  const fs::path out = options.outputFolder;
  // The earlier files differ from what the import wrote, so they are the
  // user's: the import goes over them only when forced.
  options.force = true;
  // The new model, and an earlier one told apart from it.
  const Files fresh = test::snapshotFolder(out);
  Files earlier;
  std::size_t largest = 0;
  for (const auto& [name, text] : fresh) {
    // Each earlier file gets a line the import does not write. A new file left behind by a failed
    // save would otherwise have the same bytes as the earlier one and go unnoticed.
    earlier[name] = text + "<!-- an earlier import -->\n";
    // Measured on the new text without the added line, as the size limit applies to the files the
    // import writes.
    largest = std::max(largest, text.size());
  }

  struct Case {
    const char* what;
    bool earlierModel;     // else no folder (or only the one below)
    std::size_t limit;     // file-size limit in bytes; 0: none
    bool folderForZones;   // a folder stands where zones.xml goes
  };
  // The limits reach different stages: with 1 byte no file can be finished, while at one byte less
  // than the largest size the smaller files are written in full and the save fails late. In each
  // case the files already done have to be undone or held back.
  const Case cases[] = {
      {"a limit at every file's first byte", true, 1, false},
      {"the largest file cut in its middle", true, largest / 2, false},
      {"the largest file one byte short", true, largest - 1, false},
      {"no earlier model, the largest file cut", false, largest / 2, false},
      // The job and settings files take their names before zones.xml fails to.
      {"a folder where zones.xml goes", true, 0, true},
      {"only a folder where zones.xml goes", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder, so each starts by clearing what the one before it left.
    fs::remove_all(out);
    if (c.earlierModel) {
      // The earlier files are written here, outside the size limit, which is set for the import
      // alone.
      fs::create_directory(out);
      for (const auto& [name, text] : earlier) test::writeFile(out / name, text);
    }
    if (c.folderForZones) {
      // The zone file has to go first, as a folder cannot be made under the name of an existing
      // file. create_directories also makes the output folder itself, which the last case lacks at
      // this point.
      fs::remove(out / kZoneFile);
      fs::create_directories(out / kZoneFile);
    }
    ImportResult result;
    // Without a limit the import can run in this process. With one it runs in a child process, so
    // that the limit does not hold for the rest of the tests.
    if (c.limit == 0) {
      result = importGbxml(options);
    } else {
#ifdef _WIN32
      std::printf("%s: skipped, made with fork and a file-size limit, which Windows lacks\n", c.what);
      continue;
#else
      // The child's model stays in the child; just its status and message come back. The checks
      // below use nothing else of the result.
      test::Ran ran = test::underFileSizeLimit(c.limit, [&](std::string& message) {
        ImportResult r = importGbxml(options);
        message = r.message;
        return r.status;
      });
      // This status says that the system refused the limit. It is told apart from the import's own
      // status, since without a limit the import would go through and the case would prove
      // nothing.
      ASSERT_NE(ran.status, test::noFileSizeLimit) << "no file-size limit could be set";
      result.status = ran.status;
      result.message = ran.out;
#endif
    }
    EXPECT_EQ(result.status, 1);
    // A folder in the way is reported by its own full path. For a size limit the test asks for the
    // output folder's path, which is also how the path of a file in it begins.
    const std::string named = c.folderForZones ? test::utf8(out / kZoneFile) : test::utf8(out);
    // rfind with position 0 looks at the start of the text alone, so this asks whether the message
    // begins with these words.
    EXPECT_EQ(result.message.rfind("cannot write " + named, 0), 0u) << result.message;

    Files expected = c.earlierModel ? earlier : Files{};
    // In these cases a folder has taken the name of the zone file, so the snapshot, which maps
    // file names to their texts, has no such entry.
    if (c.folderForZones) expected.erase(kZoneFile);
    EXPECT_EQ(fs::exists(out), c.earlierModel || c.folderForZones);
    // Where there was no folder before, its absence has just been checked and there is nothing to
    // compare.
    if (!fs::exists(out)) continue;
    // Byte for byte, and no other file: no temporary file is left.
    const Files after = test::snapshotFolder(out);
    // Compared in both directions: this loop finds files that are new or changed, the one after it
    // files that are gone. Going file by file gives the name in the failure and not the whole text
    // of two models.
    for (const auto& [name, text] : after) {
      if (!expected.contains(name)) ADD_FAILURE() << "a file left behind: " << name;
      else if (text != expected.at(name)) ADD_FAILURE() << name << " is not its earlier file";
    }
    for (const auto& [name, text] : expected) EXPECT_TRUE(after.contains(name)) << name << " is gone";
    // The folder that was in the way must still be a folder, and in the other cases none may have
    // appeared under that name.
    EXPECT_EQ(fs::is_directory(out / kZoneFile), c.folderForZones);
  }
}

// An import over a folder: the user's own files stop it unless forced; with
// --force, or over a folder only an earlier import and its runs wrote, what
// that import recorded goes, and nothing else.
TEST(ImportOverAFolder, TheUsersFilesStayTheEarlierImportsGo) {
  TempDir dir;
  test::writeFile(dir / "building.xml", kBuilding);
  // With another zone name the second model has block_Second.xml in place of block_Zone_One.xml,
  // so the first block file is left over and has to be removed. The other files have the same
  // names in both models and are written over.
  test::writeFile(dir / "second.xml", edited({{"<Name>Zone One</Name>", "<Name>Second</Name>"}}));
  ImportOptions first = optionsFor(dir);
  // Both use the same output folder and settings; the input differs, and force is set case by
  // case.
  ImportOptions second = first;
  second.input = dir / "second.xml";
  const fs::path out = first.outputFolder;
  // Names that a run gives its results, the last one a part file that an interrupted run would
  // leave. They count as the earlier import's even though that import did not write them, so the
  // first case needs no force.
  const char* const runFiles[] = {"zones_baseline_000.xml", "block_Zone_One_baseline_270.xml",
                                  "materials_baseline.xml", "baseline_log.xml", "report.html",
                                  ".zones_baseline_090.xml.4242.1.part"};
  // The three lists at the end are compared as vectors, so their order counts: they are sorted by
  // name, with the dot of the part file first.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> before;  // files put in after the first import
    bool force;
    int status;
    std::vector<std::string> removed, replaced, kept;
  };
  // A file the earlier import wrote but that was changed since counts as the user's. Forced, a
  // changed job.xml is listed as replaced, because the new model needs that name, while a changed
  // block_Zone_One.xml is kept, because no new file takes its place. Files the import wrote itself
  // and now writes again are in none of the lists.
  const Case cases[] = {
      {"the first import's files and its run's", {}, false, 0,
       {".zones_baseline_090.xml.4242.1.part", "baseline_log.xml", "block_Zone_One.xml",
        "block_Zone_One_baseline_270.xml", "materials_baseline.xml", "report.html", "zones_baseline_000.xml"},
       {}, {}},
      {"the user's notes", {{"notes.txt", "mine"}}, false, 1, {}, {}, {}},
      {"the user's job.xml", {{"job.xml", "<butdata/>"}}, false, 1, {}, {}, {}},
      {"a job.xml changed since", {{"job.xml", "CHANGED"}}, false, 1, {}, {}, {}},
      {"the user's notes, forced", {{"notes.txt", "mine"}}, true, 0,
       {".zones_baseline_090.xml.4242.1.part", "baseline_log.xml", "block_Zone_One.xml",
        "block_Zone_One_baseline_270.xml", "materials_baseline.xml", "report.html", "zones_baseline_000.xml"},
       {}, {"notes.txt"}},
      {"a changed job.xml and a changed block file, forced",
       {{"job.xml", "CHANGED"}, {"block_Zone_One.xml", "CHANGED"}}, true, 0,
       {".zones_baseline_090.xml.4242.1.part", "baseline_log.xml", "block_Zone_One_baseline_270.xml",
        "materials_baseline.xml", "report.html", "zones_baseline_000.xml"},
       {"job.xml"}, {"block_Zone_One.xml"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out);
    // This import goes into an empty place, as the folder has just been removed, and leaves the
    // record that the second import goes by.
    ASSERT_EQ(importGbxml(first).status, 0);
    for (const char* name : runFiles) test::writeFile(out / name, "written by a run");
    for (const auto& [name, text] : c.before) {
      // "CHANGED" is a mark and not a text to write: the file keeps what the import wrote and gets
      // a comment at its end. Any other text replaces the file or makes a new one.
      if (text == "CHANGED") test::writeFile(out / name, test::readFile(out / name) + "<!-- mine -->");
      else test::writeFile(out / name, text);
    }
    // Taken after the run's and the user's files are in place, so it shows the folder exactly as
    // the second import finds it.
    const auto before = test::snapshotFolder(out);
    second.force = c.force;
    ImportResult r = importGbxml(second);
    EXPECT_EQ(r.status, c.status) << r.message;
    if (c.status != 0) {
      // The message gives the user's file in brackets. The refused cases each add one file, so the
      // first entry is the one to look for.
      EXPECT_NE(r.message.find("holds files this import did not write (" + c.before.front().first + ")"),
                std::string::npos)
          << r.message;
      EXPECT_NE(r.message.find("--force"), std::string::npos);
      // A refusal must come before any removal, as the run's files and the first model all have to
      // be there still.
      EXPECT_EQ(test::snapshotFolder(out), before) << "a refused import changed the folder";
      continue;
    }
    EXPECT_EQ(r.folder.removed, c.removed);
    EXPECT_EQ(r.folder.replaced, c.replaced);
    EXPECT_EQ(r.folder.kept, c.kept);
    // The second building's model, the user's kept files, and nothing of the first.
    std::set<std::string> names;
    for (const auto& [name, text] : test::snapshotFolder(out)) names.insert(name);
    // The six files of the second model, among them the record that a later import will need. The
    // user's kept files are added to them; anything else in the folder is a leftover.
    std::set<std::string> expected = {"job.xml", "settings.xml", "zones.xml", "materials.xml", "block_Second.xml",
                                      "import_record.json"};
    expected.insert(c.kept.begin(), c.kept.end());
    EXPECT_EQ(names, expected);
    // Compares with the text from before the import, which for a changed block file includes the
    // user's own line.
    for (const std::string& kept : c.kept) EXPECT_EQ(test::readFile(out / kept), before.at(kept)) << kept;
    // A third import over the second's own folder needs no force.
    second.force = false;
    if (c.kept.empty()) EXPECT_EQ(importGbxml(second).status, 0);
  }
}

// What the summary says of each kind of finding, printed and in the import
// record; the warnings stop the import with --strict, and nothing is written.
TEST(ImportSummaryLines, EachFindingIsSaid) {
  // Writes one point, for the loops put together below.
  auto corner = [](double x, double y, double z) {
    return fmt::format("<CartesianPoint><Coordinate>{}</Coordinate><Coordinate>{}</Coordinate><Coordinate>{}</Coordinate>"
                       "</CartesianPoint>", x, y, z);
  };
  // The south wall's four points just as the building text has them, line breaks and indents
  // included. Two cases use it as search text, so a change to the layout there has to be made here
  // too.
  const std::string wallAsWritten =
      "<CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>\n"
      "        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>\n"
      "        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>\n"
      "        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>";
  // A level square of 2 x 2 m at the top of the wall, half of it outside; its 4 m2 are in the
  // expected line.
  const std::string shade = "<Surface id=\"sh1\" surfaceType=\"Shade\"><PlanarGeometry><PolyLoop>" + corner(0, -1, 3) +
                            corner(2, -1, 3) + corner(2, 1, 3) + corner(0, 1, 3) + "</PolyLoop></PlanarGeometry></Surface>";
  // 3 x 11 = 33 m2, one metre below the floor. It names one space where an interior surface needs
  // a second one to border, and that makes the import skip it.
  const std::string ceiling = "<Surface id=\"uc1\" surfaceType=\"UndergroundCeiling\" constructionIdRef=\"c1\">"
                              "<AdjacentSpaceId spaceIdRef=\"sp1\"/><PlanarGeometry><PolyLoop>" +
                              corner(0, 0, -1) + corner(3, 0, -1) + corner(3, 11, -1) + corner(0, 11, -1) +
                              "</PolyLoop></PlanarGeometry></Surface>";
  const std::string door = "<Opening id=\"d1\" openingType=\"NonSlidingDoor\" constructionIdRef=\"cd\"><PlanarGeometry><PolyLoop>" +
                           corner(5, 0, 0) + corner(6, 0, 0) + corner(6, 0, 2) + corner(5, 0, 2) +
                           "</PolyLoop></PlanarGeometry></Opening>";
  // A construction with a U-value and no layers, so the 16 reaches the check on doors as it is
  // given.
  const std::string doorConstruction =
      "<Construction id=\"cd\"><U-value unit=\"WPerSquareMeterK\">16</U-value><Name>Steel door</Name></Construction>";
  // The number of warnings is stated apart from the lines, so a warning that no line expects still
  // fails the case. It also decides what the strict import has to do.
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;  // each a line of the printed summary, or its start
    std::size_t warnings;
  };
  // The leaning wall has its top edge moved from y 0 to y 5 at a height of 3 m, which makes atan(3
  // / 5) = 30.964 degrees from horizontal, well under the 60 a wall needs. The wall wound the
  // other way has the same four points in reverse, so its normal points to +y, into the room. For
  // the batt, R-11 in I-P units is 11 x 0.1761 = 1.937 m2K/W.
  const Case cases[] = {
      {"the room as read", kBuilding,
       {"read: surfaces 1 ExteriorWall 30 m2, 1 Roof 100 m2, 1 SlabOnGrade 100 m2\n", "read: openings 1 FixedWindow 3 m2\n",
        "parts: 5: 1 roofs, 2 slabs on grade, 1 walls, 1 windows\n"},
       0},
      {"a wall leaning back 31 degrees is a roof, its window a skylight",
       edited({{"<Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate>",
                "<Coordinate>10</Coordinate><Coordinate>5</Coordinate><Coordinate>3</Coordinate>"},
               {"<Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>\n      </PolyLoop></PlanarGeometry>\n      <Opening",
                "<Coordinate>0</Coordinate><Coordinate>5</Coordinate><Coordinate>3</Coordinate></CartesianPoint>\n      </PolyLoop></PlanarGeometry>\n      <Opening"}}),
       {"reclassified: s1 (ExteriorWall) as a roof: 30.964 degrees from horizontal: a wall is 60 degrees or more, a roof "
        "or floor less (facing up or down)\n",
        "reclassified: o1 (FixedWindow) as a skylight: glazing in a roof is a skylight\n"},
       0},
      {"a shade and an underground ceiling of one space are skipped",
       edited({{"  </Campus>", shade + ceiling + "\n  </Campus>"}}),
       {"skipped: 1 Shade surface (sh1; 4 m2): a shade, air surface or column: no part of the envelope\n",
        "skipped: 1 UndergroundCeiling surface (uc1; 33 m2): an interior surface with one space: no other block to "
        "border\n"},
       0},
      {"a construction's U-value stands in for its layers; a window's framing is taken as metal",
       edited({{"<Construction id=\"c1\"><LayerId layerIdRef=\"l1\"/><Name>Wall</Name></Construction>",
                "<Construction id=\"c1\"><U-value unit=\"WPerSquareMeterK\">0.5</U-value><Name>Wall</Name></Construction>"},
               {"<Name>Alu window</Name>", "<Name>Double glazing</Name>"}}),
       {"stand-in: construction c1 (Wall): no layers, one 0.1 m layer of R 1.83 m2K/W from its U-value 0.5\n",
        "stand-in: window w1: neither its frame nor its name says its framing; metal framing \"other\" (mfother) "
        "assumed\n"},
       0},
      {"a door at U 16", edited({{"</PlanarGeometry>\n      </Opening>", "</PlanarGeometry>\n      </Opening>" + door},
                                 {"<Zone id=\"z1\">", doorConstruction + "\n  <Zone id=\"z1\">"}}),
       {"warning: door construction cd (Steel door): U 16 W/m2K is above the 10 W/m2K of any door\n"}, 1},
      {"a window of SHGC 0.95 and U 0.3",
       edited({{"<U-value unit=\"WPerSquareMeterK\">2.5</U-value>", "<U-value unit=\"WPerSquareMeterK\">0.3</U-value>"},
               {"solarIncidentAngle=\"0\">0.6<", "solarIncidentAngle=\"0\">0.95<"}}),
       {"warning: window type w1 (Alu window): U 0.3 W/m2K is below the 0.5 W/m2K of any window or skylight\n",
        "warning: window type w1 (Alu window): SHGC 0.95 is above the 0.9 of clear single glazing\n"},
       2},
      {"R11 batt at R 8.32 m2K/W",
       edited({{"<Material id=\"m1\"><Name>Block</Name><Thickness unit=\"Meters\">0.2</Thickness><Conductivity "
                "unit=\"WPerMeterK\">0.5</Conductivity></Material>",
                "<Material id=\"m1\"><Name>Minwool batt R11</Name><R-value unit=\"SquareMeterKPerW\">8.32</R-value>"
                "</Material>"}}),
       {"warning: material m1 (Minwool batt R11): R 8.32 m2K/W is near the I-P R-11 its name gives, which is R "
        "1.937212022 m2K/W in SI: an I-P value labelled SI?\n"},
       1},
      {"a wall wound clockwise seen from outside is turned", edited({{wallAsWritten,
         "<CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>\n"
         "        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>\n"
         "        <CartesianPoint><Coordinate>10</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>\n"
         "        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>"}}),
       {"warning: surface s1 (ExteriorWall): its loop is wound clockwise seen from outside, its normal pointing into "
        "space sp1; the loop is turned\n"},
       1},
      {"a wall given as a RectangularGeometry",
       edited({{"<PlanarGeometry><PolyLoop>\n        " + wallAsWritten + "\n      </PolyLoop></PlanarGeometry>",
                "<RectangularGeometry><Azimuth>180</Azimuth><CartesianPoint><Coordinate>0</Coordinate><Coordinate>0"
                "</Coordinate><Coordinate>0</Coordinate></CartesianPoint><Tilt>90</Tilt><Width>10</Width><Height>3"
                "</Height></RectangularGeometry>"}}),
       {"from RectangularGeometry: s1 (its polygon built from corner, azimuth, tilt, width and height)\n",
        "read: surfaces 1 ExteriorWall 30 m2, 1 Roof 100 m2, 1 SlabOnGrade 100 m2\n"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    test::writeFile(dir / "building.xml", c.text);
    ImportOptions options = optionsFor(dir);
    ImportResult r = importGbxml(options);
    ASSERT_EQ(r.status, 0) << r.message;
    const std::string said = summaryText(options, r.model);
    // The line break put in front asks that the text begins a line; where the expected text ends
    // in one itself, the whole line is fixed.
    for (const std::string& line : c.lines) EXPECT_NE(said.find("\n" + line), std::string::npos) << line << said;
    EXPECT_EQ(r.model.summary.warnings.size(), c.warnings) << said;
    // The record holds the same summary.
    std::string error;
    // Read from the file in the output folder, so this covers the writing of the record as well as
    // what the model holds in memory.
    auto record = parseImportRecord(test::readFile(options.outputFolder / kImportRecordFile), error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->summaryJson, summaryJson(r.model));
    // The list of warnings is in the record even when it is empty, as the cases without a warning
    // show.
    EXPECT_NE(record->summaryJson.find("\"warnings\":["), std::string::npos);
    // The south wall keeps its sector whichever way its loop was wound, and
    // the rectangle gives the polygon's area.
    for (const ModelPart& p : r.model.blocks.front().parts)
      if (p.source == "s1" && p.orientation != "roof") EXPECT_EQ(p.orientation, "south");
    // --strict: every warning an error, nothing written.
    fs::remove_all(options.outputFolder);
    options.strict = true;
    ImportResult strict = importGbxml(options);
    // Strict changes nothing for a building without warnings: reclassified, skipped and assumed
    // items alone do not stop the import.
    EXPECT_EQ(strict.status, c.warnings ? 1 : 0) << strict.message;
    EXPECT_EQ(fs::exists(options.outputFolder), c.warnings == 0);
    if (c.warnings) EXPECT_NE(strict.message.find("--strict makes them errors"), std::string::npos);
  }
}

}  // namespace
}  // namespace qorbb::import
