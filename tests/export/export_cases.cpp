// Whole exports of the public gbXML buildings: import, baseline run through
// the library, export; every variant measured from its own polygons against
// the baseline model, then imported and run once more.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gbxml_export.h"
#include "import.h"
#include "import_record.h"
#include "report_model.h"
#include "rules/sectors.h"
#include "rules/vocabulary.h"
#include "support/test_support.h"
#include "xml/document.h"
#include "xml/number.h"

namespace qorbb::exporter {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// ---- The test's own reading of gbXML polygons -------------------------------
struct Vec {
  // Coordinates stay in the length unit of the file they were read from. The zero defaults also
  // let newell start its sums from a plain Vec.
  double x = 0, y = 0, z = 0;
};

// Reads the outer loop of a Surface or an Opening alike, in file order, which fixes the direction
// of the normal that newell gives. Nothing is scaled here; measure converts the areas to metres.
std::vector<Vec> loopOf(Element owner) {
  std::vector<Vec> points;
  Element loop = findChild(findChild(owner, "PlanarGeometry"), "PolyLoop");
  for (Element p = findChild(loop, "CartesianPoint"); p; p = findNextSibling(p, "CartesianPoint")) {
    Element c = findChild(p, "Coordinate");
    Vec v;
    v.x = parseNumber(elementText(c));
    // The assignment inside the argument moves c on to the second Coordinate, so that the next
    // line steps from there to the third.
    v.y = parseNumber(elementText(c = findNextSibling(c, "Coordinate")));
    v.z = parseNumber(elementText(findNextSibling(c, "Coordinate")));
    points.push_back(v);
  }
  return points;
}

// Twice the area vector (Newell); its length is twice the area.
Vec newell(const std::vector<Vec>& p) {
  // Each edge adds its share, so the result needs no convex shape and no chosen start corner. For
  // the square (0,0), (10,0), (10,10), (0,10) only the third edge adds to z, (10 - 0) * (10 + 10)
  // = 200: twice the area of 100, and pointing up because the corners run counter-clockwise seen
  // from above.
  Vec n;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec& a = p[i];
    // The modulo joins the last corner to the first; without it the closing edge would be missing
    // from the sums.
    const Vec& b = p[(i + 1) % p.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}
double areaOf(const std::vector<Vec>& p) {
  Vec n = newell(p);
  // With one or two points the terms cancel, so a degenerate loop has area 0.
  return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / 2;
}
Polygon asPolygon(const std::vector<Vec>& p) {
  Polygon out;
  for (const Vec& v : p) out.push_back({v.x, v.y, v.z});
  return out;
}

// Compares directions on the circle, where whole turns do not count: 359.995 and 0.005 differ by
// 359.99 one way and 0.01 the other, and the smaller is returned. Inputs may exceed 360, as 450
// against 90 gives 0.
double angleBetween(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360 - d);
}

// ---- The model files ----------------------------------------------------------
struct ModelPart {
  std::string name, ashraeType, orientation;
  // The part's own turn, read from its building_part; buildingRotate is read from the building
  // element and is the same for all parts of one geometry file. checkAzimuth adds both to the
  // sector's azimuth.
  double rotate = 0;
  double buildingRotate = 0;
};

// Tells doors from windows by the type prefix alone, so it has a meaning only for openings: a
// wall's type would pass as glazing too.
bool glazing(const ModelPart& p) { return p.ashraeType.rfind("opaquedoor", 0) != 0; }
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The parts of a variant's geometry files by gbXML id (the first one of a
// surface split into bands).
std::map<std::string, ModelPart> variantParts(const fs::path& folder, const std::string& suffix) {
  // Collected over all thermal blocks of the zone file. Since emplace never replaces an entry, a
  // gbXML id met again keeps the part that was read first.
  std::map<std::string, ModelPart> parts;
  CXmlDoc zones;
  zones.load(test::utf8(folder / import::kZoneFile));
  for (Element b = findChild(findChild(zones.rootElement("zutdata"), "thermal_blocks"), "thermal_block"); b;
       b = findNextSibling(b, "thermal_block")) {
    CXmlDoc geometry;
    // The zone file names each block's geometry file without the variant, so the suffix has to be
    // worked into the name to open the file the run wrote for this variant.
    geometry.load(test::utf8(folder / variantFileName(getAttribute(b, "input"), suffix)));
    Element building = findChild(geometry.rootElement("vutdata"), "building");
    // EXPECT is used rather than ASSERT because a fatal assertion can only return from a void
    // function, and this one returns a map. The same holds for the other helpers here that return
    // values.
    EXPECT_TRUE(building) << getAttribute(b, "input") << suffix;
    const double rotate = parseNumber(getAttribute(building, "rotate"));
    for (Element p = findChild(findChild(building, "building_parts"), "building_part"); p;
         p = findNextSibling(p, "building_part"))
      parts.emplace(getAttribute(p, "gbxml_id"),
                    ModelPart{getAttribute(p, "name"), getAttribute(p, "ashraetype"), getAttribute(p, "orientation"),
                              parseNumber(getAttribute(p, "rotate")), rotate});
  }
  return parts;
}

// The baseline material file's constructions by name.
std::map<std::string, Element> constructions(const CXmlDoc& materials) {
  // The children are taken whatever their element name is, since the list mixes kinds of
  // construction. The Elements belong to the caller's document, which measure keeps loaded for as
  // long as it uses the map.
  std::map<std::string, Element> out;
  Element list = findChild(materials.rootElement("mutdata"), "building_parts");
  for (Element c = firstChildElement(list); c; c = nextSiblingElement(c)) out.emplace(getAttribute(c, "name"), c);
  return out;
}

// Looks only at direct children of root, so a caller after Surfaces has to pass the Campus and not
// the gbXML root.
std::map<std::string, Element> byId(Element root, const char* name) {
  std::map<std::string, Element> out;
  for (Element e = findChild(root, name); e; e = findNextSibling(e, name)) out.emplace(getAttribute(e, "id"), e);
  return out;
}

// What the polygons of one exported variant add up to, in m2.
struct Measured {
  // The gross areas contain the windows or skylights but leave out every other opening, as a wall
  // of 30 m2 with a 9 m2 window and a 2 m2 door counts as 28.
  double glazing = 0, grossWall = 0, skylight = 0, grossRoof = 0;
  SectorArray glazingBySector{};
};

// Measures one exported variant and checks it part by part: openings inside
// their hosts and clear of each other, azimuths, window and door values.
Measured measure(const fs::path& file, const fs::path& folder, const std::string& suffix,
                 const report::BaselineReport& report) {
  // Works from the file's polygons; the run's files supply only the names, orientations and
  // expected values. The areas are summed while the checks go on, and a failed check does not stop
  // the sums.
  Measured m;
  CXmlDoc doc;
  doc.load(test::utf8(file));
  Element root = doc.rootElement("gbXML");
  EXPECT_TRUE(root) << file;
  EXPECT_FALSE(getAttribute(root, "version").empty());
  const std::string unit = getAttribute(root, "lengthUnit");
  // Areas need the square of this factor: 100 square feet become 100 * 0.3048 * 0.3048 = 9.290304
  // m2. Any unit other than Feet and Yards is taken as metres.
  const double metres = unit == "Feet" ? 0.3048 : unit == "Yards" ? 0.9144 : 1.0;
  const double m2 = metres * metres;
  Element campus = findChild(root, "Campus");
  // The polygons are drawn against the model's own north; checkAzimuth adds this angle to get an
  // azimuth that can be compared with the orientations in the geometry files.
  const double cadAzimuth = parseNumber(elementText(findChild(findChild(campus, "Location"), "CADModelAzimuth")));
  const auto parts = variantParts(folder, suffix);
  CXmlDoc materials;
  materials.load(test::utf8(folder / "materials_baseline.xml"));
  const auto materialParts = constructions(materials);
  const auto windowTypes = byId(root, "WindowType");
  const auto gbConstructions = byId(root, "Construction");
  // The U-factors of the run's layers; a slab's F-factor has none.
  std::map<std::string, double> opaqueU;
  std::set<std::string> fFactor;
  for (const report::OpaqueCheck& c : report.opaque) {
    // An F-factor wins over a computed value, so a name met with an F-factor is not given a
    // U-factor from the same entry. Entries with neither are in no collection and their U-value
    // goes unchecked.
    if (c.fFactor) fFactor.insert(c.name);
    else if (c.computed) opaqueU[c.name] = *c.computed;
  }

  auto checkAzimuth = [&](Element e, const ModelPart& p, const std::vector<Vec>& polygon) {
    // A part without a compass orientation has no expected azimuth, and fewer than three points
    // have no normal to measure.
    if (!isCompassName(p.orientation) || polygon.size() < 3) return;
    const Vec n = newell(polygon);
    // Floors face a compass direction too; their azimuth says nothing.
    if (std::fabs(n.z) > 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z)) return;
    // With x as the first argument the angle runs clockwise from the y axis, as azimuths do: a
    // normal along +x gives atan2(1, 0), or 90 degrees, and one along -y gives 180.
    const double measured = std::atan2(n.x, n.y) * 180 / std::numbers::pi + cadAzimuth;
    const double expected = sectorAzimuth(compassSector(p.orientation), p.rotate) + p.buildingRotate;
    EXPECT_LT(angleBetween(measured, expected), 0.01) << getAttribute(e, "id") << " " << p.orientation << " " << p.rotate;
  };

  for (Element s = findChild(campus, "Surface"); s; s = findNextSibling(s, "Surface")) {
    const std::string id = getAttribute(s, "id");
    auto part = parts.find(id);
    // A surface that the variant's geometry files do not name has no expected values, and neither
    // it nor its openings enter any total.
    if (part == parts.end()) continue;
    const std::vector<Vec> host = loopOf(s);
    checkAzimuth(s, part->second, host);
    const bool wall = startsWith(part->second.name, "walls_steel_framed");
    const bool roof = startsWith(part->second.name, "roofs_ins_above_deck");
    // The baseline opaque U-factor, as the run's material file gives it.
    auto c = gbConstructions.find(getAttribute(s, "constructionIdRef"));
    EXPECT_NE(c, gbConstructions.end()) << id;
    // Asking count first keeps the subscript below from adding a zero entry for a part without a
    // computed U-factor. The tolerance is relative, one part in 1e9 of the expected value.
    if (c != gbConstructions.end() && opaqueU.count(part->second.name))
      EXPECT_NEAR(parseNumber(elementText(findChild(c->second, "U-value"))), opaqueU[part->second.name],
                  1e-9 * opaqueU[part->second.name])
          << id;
    // A part described by an F-factor must not come out with a U-value in its exported
    // construction.
    if (c != gbConstructions.end() && fFactor.count(part->second.name)) EXPECT_FALSE(findChild(c->second, "U-value")) << id;
    // notGlazing gathers the doors and any opening without a part of its own; after the loop it is
    // taken off the host area. Windows stay in, which is what makes the result a gross area.
    double hostArea = areaOf(host) * m2, notGlazing = 0;
    std::vector<std::vector<Vec>> openings;
    for (Element o = findChild(s, "Opening"); o; o = findNextSibling(o, "Opening")) {
      const std::vector<Vec> polygon = loopOf(o);
      openings.push_back(polygon);
      const double a = areaOf(polygon) * m2;
      auto op = parts.find(getAttribute(o, "id"));
      // The test for a missing part must come first, since op may only be dereferenced when the id
      // was found.
      if (op == parts.end() || !glazing(op->second)) {
        notGlazing += a;
      } else if (op->second.orientation == "roof") {
        m.skylight += a;
      } else {
        m.glazing += a;
        // The opening's true azimuth is its sector's azimuth plus its own turn and the building's.
        // Its area is then shared between two sectors by weight, so that the sums can be held
        // against the sector sums in the run's report.
        const SectorSplit split = splitAzimuth(sectorAzimuth(compassSector(op->second.orientation), op->second.rotate) +
                                               op->second.buildingRotate);
        m.glazingBySector[static_cast<std::size_t>(split.first)] += split.firstWeight * a;
        m.glazingBySector[static_cast<std::size_t>(split.second)] += split.secondWeight * a;
      }
      if (op == parts.end()) continue;
      checkAzimuth(o, op->second, polygon);
      // U and SHGC of the opening against the baseline material file.
      auto baseline = materialParts.find(op->second.name);
      EXPECT_NE(baseline, materialParts.end()) << op->second.name;
      if (baseline == materialParts.end()) continue;
      const double u = parseNumber(getAttribute(baseline->second, "u_value"));
      if (glazing(op->second)) {
        auto type = windowTypes.find(getAttribute(o, "windowTypeIdRef"));
        EXPECT_NE(type, windowTypes.end()) << getAttribute(o, "id");
        if (type == windowTypes.end()) continue;
        EXPECT_DOUBLE_EQ(parseNumber(elementText(findChild(type->second, "U-value"))), u);
        // The material file gives solar transmission in per cent and gbXML a fraction, so 40 there
        // must read 0.4 here.
        EXPECT_DOUBLE_EQ(parseNumber(elementText(findChild(type->second, "SolarHeatGainCoeff"))),
                         parseNumber(getAttribute(baseline->second, "solar_transmission_total")) / 100);
      } else {
        // Opaque doors point to a Construction, as walls do, where windows point to a WindowType;
        // only the U-value is compared for them.
        auto door = gbConstructions.find(getAttribute(o, "constructionIdRef"));
        EXPECT_NE(door, gbConstructions.end()) << getAttribute(o, "id");
        if (door != gbConstructions.end())
          EXPECT_DOUBLE_EQ(parseNumber(elementText(findChild(door->second, "U-value"))), u);
      }
    }
    // Every opening inside its host (to the source's own precision) and
    // clear of the others.
    for (std::size_t i = 0; i < openings.size(); ++i) {
      // Without the small tolerance an opening that shares an edge with its host, such as a band
      // running the full width of a wall, could fail on rounding alone.
      EXPECT_TRUE(insidePolygon(asPolygon(openings[i]), asPolygon(host), 1e-6)) << id << " opening " << i;
      // Stopping below i tests each pair once and never an opening against itself.
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(polygonsOverlap(asPolygon(openings[i]), asPolygon(openings[j]))) << id << " " << i << " " << j;
    }
    // Only hosts with one of the two name prefixes enter the gross areas; openings were already
    // added above whatever their host was.
    if (wall) m.grossWall += hostArea - notGlazing;
    if (roof) m.grossRoof += hostArea - notGlazing;
  }
  return m;
}

// ---- Import, run, export ------------------------------------------------------
struct Case {
  const char* file;
  const char* edition;
  const char* buildingType;  // empty: none
};

// Both steps have to succeed before anything can be exported: the import writes the job and model
// files into the folder, and the run adds the variants and the report. Failures are recorded but
// the function still returns the folder.
fs::path importAndRun(const fs::path& gbxml, const fs::path& folder, const Case& c) {
  import::ImportOptions options;
  options.input = gbxml;
  options.outputFolder = folder;
  options.climateZone = "zone5";
  options.settings = fs::path(QORBB_SETTINGS_DIR) / (std::string("settings-90.1-") + c.edition + "-si.xml");
  options.buildingAreaType = c.buildingType;
  const import::ImportResult imported = import::importGbxml(options);
  EXPECT_EQ(imported.status, 0) << imported.message;
  // The job is started by its bare file name, so the model folder has to be the working directory
  // during the run.
  test::ScopedCwd cwd(folder);
  EXPECT_EQ(QORBB_run(import::kJobFile), QORBB_OK);
  return folder;
}

// Reads the report afresh at each call, so a call after an export sees what the export added. When
// it cannot be read, the test is marked failed and an empty report is returned, which spares
// callers an access to an empty optional.
report::BaselineReport reportOf(const fs::path& folder) {
  std::string error;
  auto report = report::readBaselineReport(folder, import::kJobFile, error);
  EXPECT_TRUE(report) << error;
  return report ? *report : report::BaselineReport{};
}

// A building without walls or roofs of the measured kind gives 0 here instead of a division by
// zero.
double ratio(double part, double whole) { return whole > 0 ? part / whole : 0; }

class ExportedBuilding : public ::testing::TestWithParam<Case> {};

// The chain is source, import, run, report, export, then measurement of the four files, and at
// last the first file goes through import and run again. The first report is the yardstick
// throughout: its baseline must be found in the exported polygons, and must come back as the
// proposed building of the second run.
TEST_P(ExportedBuilding, VariantsMeasuredRoundTripAndBaselineOfTheBaseline) {
  const Case& c = GetParam();
  TempDir dir;
  const fs::path model = importAndRun(test::fixturePath(std::string("gbxml/") + c.file), dir / "model", c);
  const report::BaselineReport first = reportOf(model);
  const ExportResult exported = exportBaseline({model, import::kJobFile, {}});
  // This and the next assertion must be fatal, because the code below indexes exported.written up
  // to 3.
  ASSERT_EQ(exported.status, 0) << exported.message;
  ASSERT_EQ(exported.written.size(), 4u);
  // The report names the files.
  std::vector<std::string> names;
  for (const fs::path& f : exported.written) names.push_back(f.filename().string());
  // The report is read again because first was loaded before the export and cannot hold the file
  // names yet. The order has to match as well.
  EXPECT_EQ(reportOf(model).exportedFiles, names);

  // Serves as the scale for the area tolerances, so large and small buildings are held to the same
  // relative precision: with 1000 m2 in total the allowance is 1e-6 m2.
  const double total = first.baseline.grossWall() + first.baseline.grossRoof();
  const char* suffixes[] = {"_baseline_000", "_baseline_090", "_baseline_180", "_baseline_270"};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(suffixes[i]);
    EXPECT_EQ(exported.written[i].filename().string(), fs::path(c.file).stem().string() + suffixes[i] + ".xml");
    const Measured m = measure(exported.written[i], model, suffixes[i], first);
    EXPECT_NEAR(m.glazing, first.baseline.glazing, 1e-9 * total);
    // The polygons' gross wall leaves the doors out; the stable baseline's
    // counts its opaque doors in.
    EXPECT_NEAR(m.grossWall, first.baseline.grossWall() - first.baseline.door, 1e-9 * total);
    EXPECT_NEAR(m.skylight, first.baseline.skylight, 1e-9 * total);
    EXPECT_NEAR(m.grossRoof, first.baseline.grossRoof(), 1e-9 * total);
    // Only the first variant is compared by sector. In the others the building is turned by 90,
    // 180 or 270 degrees, which moves the glazing to other sectors while the totals stay the same.
    if (i == 0)
      for (int s = 0; s < sectorCount; ++s)
        EXPECT_NEAR(m.glazingBySector[static_cast<std::size_t>(s)], first.baseline.glazingBySector[static_cast<std::size_t>(s)],
                    1e-9 * total)
            << report::sectorName(s);
    // The ratios the baseline asks for: 40 % at most, or the building type's.
    const double wwr = ratio(m.glazing, m.grossWall);
    // The fixed limit of 40 % is asserted for 2007 only; for 2019 the share depends on the
    // building type, and comparing with the run's own glazing area above covers it.
    if (std::string(c.edition) == "2007") EXPECT_LE(wwr, 0.4 + 1e-9);
    if (i == 0)
      std::cout << c.file << " " << c.edition << " " << c.buildingType << ": window-to-wall proposed "
                << ratio(first.proposed.glazing, first.proposed.grossWall()) << ", exported " << wwr
                << "; skylight-to-roof proposed " << ratio(first.proposed.skylight, first.proposed.grossRoof())
                << ", exported " << ratio(m.skylight, m.grossRoof) << "\n";
  }

  // A surface's rectangle turns its azimuth with the variant.
  {
    // Surfaces without a RectangularGeometry azimuth are left out, in the source as in the
    // exports, so the two maps can be compared by size.
    auto azimuths = [](const fs::path& file) {
      std::map<std::string, double> out;
      CXmlDoc doc;
      doc.load(test::utf8(file));
      for (Element s = findChild(findChild(doc.rootElement("gbXML"), "Campus"), "Surface"); s;
           s = findNextSibling(s, "Surface"))
        if (Element a = findChild(findChild(s, "RectangularGeometry"), "Azimuth"))
          out.emplace(getAttribute(s, "id"), parseNumber(elementText(a)));
      return out;
    };
    const auto proposed = azimuths(test::fixturePath(std::string("gbxml/") + c.file));
    for (std::size_t i = 0; i < 4; ++i) {
      const auto turnedAzimuths = azimuths(exported.written[i]);
      // Equal sizes, together with at() finding every source id, show that no azimuth was lost or
      // added. A source azimuth of 180 in the fourth variant is expected at 180 + 270 = 450, which
      // angleBetween treats as 90.
      ASSERT_EQ(turnedAzimuths.size(), proposed.size());
      for (const auto& [id, azimuth] : proposed)
        EXPECT_LT(angleBetween(turnedAzimuths.at(id), azimuth + 90.0 * static_cast<double>(i)), 1e-9) << id;
    }
  }
  {
    std::string error;
    const auto outlines = baselineOutlines({model, import::kJobFile, {}}, error);
    ASSERT_TRUE(outlines) << error;
    int openings = 0, bands = 0;
    for (const SurfaceOutline& s : outlines->front().surfaces)
      for (const OpeningOutline& o : s.openings) {
        ++openings;
        // The flag counts as 0 or 1 in the sum. These numbers are only printed, and nothing is
        // asserted about them.
        bands += o.band;
      }
    std::cout << c.file << " " << c.edition << ": " << openings << " openings drawn, " << bands << " of them bands\n";
  }

  // Round trip: the exported _000 building imported and run again.
  const fs::path again = importAndRun(exported.written[0], dir / "again", c);
  const report::BaselineReport second = reportOf(again);
  // Keeps the first building's total as the scale for the second run as well, and names the
  // compared quantity when it fails.
  auto same = [&](double a, double b, const char* what) { EXPECT_NEAR(a, b, 1e-9 * total) << what; };
  for (int s = 0; s < sectorCount; ++s) {
    SCOPED_TRACE(report::sectorName(s));
    const auto k = static_cast<std::size_t>(s);
    same(second.proposed.glazingBySector[k], first.baseline.glazingBySector[k], "glazing");
    // The baseline trades window area for wall area inside a sector, so only the sum of both can
    // be compared with the first proposed building.
    same(second.proposed.wallBySector[k] + second.proposed.glazingBySector[k],
         first.proposed.wallBySector[k] + first.proposed.glazingBySector[k], "gross wall");
    // The baseline of the baseline is the baseline.
    same(second.baseline.glazingBySector[k], second.proposed.glazingBySector[k], "glazing again");
    // A second baseline run has nothing left to change: what it makes of the exported building
    // equals that building.
    same(second.baseline.wallBySector[k], second.proposed.wallBySector[k], "wall again");
  }
  same(second.proposed.glazing, first.baseline.glazing, "glazing");
  same(second.proposed.grossWall(), first.baseline.grossWall(), "gross wall");
  same(second.proposed.skylight, first.baseline.skylight, "skylights");
  same(second.proposed.grossRoof(), first.baseline.grossRoof(), "gross roof");
  same(second.baseline.skylight, second.proposed.skylight, "skylights again");
  same(second.baseline.roof, second.proposed.roof, "roof again");

  std::map<std::string, double> firstOpaque, secondOpaque;
  // A construction without a computed value is stored as -1, so it must lack one in both runs for
  // the maps to be equal.
  for (const report::OpaqueCheck& o : first.opaque) firstOpaque[o.name] = o.computed.value_or(-1);
  for (const report::OpaqueCheck& o : second.opaque) secondOpaque[o.name] = o.computed.value_or(-1);
  EXPECT_EQ(firstOpaque, secondOpaque);
  using Window = std::tuple<std::string, std::string, std::string, std::string, std::string>;
  // The multisets are reduced to sets before the comparison, so a window that is listed a
  // different number of times in the two reports is no difference.
  std::multiset<Window> firstWindows, secondWindows;
  for (const report::WindowCheck& w : first.windows)
    firstWindows.insert({w.row, w.occupancy, w.baselineU, w.baselineTotal, w.baselineDirect});
  for (const report::WindowCheck& w : second.windows)
    secondWindows.insert({w.row, w.occupancy, w.baselineU, w.baselineTotal, w.baselineDirect});
  // The same baseline windows: only those that the first run made and a
  // building still uses come back.
  std::set<Window> firstSet(firstWindows.begin(), firstWindows.end()), secondSet(secondWindows.begin(), secondWindows.end());
  EXPECT_EQ(firstSet, secondSet);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// which is why the edition is added: 11_Jay_St.xml with 2007 becomes 11_Jay_St_2007. The cast is
// needed because isalnum is undefined for negative char values.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = fs::path(info.param.file).stem().string() + "_" + info.param.edition;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// Six models run under both editions, twelve cases in all. The 2007 cases name no building type
// and the 2019 cases each name one.
INSTANTIATE_TEST_SUITE_P(
    OpenStudioModels, ExportedBuilding,
    ::testing::Values(Case{"TwoStoryOffice_Trane.xml", "2007", ""},
                      Case{"TwoStoryOffice_Trane.xml", "2019", "Office <= 5,000 sq ft"},
                      Case{"gbXMLStandard_Single_Family_Residential_2016.xml", "2007", ""},
                      Case{"gbXMLStandard_Single_Family_Residential_2016.xml", "2019", "Office 5,000 to 50,000 sq ft"},
                      Case{"11_Jay_St.xml", "2007", ""}, Case{"11_Jay_St.xml", "2019", "Retail (stand alone)"},
                      Case{"TestCube.xml", "2007", ""}, Case{"TestCube.xml", "2019", "All others"},
                      Case{"TestCubeAlternateUnits.xml", "2007", ""},
                      Case{"TestCubeAlternateUnits.xml", "2019", "All others"}, Case{"seb.xml", "2007", ""},
                      Case{"seb.xml", "2019", "Office 5,000 to 50,000 sq ft"}),
    caseName);

}  // namespace
}  // namespace qorbb::exporter

namespace qorbb::exporter {
namespace {

// ---- A small box made for the cases ---------------------------------------------
// tests/fixtures/export/gable_box.xml: 10 x 10 m, walls 3 m to the eaves, a
// gable roof to 5 m; windows 9.6 m wide in the south and north walls, one on
// the west gable's bottom edge, a skylight in the south slope (6 % of the
// roof). It validates against the gbXML 6.01 schema, and so do its exports.

struct BoxCase {
  const char* edition;
  const char* buildingType;
  bool band;          // the grown windows of the south, north and west walls become bands
  double skylightShare;  // of the gross roof
};

// The opening's polygon in an exported file by id; empty when it is not there.
std::vector<Vec> openingLoop(Element root, const std::string& id) {
  // Searches the whole document rather than one surface, so the caller needs to know only the
  // opening's id and not its host.
  for (Element e = root; e; e = nextElementInDocumentOrder(e))
    if (elementNameIs(e, "Opening") && getAttribute(e, "id") == id) return loopOf(e);
  return {};
}

// Covers what the public models may not: windows that must shrink in one case and grow beyond a
// rectangle's room in another, and a skylight in a sloping plane. Every variant is turned back to
// the fixture's position before its corners are checked.
TEST(ExportedBox, BandsAnEdgeOpeningAndASkylightInAPitchedRoof) {
  const BoxCase cases[] = {
      {"2007", "", false, 0.05},
      {"2019", "Office > 50,000 sq ft", true, 0.03},
      {"2019", "Office 5,000 to 50,000 sq ft", false, 0.03},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + c.buildingType);
    TempDir dir;
    const fs::path model = importAndRun(test::fixturePath("export/gable_box.xml"), dir / "model",
                                        Case{"gable_box.xml", c.edition, c.buildingType});
    const report::BaselineReport first = reportOf(model);
    const ExportResult exported = exportBaseline({model, import::kJobFile, {}});
    ASSERT_EQ(exported.status, 0) << exported.message;
    const double gross = first.baseline.grossRoof();
    // The fixture's skylight takes 6 % of the roof, so it must shrink in all three cases, to 5 or
    // 3 %.
    EXPECT_NEAR(first.baseline.skylight, c.skylightShare * gross, 1e-9 * gross);
    // The drawing's outlines are the exported polygons (the box is in metres).
    std::string error;
    const auto outlines = baselineOutlines({model, import::kJobFile, {}}, error);
    ASSERT_TRUE(outlines) << error;
    ASSERT_EQ(outlines->size(), exported.written.size());
    int bands = 0;
    for (std::size_t i = 0; i < outlines->size(); ++i) {
      CXmlDoc doc;
      doc.load(test::utf8(exported.written[i]));
      for (const SurfaceOutline& surface : (*outlines)[i].surfaces)
        for (const OpeningOutline& o : surface.openings) {
          bands += o.band;
          const std::vector<Vec> written = openingLoop(doc.rootElement("gbXML"), o.id);
          // A fatal check, since the loop below uses one index for both polygons. It also demands
          // the same starting corner and the same order of corners.
          ASSERT_EQ(written.size(), o.polygon.size()) << o.id;
          for (std::size_t k = 0; k < written.size(); ++k) {
            EXPECT_NEAR(written[k].x, o.polygon[k].x, 1e-12) << o.id;
            EXPECT_NEAR(written[k].y, o.polygon[k].y, 1e-12) << o.id;
            EXPECT_NEAR(written[k].z, o.polygon[k].z, 1e-12) << o.id;
          }
        }
    }
    // Three windows become bands in each of the four variants, so twelve are expected in total, or
    // none when the windows shrink.
    EXPECT_EQ(bands, c.band ? 4 * 3 : 0);
    for (std::size_t i = 0; i < exported.written.size(); ++i) {
      SCOPED_TRACE(i);
      const char* suffix[] = {"_baseline_000", "_baseline_090", "_baseline_180", "_baseline_270"};
      const Measured m = measure(exported.written[i], model, suffix[i], first);
      EXPECT_NEAR(m.glazing, first.baseline.glazing, 1e-9 * first.baseline.grossWall());
      EXPECT_NEAR(m.skylight, first.baseline.skylight, 1e-9 * gross);
      CXmlDoc doc;
      doc.load(test::utf8(exported.written[i]));
      Element root = doc.rootElement("gbXML");
      // The stable baseline's roofs carry their solar reflectance and thermal
      // emittance; 2007 names none.
      const bool stable = std::string(c.edition) == "2019";
      int roofs = 0;
      for (Element k = findChild(root, "Construction"); k; k = findNextSibling(k, "Construction")) {
        if (elementText(findChild(k, "Name")).rfind("roofs_ins_above_deck", 0) != 0) continue;
        ++roofs;
        Element reflectance = findChild(k, "Reflectance"), emittance = findChild(k, "Emittance");
        // Presence is checked in both directions: the elements must be there for 2019 and absent
        // for 2007, after which there is nothing to read for 2007.
        ASSERT_EQ(static_cast<bool>(reflectance), stable);
        ASSERT_EQ(static_cast<bool>(emittance), stable);
        if (!stable) continue;
        EXPECT_EQ(elementText(reflectance), "0.3");
        EXPECT_EQ(getAttribute(reflectance, "type"), "ExtSolar");
        EXPECT_EQ(elementText(emittance), "0.9");
        EXPECT_EQ(getAttribute(emittance, "type"), "ExtIR");
      }
      // Without this, a file with no matching roof construction would pass the loop unchecked.
      EXPECT_GT(roofs, 0);
      // The skylight shrinks about its centre in the south slope, however
      // the building is turned.
      const std::vector<Vec> skylight = openingLoop(root, "skylight");
      ASSERT_EQ(skylight.size(), 4u);
      Vec centre;
      // Each corner adds a quarter, which gives the centre only because the size was just asserted
      // to be 4.
      for (const Vec& v : skylight) centre = {centre.x + v.x / 4, centre.y + v.y / 4, centre.z + v.z / 4};
      // The south slope rises from 3 m at y = 0 to 5 m at y = 5, so the skylight's centre at y =
      // 2.5 lies at 3 + 2.5 * 2 / 5 = 4 m. The expected point turns with the variant.
      const Point expected = turned(Point{5, 2.5, 4}, 90.0 * static_cast<double>(i));
      EXPECT_NEAR(centre.x, expected.x, 1e-9);
      EXPECT_NEAR(centre.y, expected.y, 1e-9);
      EXPECT_NEAR(centre.z, expected.z, 1e-9);
      for (const Vec& v : skylight) {
        const Point unturned = turned(Point{v.x, v.y, v.z}, -90.0 * static_cast<double>(i));
        // Turning back restores the y on which the slope depends; the height itself is not changed
        // by a turn about the vertical. Each corner must still lie in the roof plane.
        EXPECT_NEAR(v.z, 3 + unturned.y * 2 / 5, 1e-9);
      }
      // Grown, the wide windows and the one on the gable's edge become bands
      // from edge to edge of their walls; shrunk, each keeps four corners
      // inside its wall.
      for (const char* id : {"window_south", "window_north", "window_west"}) {
        const std::vector<Vec> w = openingLoop(root, id);
        ASSERT_FALSE(w.empty()) << id;
        // Starting beyond any real coordinate lets the first corner set both limits.
        double low = 1e300, high = -1e300;
        for (const Vec& v : w) {
          const Point p = turned(Point{v.x, v.y, v.z}, -90.0 * static_cast<double>(i));
          // The west wall runs along y and the other two along x, each from 0 to 10 m, so one pair
          // of limits serves all three.
          const double along = std::string(id) == "window_west" ? p.y : p.x;
          low = std::min(low, along);
          high = std::max(high, along);
        }
        if (c.band) {
          EXPECT_NEAR(low, 0, 1e-9) << id;
          EXPECT_NEAR(high, 10, 1e-9) << id;
        } else {
          EXPECT_GT(low, 0) << id;
          EXPECT_LT(high, 10) << id;
        }
      }
    }
  }
}

// ---- Bad input ---------------------------------------------------------------------
TEST(ExportRefuses, BadInputWritesNothing) {
  // What a case hands over to the export once its folder is prepared.
  struct Setup {
    fs::path folder;     // the run's working folder
    fs::path output;     // -o; empty: the job's folder
  };
  struct BadCase {
    const char* what;
    // Builds the whole situation inside the given temporary folder, so each case starts from
    // nothing and none depends on another.
    std::function<Setup(const fs::path& dir)> make;
    const char* message;  // a part of what the export says
  };
  // A model imported from a copy of seb.xml in the folder, and run.
  auto imported = [](const fs::path& dir, const char* sourceName, const char* type, bool run) {
    // The copy lets a case alter or delete the source without touching the shared fixture, and its
    // name decides what the exported files will be called.
    fs::copy_file(test::fixturePath("gbxml/seb.xml"), dir / sourceName);
    import::ImportOptions options;
    options.input = dir / sourceName;
    options.outputFolder = dir / "model";
    options.climateZone = "zone5";
    // A building type selects the 2019 settings and an empty one the 2007 settings.
    options.settings = fs::path(QORBB_SETTINGS_DIR) / (std::string("settings-90.1-") + (*type ? "2019" : "2007") + "-si.xml");
    options.buildingAreaType = type;
    EXPECT_EQ(import::importGbxml(options).status, 0);
    // Leaving the run out gives a model that is imported but has no variants yet.
    if (run) {
      test::ScopedCwd cwd(dir / "model");
      EXPECT_EQ(QORBB_run(import::kJobFile), QORBB_OK);
    }
    return dir / "model";
  };
  const BadCase cases[] = {
      {"a model not made by qorbb import",
       [](const fs::path& dir) {
         // The example has its own job file and runs without error, yet no import stands behind
         // it, so the export has no source building to work from.
         test::copyFolder(test::examplePath("office"), dir / "office");
         test::ScopedCwd cwd(dir / "office");
         EXPECT_EQ(QORBB_run("job.xml"), QORBB_OK);
         return Setup{dir / "office", {}};
       },
       "was not made by qorbb import"},
      {"a variant that was not written",
       [&](const fs::path& dir) { return Setup{imported(dir, "seb.xml", "", false), {}}; }, "was not written"},
      {"a source changed since the import",
       [&](const fs::path& dir) {
         Setup s{imported(dir, "seb.xml", "", true), {}};
         // One trailing space leaves the XML content as it was but alters the file, and that is
         // enough for a refusal.
         test::writeFile(dir / "seb.xml", test::readFile(dir / "seb.xml") + " ");
         return s;
       },
       "has changed since"},
      {"a source gone since the import",
       [&](const fs::path& dir) {
         Setup s{imported(dir, "seb.xml", "", true), {}};
         fs::remove(dir / "seb.xml");
         return s;
       },
       "is gone"},
      {"an import record that is none",
       [&](const fs::path& dir) {
         Setup s{imported(dir, "seb.xml", "", true), {}};
         // This is well-formed JSON whose source is a number, so the refusal has to come from
         // checking the contents and not from a syntax error.
         test::writeFile(s.folder / import::kImportRecordFile, "{\"source\": 3}");
         return s;
       },
       "is no import record"},
      {"an opening that cannot be placed",
       [&](const fs::path& dir) { return Setup{imported(dir, "seb.xml", "Office > 50,000 sq ft", true), {}}; },
       "surface Smalloffice_1_Wall_6: opening Sub_Surface_4 cannot be placed"},
      // A source named zones.xml exports as zones_baseline_000.xml, the name
      // of the run's own zone file.
      {"a model file in the way",
       [&](const fs::path& dir) { return Setup{imported(dir, "zones.xml", "", true), {}}; },
       "would be written over"},
      {"an output folder that is not there",
       [&](const fs::path& dir) { return Setup{imported(dir, "seb.xml", "", true), dir / "nowhere"}; },
       "is not a folder"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const Setup setup = c.make(dir.path());
    // Taken after make has finished, so that the files of the import and the run belong to the
    // expected state.
    const auto before = test::snapshotFolder(dir.path());
    const ExportResult result = exportBaseline({setup.folder, "job.xml", setup.output});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    EXPECT_TRUE(result.written.empty());
    // The snapshot covers the whole temporary folder, with source, model and report, so a
    // half-written export or a touched report would show up here too.
    EXPECT_EQ(test::snapshotFolder(dir.path()), before);
  }
}

}  // namespace
}  // namespace qorbb::exporter

namespace qorbb::exporter {
namespace {

// Surfaces between blocks next to a semiheated block take the construction
// the run renamed their border to; every other interior surface keeps its own.
TEST(ExportedBorders, SemiheatedBordersTakeTheirBaselineConstruction) {
  // The names of the borders are compared before and after the run, which sorts the exported
  // surfaces into those that must take a new construction and those that must keep the source's.
  TempDir dir;
  import::ImportOptions options;
  options.input = test::fixturePath("gbxml/TwoStoryOffice_Trane.xml");
  options.outputFolder = dir / "model";
  options.climateZone = "zone5";
  // Turns the model's unconditioned spaces into semiheated blocks, which gives the run borders to
  // rename.
  options.unconditionedAsSemiheated = true;
  options.settings = fs::path(QORBB_SETTINGS_DIR) / "settings-90.1-2007-si.xml";
  ASSERT_EQ(import::importGbxml(options).status, 0);
  {
    test::ScopedCwd cwd(options.outputFolder);
    ASSERT_EQ(QORBB_run(import::kJobFile), QORBB_OK);
  }
  const ExportResult exported = exportBaseline({options.outputFolder, import::kJobFile, {}});
  ASSERT_EQ(exported.status, 0) << exported.message;

  // Maps each border's gbXML id to the name of its construction; the same reading serves the zone
  // file of the import and that of the variant.
  auto borders = [](const fs::path& file) {
    std::map<std::string, std::string> out;
    CXmlDoc zones;
    zones.load(test::utf8(file));
    for (Element b = findChild(findChild(zones.rootElement("zutdata"), "thermal_block_connections"), "border"); b;
         b = findNextSibling(b, "border"))
      out.emplace(getAttribute(b, "gbxml_id"), getAttribute(b, "building_part_name"));
    return out;
  };
  const auto proposed = borders(options.outputFolder / "zones.xml");
  const auto baseline = borders(options.outputFolder / "zones_baseline_000.xml");
  CXmlDoc source, doc;
  source.load(test::utf8(options.input));
  doc.load(test::utf8(exported.written[0]));
  const auto sourceSurfaces = byId(findChild(source.rootElement("gbXML"), "Campus"), "Surface");
  const auto constructionsById = byId(doc.rootElement("gbXML"), "Construction");
  int renamed = 0, kept = 0;
  // Interior surfaces and the doors and windows in them, each a border.
  std::map<std::string, Element> sourceParts = sourceSurfaces;
  // Openings are added to the surfaces because a door or window between two blocks is a border too
  // and has to be looked up by its own id.
  for (const auto& [id, surface] : sourceSurfaces)
    for (Element o = findChild(surface, "Opening"); o; o = findNextSibling(o, "Opening"))
      sourceParts.emplace(getAttribute(o, "id"), o);
  for (Element e = doc.rootElement("gbXML"); e; e = nextElementInDocumentOrder(e)) {
    if (!elementNameIs(e, "Surface") && !elementNameIs(e, "Opening")) continue;
    const std::string id = getAttribute(e, "id");
    auto was = proposed.find(id);
    // Elements that are no border in the imported zone file are not judged here.
    if (was == proposed.end()) continue;
    const std::string now = baseline.at(id);
    if (now != was->second) {
      auto c = constructionsById.find(getAttribute(e, "constructionIdRef"));
      ASSERT_NE(c, constructionsById.end()) << id;
      // A renamed border is compared by the construction's name, which is what the zone file
      // holds; the id that the export gave to that construction does not matter.
      EXPECT_EQ(elementText(findChild(c->second, "Name")), now) << id;
      ++renamed;
    } else {
      // An unchanged border must still point to the very id that its element has in the source
      // file.
      EXPECT_EQ(getAttribute(e, "constructionIdRef"), getAttribute(sourceParts.at(id), "constructionIdRef")) << id;
      ++kept;
    }
  }
  // Both branches must have been taken, otherwise the loop could pass without having tested one of
  // the two rules.
  EXPECT_GT(renamed, 0);
  EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace qorbb::exporter

namespace qorbb::exporter {
namespace {

// Without rotation the run writes one variant, and the export one file,
// named with the job's single suffix and turned by nothing.
TEST(ExportedBox, OneFileWithoutRotation) {
  // Also covers a relative output folder, first while it is missing and then once it exists.
  TempDir dir;
  import::ImportOptions options;
  options.input = test::fixturePath("export/gable_box.xml");
  options.outputFolder = dir / "model";
  options.climateZone = "zone5";
  options.rotate = false;
  options.settings = fs::path(QORBB_SETTINGS_DIR) / "settings-90.1-2007-si.xml";
  ASSERT_EQ(import::importGbxml(options).status, 0);
  {
    test::ScopedCwd cwd(options.outputFolder);
    ASSERT_EQ(QORBB_run(import::kJobFile), QORBB_OK);
  }
  const ExportResult exported = exportBaseline({options.outputFolder, import::kJobFile, "out"});
  // The first attempt has to fail, which shows that the export does not create the output folder.
  // The same call succeeds as soon as the folder is there.
  ASSERT_EQ(exported.status, 1);  // no folder "out" yet
  fs::create_directory(options.outputFolder / "out");
  const ExportResult again = exportBaseline({options.outputFolder, import::kJobFile, "out"});
  ASSERT_EQ(again.status, 0) << again.message;
  ASSERT_EQ(again.written.size(), 1u);
  // The relative "out" is resolved against the model folder and not the working directory, and the
  // name carries no angle because there is only one variant.
  EXPECT_EQ(again.written[0], (options.outputFolder / "out" / "gable_box_baseline.xml").lexically_normal());
  CXmlDoc doc;
  doc.load(test::utf8(again.written[0]));
  // The lambda is called on the spot so that the search can return from inside the loop and wall
  // can be const. When no such surface exists it yields an empty loop, which the size check
  // catches before wall[1] is read.
  const std::vector<Vec> wall = [&] {
    for (Element e = doc.rootElement("gbXML"); e; e = nextElementInDocumentOrder(e))
      if (elementNameIs(e, "Surface") && getAttribute(e, "id") == "wall_south") return loopOf(e);
    return std::vector<Vec>{};
  }();
  ASSERT_EQ(wall.size(), 4u);
  // Compared exactly and without a tolerance: a building that is not turned must keep its
  // coordinates free of any rounding from a rotation.
  EXPECT_EQ(wall[1].x, 10.0);
  EXPECT_EQ(wall[1].y, 0.0);
}

}  // namespace
}  // namespace qorbb::exporter
