// The surfaces and openings of a gbXML building as building parts and
// borders, and its spaces grouped into thermal blocks.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "gbxml_reader.h"
#include "rules.h"
#include "xml/number.h"

namespace qorbb::import::gbxml {
namespace {

// A name usable as a file name: letters, digits, "-" and "_" kept, every
// other run of characters becomes one "_".
std::string fileStem(const std::string& name) {
  std::string out;
  for (char c : name) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_';
    // A kept or written "_" at the end of the stem swallows the next replacement, so "Zone 1 / A"
    // becomes "Zone_1_A". Bytes outside ASCII are not kept either: "Büro" in UTF-8 has two such
    // bytes and becomes "B_ro".
    if (keep)
      out += c;
    else if (out.empty() || out.back() != '_')
      out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  while (!out.empty() && out.front() == '_') out.erase(out.begin());
  // A name of nothing but other characters, such as "***", is empty after the trimming and becomes
  // "block". The cut to 60 bytes can make two long names equal; newBlock() tells them apart by
  // number.
  return out.empty() ? "block" : out.substr(0, 60);
}

// The mean of the corners, not the centre of area. For a flat polygon it lies in the polygon's
// plane, which is what the signed distances in surface() need. The list must not be empty, since
// its size is the divisor.
Point centroid(const std::vector<Point>& points) {
  Point c;
  for (const Point& p : points) c = {c.x + p.x, c.y + p.y, c.z + p.z};
  const double n = static_cast<double>(points.size());
  return {c.x / n, c.y / n, c.z / n};
}

std::string lower(std::string_view text) {
  std::string out(text);
  // std::tolower takes only values of unsigned char or EOF; a plain char above 127 may be
  // negative, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Only the text is lowered, so the words must be given in lower case. They match as substrings:
// "alu" is found in "Aluminium frame".
bool mentions(std::string_view text, std::initializer_list<const char*> words) {
  const std::string low = lower(text);
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return low.find(w) != std::string::npos; });
}

const char* className(Tilt cls) {
  return cls == Tilt::upward ? "roof" : cls == Tilt::vertical ? "wall" : "floor";
}

}  // namespace

// The corners of the surfaces around each space. A wall with every corner
// of its space in front of it, on the side its normal points to, faces
// into the space: its loop is wound clockwise seen from outside. A space
// with corners on both sides of the wall (not convex there) says nothing.
void Reader::gatherSpaceCorners(const std::vector<Node>& surfaces) {
  for (Node s : surfaces) {
    // A surface without a polygon gives no corners and does not stop the gathering for the others.
    auto points = polygon(s, true);
    if (!points) continue;
    for (Node a : children(s, "AdjacentSpaceId")) {
      // A surface between two spaces adds its corners to both. Corners shared by neighbouring
      // surfaces are stored repeatedly, which does no harm: surface() only asks on which side of a
      // wall they lie.
      std::vector<Point>& corners = spaceCorners_[attribute(a, "spaceIdRef")];
      corners.insert(corners.end(), points->begin(), points->end());
    }
  }
}

// One thermal block per zone, in the order of the zones; a space without a
// zone is a block of its own. When unconditioned spaces are semiheated,
// those of a zone form a block of their own (the zone's whole block when
// all its spaces are unconditioned).
void Reader::groupBlocks(Node root, const std::vector<Node>& spaces) {
  // The tally of the zones, the choice of a zone's block and the blocks of spaces without a zone
  // all ask this one test. They must agree, or a space would look for a block that was not made
  // for its zone.
  auto semiheatedSpace = [&](Node sp) {
    return semiheated_ && attribute(sp, "conditionType") == "Unconditioned";
  };
  std::map<std::string, int> blockOfZone;  // zone id, "#" for its semiheated part
  std::set<std::string> usedNames;
  auto residentialSpace = [](Node sp) {
    return residentialBuildingType(attribute(parentElement(sp), "buildingType"));
  };
  // Returns the block's index in model_.blocks, not a reference, because a later push_back may
  // move the blocks. Equal stems are numbered from 2: three zones called "Office" give "Office",
  // "Office_2" and "Office_3". Semiheated goes before residential when the occupancy is chosen.
  auto newBlock = [&](const std::string& label, bool semi, bool residential) {
    std::string stem = fileStem(label), name = stem;
    for (int n = 2; usedNames.count(name); ++n) name = fmt::format("{}_{}", stem, n);
    usedNames.insert(name);
    ModelBlock b;
    b.name = name;
    b.file = "block_" + name + ".xml";
    b.occupancy = semi ? "semiheated" : (residential ? "residential" : "nonresidential");
    model_.blocks.push_back(std::move(b));
    return static_cast<int>(model_.blocks.size()) - 1;
  };
  std::map<std::string, std::pair<bool, bool>> zoneUse;  // zone id: conditioned, semiheated spaces
  std::map<std::string, Node> zoneFirstSpace;
  // This pass goes over the spaces before any block is made: whether a zone needs one block or
  // two, and what they are called, depends on all of its spaces.
  for (Node sp : spaces) {
    std::string zid = attribute(sp, "zoneIdRef");
    // A new entry starts with both flags false, and each space sets one of them; a zone with both
    // kinds of space ends with both true.
    auto& use = zoneUse[zid];
    (semiheatedSpace(sp) ? use.second : use.first) = true;
    if (zid.empty()) continue;
    // emplace keeps the space that came first, and each later one is compared with it. Agreeing
    // with the first is enough for the whole zone to agree.
    auto [first, added] = zoneFirstSpace.emplace(zid, sp);
    if (!added && residentialSpace(first->second) != residentialSpace(sp))
      fail(fmt::format("Zone {}: its spaces {} and {} are in buildings of types \"{}\" and \"{}\", one "
                       "residential and one not; a zone takes one occupancy",
                       zid, attribute(first->second, "id"), attribute(sp, "id"),
                       attribute(parentElement(first->second), "buildingType"), attribute(parentElement(sp), "buildingType")));
  }
  for (Node z : children(root, "Zone")) {
    std::string zid = attribute(z, "id");
    // A zone that no space refers to has both flags false and gets no block.
    auto [conditioned, semi] = zoneUse.count(zid) ? zoneUse[zid] : std::pair<bool, bool>{false, false};
    std::string label = text(child(z, "Name"));
    if (label.empty()) label = zid;
    bool residential = zoneFirstSpace.count(zid) && residentialSpace(zoneFirstSpace[zid]);
    if (conditioned) blockOfZone[zid] = newBlock(label, false, residential);
    // A zone "Attic" with both kinds of space gives the blocks "Attic" and "Attic_semiheated".
    // With unconditioned spaces alone, its one block is "Attic", but it is still stored under the
    // "#" key, where the lookup below expects it.
    if (semi) blockOfZone[zid + "#"] = newBlock(conditioned ? label + "_semiheated" : label, true, residential);
  }
  for (Node sp : spaces) {
    // The loops above run on after a mismatch of occupancies; the assignment of spaces stops here.
    if (!ok()) break;
    std::string sid = attribute(sp, "id");
    std::string zid = attribute(sp, "zoneIdRef");
    int block;
    if (!zid.empty()) {
      // This has to come before the lookup: operator[] on a missing key would add it with the
      // value 0 and put the space into the first block.
      if (!zones_.count(zid)) {
        fail(fmt::format("Space {}: zoneIdRef \"{}\" names no Zone", sid, zid));
        break;
      }
      block = blockOfZone[semiheatedSpace(sp) ? zid + "#" : zid];
    } else {
      std::string label = text(child(sp, "Name"));
      block = newBlock(label.empty() ? sid : label, semiheatedSpace(sp), residentialSpace(sp));
    }
    // surface() finds the blocks of a surface through this map, so the spaces must be grouped
    // before any surface is read.
    blockOfSpace_[sid] = block;
    model_.blocks[static_cast<std::size_t>(block)].spaces.push_back(sid);
  }
  model_.summary.spaces = static_cast<int>(spaces.size());
}

// The openings of an envelope surface, as parts beside it: glazing faces the
// way its host faces (skylights in a roof), doors are opaque doors.
void Reader::envelopeOpenings(const std::vector<Node>& openings, ModelBlock& block, Tilt hostClass,
                              const Facing& host) {
  for (Node o : openings) {
    std::string type = attribute(o, "openingType");
    if (type == "Air") {
      ++model_.summary.skipped["air openings"];
      skip(o, type, quietArea(o), "an air opening: no building part");
      continue;
    }
    auto points = polygon(o);
    // Leaves the remaining openings of the host unread as well, not just this one.
    if (!points) return;
    double area = newellArea(*points).area;
    const bool skylightType = type.find("Skylight") != std::string::npos;
    double low = points->front().z, high = points->front().z;
    for (const Point& p : *points) {
      low = std::min(low, p.z);
      high = std::max(high, p.z);
    }
    std::string name = text(child(o, "Name"));
    bool door = type == "NonSlidingDoor" || type == "SlidingDoor";
    // Only a door without a window type is opaque. A SlidingDoor with a windowTypeIdRef is glazed,
    // and so is any opening that is not a door, with or without a window type.
    bool glazed = !attribute(o, "windowTypeIdRef").empty() || !door;
    ModelPart part;
    part.area = area;
    part.lowestLevel = low;
    part.highestLevel = high;
    part.source = attribute(o, "id");
    // Tilt and direction come from the host, not from the opening's own loop, so an opening wound
    // the other way still faces as its wall does.
    part.tilt = host.tilt;
    if (hostClass == Tilt::upward) {
      part.orientation = "roof";
    } else {
      CompassDirection d = compassDirection(host.azimuth);
      part.orientation = compassName(d.sector);
      part.rotate = d.rotate;
    }
    if (glazed) {
      std::string frame, label = name;
      if (!attribute(o, "windowTypeIdRef").empty()) {
        Node wt = element(windowTypes_, attribute(o, "windowTypeIdRef"), o, "windowTypeIdRef", "WindowType");
        if (!wt) return;
        // The type and the text of each frame are joined into one string, for the framing class to
        // be read from its words together with the names in the label.
        for (Node f : children(wt, "Frame")) frame += attribute(f, "type") + " " + text(f) + " ";
        label += " " + text(child(wt, "Name")) + " " + text(child(wt, "Description"));
      }
      bool skylight = hostClass == Tilt::upward;
      part.ashraeType = skylight ? skylightKind(frame, label) : windowFramingClass(frame, label, door);
      // The host decides, not the file's type: a type with "Skylight" in it becomes a window in a
      // wall, and a window type becomes a skylight in a roof. Doors are not reported here.
      if (skylight != skylightType && !door)
        model_.summary.reclassified.push_back(
            {part.source, type, skylight ? "skylight" : "window",
             skylight ? "glazing in a roof is a skylight" : "glazing in a wall or floor is vertical glazing"});
      // A class that no word of the frame or name gave is a stand-in.
      const std::string named = frame + " " + label;
      // The class alone does not tell a match from the fallback, so the words are looked for
      // again. An "mfother" window named "Alu frame" is not noted, one named "Type 7" is.
      const bool defaulted =
          skylight ? part.ashraeType == "skylwithoutcurb" && !mentions(named, {"without curb", "no curb", "curbless"})
                   : part.ashraeType == "mfother" && !mentions(named, {"alu", "metal", "steel"});
      const std::string typeId = attribute(o, "windowTypeIdRef").empty() ? part.source : attribute(o, "windowTypeIdRef");
      // The id is inserted only when the class was assumed, so each window type is noted once
      // however many openings use it. An opening without a window type is noted under its own id.
      if (defaulted && framingNoted_.insert(typeId).second)
        model_.summary.standIns.push_back(
            skylight ? fmt::format("skylight {}: neither its frame nor its name says plastic, glass with curb or "
                                   "without curb; without curb (skylwithoutcurb) assumed",
                                   typeId)
                     : fmt::format("window {}: neither its frame nor its name says its framing; metal framing "
                                   "\"other\" (mfother) assumed",
                                   typeId));
      part.constructionIndex = attribute(o, "windowTypeIdRef").empty()
                                   ? openingConstruction(o, part.ashraeType, true)
                                   : windowConstruction(o, part.ashraeType);
      // The roof goes before the door: a glazed door in a roof is counted with the skylights.
      ++model_.summary.partsByKind[skylight ? "skylights" : (door ? "glazed doors" : "windows")];
    } else {
      part.ashraeType = opaqueDoorClass(type, name);
      part.constructionIndex = openingConstruction(o, part.ashraeType, false);
      ++model_.summary.partsByKind["doors"];
    }
    // Asked before the part is added, so that no part enters the block after its construction has
    // failed.
    if (!ok()) return;
    block.parts.push_back(std::move(part));
  }
}

void Reader::surface(Node s) {
  std::string id = attribute(s, "id");
  std::string type = attribute(s, "surfaceType");
  SurfaceKind kind = surfaceKind(type);
  // What the file holds, whatever becomes of it.
  const double grossArea = quietArea(s);
  TypeTally& read = model_.summary.surfacesRead[type];
  ++read.count;
  read.area += grossArea;
  for (Node o : children(s, "Opening")) {
    TypeTally& opening = model_.summary.openingsRead[attribute(o, "openingType")];
    ++opening.count;
    opening.area += quietArea(o);
  }
  if (kind.role == SurfaceRole::skipped) {
    ++model_.summary.skipped[type + " surfaces"];
    skip(s, type, grossArea, "a shade, air surface or column: no part of the envelope");
    return;
  }
  if (kind.role == SurfaceRole::unknown) {
    ++model_.summary.skipped[fmt::format("surfaces of type \"{}\"", type)];
    skip(s, type, grossArea, "a surface type this import does not know");
    return;
  }
  // The blocks stay in the order of the AdjacentSpaceId elements, repeats included. An interior
  // surface borders the first two; an exterior one belongs to the first.
  std::vector<int> blocks;
  for (Node a : children(s, "AdjacentSpaceId")) {
    std::string space = attribute(a, "spaceIdRef");
    auto it = blockOfSpace_.find(space);
    if (it == blockOfSpace_.end()) {
      fail(fmt::format("Surface {}: spaceIdRef \"{}\" names no Space", id, space));
      return;
    }
    blocks.push_back(it->second);
  }
  auto points = polygon(s);
  if (!points) return;
  std::vector<Node> openings = children(s, "Opening");
  PolygonArea shape = newellArea(*points);

  if (kind.role == SurfaceRole::interior) {
    // The size is tested first, as the comparison reads two entries. Two different spaces of one
    // zone can have the same block, so block numbers are compared, not space ids.
    if (blocks.size() < 2 || blocks[0] == blocks[1]) {
      ++model_.summary.skipped["interior surfaces within one block"];
      skip(s, type, shape.area,
           blocks.size() < 2 ? "an interior surface with one space: no other block to border"
                             : "between spaces of one thermal block: no border");
      return;
    }
    auto addBorder = [&](int construction, const std::string& source) {
      const std::string& a = model_.blocks[static_cast<std::size_t>(blocks[0])].name;
      const std::string& b = model_.blocks[static_cast<std::size_t>(blocks[1])].name;
      // The pair is put in order so that a wall seen from either side gives the same key: blocks 3
      // and 1 with construction 5 give {1, 3, 5}, as 1 and 3 do. Further surfaces with that key
      // add nothing, and the border keeps the id of the first one.
      int low = std::min(blocks[0], blocks[1]), high = std::max(blocks[0], blocks[1]);
      if (!borderKeys_.insert({low, high, construction}).second) return;
      model_.borders.push_back({a, b, "", source, construction});
    };
    int construction = opaqueConstruction(s);
    if (!ok()) return;
    addBorder(construction, id);
    for (Node o : openings) {
      std::string otype = attribute(o, "openingType");
      if (otype == "Air") {
        ++model_.summary.skipped["air openings"];
        skip(o, otype, quietArea(o), "an air opening: no building part");
        continue;
      }
      // Only asked whether there is a polygon; a border carries no area.
      if (!polygon(o)) return;
      bool door = otype == "NonSlidingDoor" || otype == "SlidingDoor";
      int oc;
      // Unlike in envelopeOpenings(), the framing class is read from the opening's name alone,
      // with an empty frame, and an assumed class is not noted.
      if (!attribute(o, "windowTypeIdRef").empty())
        oc = windowConstruction(o, windowFramingClass("", text(child(o, "Name")), door));
      else
        oc = door ? openingConstruction(o, opaqueDoorClass(otype, text(child(o, "Name"))), false)
                  : openingConstruction(o, windowFramingClass("", text(child(o, "Name")), false), true);
      if (!ok()) return;
      addBorder(oc, attribute(o, "id"));
    }
    return;
  }

  if (blocks.empty()) {
    ++model_.summary.skipped["exterior surfaces without a space"];
    skip(s, type, shape.area, "no adjacent space: no thermal block to hold it");
    return;
  }
  // The reference stays valid to the end of the method because blocks are added only in
  // groupBlocks(), not while surfaces are read.
  ModelBlock& block = model_.blocks[static_cast<std::size_t>(blocks[0])];
  // gbXML winds a loop counter-clockwise seen from outside: a wall whose
  // normal points into its space is wound the other way, and turned.
  if (kind.side == Side::asDrawn && std::fabs(facing(shape.normal, 0).tilt) <= 30) {
    // The first adjacent space, the same one whose block takes the part.
    const std::string space = attribute(child(s, "AdjacentSpaceId"), "spaceIdRef");
    auto corners = spaceCorners_.find(space);
    if (corners != spaceCorners_.end()) {
      const Point c = centroid(*points);
      bool behind = false, ahead = false;
      for (const Point& p : corners->second) {
        // The signed distance of a corner from the wall's plane, positive on the side the normal
        // points to. For a wall in the plane y = 0 with normal (0, 1, 0) and a room reaching to y
        // = 4, the corners give 0 and 4: ahead only, so the normal is turned. The wall's own
        // corners give about 0, and the tolerance keeps them from counting on either side.
        const double d = shape.normal.x * (p.x - c.x) + shape.normal.y * (p.y - c.y) + shape.normal.z * (p.z - c.z);
        behind = behind || d < -1e-3;
        ahead = ahead || d > 1e-3;
      }
      if (ahead && !behind) {
        // The turn must come before the facing is worked out below, or the wall and its openings
        // would get the opposite compass direction.
        shape.normal = {-shape.normal.x, -shape.normal.y, -shape.normal.z};
        warn(s, fmt::format("surface {} ({}): its loop is wound clockwise seen from outside, its normal pointing "
                            "into space {}; the loop is turned",
                            id, type, space));
      }
    }
  }
  Point normal = orientNormal(shape.normal, kind.side);
  Facing face = facing(normal, campusAzimuth_);
  double low = points->front().z, high = points->front().z;
  for (const Point& p : *points) {
    low = std::min(low, p.z);
    high = std::max(high, p.z);
  }
  // Every opening counts here, air openings too, although envelopeOpenings() makes no part of
  // those: the hole is not opaque wall.
  double openingArea = 0;
  for (Node o : openings) {
    auto op = polygon(o);
    if (!op) return;
    openingArea += newellArea(*op).area;
  }
  int construction = opaqueConstruction(s);
  if (!ok()) return;

  ModelPart part;
  part.constructionIndex = construction;
  part.lowestLevel = low;
  part.highestLevel = high;
  part.source = id;
  const bool slab = kind.role == SurfaceRole::slabOnGrade || kind.role == SurfaceRole::belowGradeFloor;
  // A wall of 20 m2 with 6 m2 of openings leaves 14 m2 opaque; with 22 m2 of openings it would be
  // -2, which is noted and set to 0. Slabs and below-grade floors keep their whole area.
  double opaque = slab ? shape.area : shape.area - openingArea;
  if (opaque < 0) {
    model_.summary.standIns.push_back(fmt::format(
        "surface {}: its openings are larger than the surface, opaque area 0", id));
    opaque = 0;
  }
  part.area = opaque;

  switch (kind.role) {
    case SurfaceRole::envelope: {
      // The measured tilt decides what the part is; the surface's type is only compared with it.
      // Tilt is 0 for a vertical surface, so a roof type with tilt 25 stands 65 degrees from
      // horizontal and becomes a wall.
      Tilt cls = tiltClass(face.tilt);
      part.tilt = face.tilt;
      const Tilt typed = kind.side == Side::up ? Tilt::upward : kind.side == Side::down ? Tilt::downward : Tilt::vertical;
      if (cls != typed)
        model_.summary.reclassified.push_back(
            {id, type, className(cls),
             fmt::format("{} degrees from horizontal: a wall is 60 degrees or more, a roof or floor less (facing "
                         "up or down)",
                         formatNumber(90 - std::fabs(face.tilt)))});
      if (cls == Tilt::upward) {
        part.orientation = "roof";
        ++model_.summary.partsByKind["roofs"];
      } else {
        CompassDirection d = compassDirection(face.azimuth);
        part.orientation = compassName(d.sector);
        part.rotate = d.rotate;
        ++model_.summary.partsByKind[cls == Tilt::vertical ? "walls" : "floors"];
      }
      block.parts.push_back(part);
      envelopeOpenings(openings, block, cls, face);
      return;
    }
    case SurfaceRole::belowGradeWall: {
      // The depth below level 0: a lowest corner at -2.5 gives 2.5, and one above level 0 gives 0.
      part.orientation = belowGradeWallBand(std::max(0.0, -low));
      part.tilt = face.tilt;
      ++model_.summary.partsByKind["below-grade walls"];
      block.parts.push_back(part);
      envelopeOpenings(openings, block, Tilt::vertical, face);
      return;
    }
    case SurfaceRole::slabOnGrade:
    case SurfaceRole::belowGradeFloor: {
      bool below = kind.role == SurfaceRole::belowGradeFloor;
      // Openings in a slab are not parts of their own: their area stays in
      // the slab's bands.
      Outline o = outline(*points, shape.normal);
      for (const Band& band : slabBands(o, below)) {
        // One slab becomes a part for each band. The copies share construction, levels and source
        // id and differ in orientation code and area. The tilt is fixed at -90, facing down,
        // whichever way the loop was wound.
        ModelPart p = part;
        p.orientation = band.code;
        p.area = band.area;
        p.tilt = -90;
        block.parts.push_back(p);
        ++model_.summary.partsByKind[below ? "below-grade floors" : "slabs on grade"];
      }
      if (!openings.empty())
        model_.summary.skipped["openings in slabs (their area kept in the slab)"] +=
            static_cast<int>(openings.size());
      for (Node o : openings) skip(o, attribute(o, "openingType"), quietArea(o), "an opening in a slab: its area stays in the slab");
      return;
    }
    // The skipped, unknown and interior roles have returned before the switch.
    default:
      return;
  }
}

}  // namespace qorbb::import::gbxml
