// The element and attribute names of the five files of a model: the job,
// settings, zone, geometry and material files. Every reader and writer of
// those files names them through here, so a name is spelt once. Beside the
// names stand the few values the formats fix: the versions the readers
// accept, the text that switches a flag on, the baseline insulation's name.
//
// Each format has its namespace, holding every name the format uses: its own
// names, and the names it shares with other formats (defined once in
// `common`) brought in by using-declarations. A name that is both an element
// and an attribute ("material", "input", "building_area_type") is one
// constant. Each namespace ends with `every`, all names of its format, for
// checks of whole files against the format.
//
// The table, row and column names of the settings' climate tables are the
// baseline's vocabulary and live with it (rules/vocabulary.h).
#pragma once

#include <array>
#include <string_view>

namespace qorbb::names {

// Names that several formats share.
namespace common {
// The "version" element and its "value"; the job's switches and the
// settings' "edition" and "stable_baseline" carry a "value" too.
inline constexpr std::string_view version = "version";
inline constexpr std::string_view value = "value";
// The text that switches a flag on ("rotate_building", "call_qorcore",
// "stable_baseline") or marks an existing part or border ("ashraeexisting").
inline constexpr std::string_view trueText = "true";

inline constexpr std::string_view name = "name";
// The companion-file paths of the zone and geometry files.
inline constexpr std::string_view io = "io";
inline constexpr std::string_view output = "output";
inline constexpr std::string_view log = "log";
// The job's "input" element and the zone's thermal-block attribute.
inline constexpr std::string_view input = "input";

inline constexpr std::string_view buildingParts = "building_parts";
inline constexpr std::string_view ashraeType = "ashraetype";
inline constexpr std::string_view ashraeExisting = "ashraeexisting";
inline constexpr std::string_view rotate = "rotate";
// The gbXML id an imported border or building part came from.
inline constexpr std::string_view gbxmlId = "gbxml_id";
// The settings' list element, and the geometry's building attribute.
inline constexpr std::string_view buildingAreaType = "building_area_type";

// The material file's materials and constructions, which the settings'
// part templates carry in the same form.
inline constexpr std::string_view materials = "materials";
// The "material" element, and a layer's attribute naming one.
inline constexpr std::string_view material = "material";
inline constexpr std::string_view thermalConductivity = "thermal_conductivity";
inline constexpr std::string_view density = "density";
inline constexpr std::string_view heatCapacity = "heat_capacity";
inline constexpr std::string_view description = "description";
inline constexpr std::string_view wall = "wall";
inline constexpr std::string_view window = "window";
inline constexpr std::string_view layers = "layers";
inline constexpr std::string_view layer = "layer";
inline constexpr std::string_view thickness = "thickness";
// The roof surface's properties: the settings' "roof_surface" attributes,
// set on the baseline roof constructions of a material file.
inline constexpr std::string_view solarReflectance = "solar_reflectance";
inline constexpr std::string_view thermalEmittance = "thermal_emittance";
// The name of the baseline insulation material (a template material of the
// settings), whose layer the insulation sizing sets.
inline constexpr std::string_view baselineInsulation = "bb_insulation";
}  // namespace common

// The job file: what a run reads and writes, its switches and climate zone.
namespace job {
using common::input;
using common::log;
using common::trueText;
using common::value;
using common::version;
inline constexpr std::string_view root = "butdata";
inline constexpr std::string_view supportedVersion = "2";
inline constexpr std::string_view rotateBuilding = "rotate_building";
inline constexpr std::string_view callCore = "call_qorcore";
inline constexpr std::string_view climateZone = "climatezone";
// Attributes of "input".
inline constexpr std::string_view zoneFile = "zutfile";
inline constexpr std::string_view corePath = "corepath";
inline constexpr std::string_view settings = "settings";
// The "results" element: the log file and the variants' suffixes.
inline constexpr std::string_view results = "results";
inline constexpr std::string_view singleSuffix = "ext";
// The suffixes of the variants turned by 0, 90, 180 and 270 degrees.
inline constexpr std::array<std::string_view, 4> rotatedSuffixes = {"ext000", "ext090", "ext180", "ext270"};

inline constexpr std::string_view every[] = {
    root, version, value, rotateBuilding, callCore, climateZone, input, zoneFile, corePath, settings, results, log,
    singleSuffix, rotatedSuffixes[0], rotatedSuffixes[1], rotatedSuffixes[2], rotatedSuffixes[3]};
}  // namespace job

// The settings file: the baseline's tables, templates and defaults.
namespace settings {
using common::ashraeType;
using common::baselineInsulation;
using common::buildingAreaType;
using common::buildingParts;
using common::density;
using common::heatCapacity;
using common::layer;
using common::layers;
using common::material;
using common::materials;
using common::name;
using common::solarReflectance;
using common::thermalConductivity;
using common::thermalEmittance;
using common::thickness;
using common::trueText;
using common::value;
using common::version;
using common::wall;
using common::window;
inline constexpr std::string_view root = "qorbbsettings";
inline constexpr std::string_view supportedVersion = "2";
// The surface resistances and the roof's solar absorptance.
inline constexpr std::string_view defaults = "defaults";
inline constexpr std::string_view wallExtRes = "wall_ext_res";
inline constexpr std::string_view wallIntRes = "wall_int_res";
inline constexpr std::string_view roofExtRes = "roof_ext_res";
inline constexpr std::string_view roofIntRes = "roof_int_res";
inline constexpr std::string_view floorIntRes = "floor_int_res";
inline constexpr std::string_view floorExtRes = "floor_ext_res";
inline constexpr std::string_view roofSolarAbs = "roof_solar_abs";
// Each child of "partnameextensions" gives the "ext" of the name it bears.
inline constexpr std::string_view partNameExtensions = "partnameextensions";
inline constexpr std::string_view ext = "ext";
// The baseline rule tables: the climate tables, the slab's F-factor pairs
// and the part templates.
inline constexpr std::string_view ashrae901 = "ashrae_90_1";
inline constexpr std::string_view slabTable = "table_a6_3";
inline constexpr std::string_view pair = "pair";
inline constexpr std::string_view fFactor = "f";
inline constexpr std::string_view resistance = "r";
inline constexpr std::string_view partTemplates = "part_templates";
// The band of window-to-wall or skylight-to-roof ratios a climate-table row
// holds for.
inline constexpr std::string_view wwrBand = "wwr_band";
inline constexpr std::string_view srrBand = "srr_band";
// What an edition adds.
inline constexpr std::string_view edition = "edition";
inline constexpr std::string_view fenestrationLimits = "fenestration_limits";
inline constexpr std::string_view skylightRoof = "skylight_roof";
inline constexpr std::string_view buildingAreaTypes = "building_area_types";
inline constexpr std::string_view wwr = "wwr";
inline constexpr std::string_view stableBaseline = "stable_baseline";
inline constexpr std::string_view roofSurface = "roof_surface";

inline constexpr std::string_view every[] = {
    root, version, value, defaults, wallExtRes, wallIntRes, roofExtRes, roofIntRes, floorIntRes, floorExtRes,
    roofSolarAbs, partNameExtensions, ext, ashrae901, slabTable, pair, fFactor, resistance, partTemplates, materials,
    material, name, thermalConductivity, density, heatCapacity, buildingParts, wall, window, ashraeType, layers,
    layer, thickness, wwrBand, srrBand, edition, fenestrationLimits, skylightRoof, buildingAreaTypes,
    buildingAreaType, wwr, stableBaseline, roofSurface, solarReflectance, thermalEmittance};
}  // namespace settings

// The zone file: the thermal blocks and the borders between them.
namespace zone {
using common::ashraeExisting;
using common::gbxmlId;
using common::input;
using common::io;
using common::log;
using common::name;
using common::output;
using common::trueText;
using common::value;
using common::version;
inline constexpr std::string_view root = "zutdata";
inline constexpr std::string_view supportedVersion = "5";
inline constexpr std::string_view thermalBlocks = "thermal_blocks";
inline constexpr std::string_view thermalBlock = "thermal_block";
inline constexpr std::string_view thermalBlockConnections = "thermal_block_connections";
inline constexpr std::string_view border = "border";
inline constexpr std::string_view blockA = "block_a";
inline constexpr std::string_view blockB = "block_b";
inline constexpr std::string_view buildingPartName = "building_part_name";

inline constexpr std::string_view every[] = {
    root, version, value, io, output, log, thermalBlocks, thermalBlock, name, input, thermalBlockConnections, border,
    blockA, blockB, buildingPartName, ashraeExisting, gbxmlId};
}  // namespace zone

// The geometry file: one thermal block's building parts.
namespace geometry {
using common::ashraeExisting;
using common::ashraeType;
using common::buildingAreaType;
using common::buildingParts;
using common::gbxmlId;
using common::io;
using common::log;
using common::name;
using common::output;
using common::rotate;
using common::trueText;
inline constexpr std::string_view root = "vutdata";
// The "io" attribute naming the material file.
inline constexpr std::string_view parts = "parts";
inline constexpr std::string_view building = "building";
inline constexpr std::string_view ashraeOccupation = "ashraeoccupation";
inline constexpr std::string_view buildingPart = "building_part";
inline constexpr std::string_view area = "area";
inline constexpr std::string_view orientation = "orientation";
inline constexpr std::string_view tilt = "tilt";
inline constexpr std::string_view lowestLevel = "lowest_level";
inline constexpr std::string_view highestLevel = "highest_level";

inline constexpr std::string_view every[] = {
    root, io, parts, output, log, building, ashraeOccupation, buildingAreaType, rotate, buildingParts, buildingPart,
    name, ashraeType, area, orientation, tilt, lowestLevel, highestLevel, ashraeExisting, gbxmlId};
}  // namespace geometry

// The material file: the materials and the constructions.
namespace material {
using common::ashraeType;
using common::baselineInsulation;
using common::buildingParts;
using common::density;
using common::description;
using common::heatCapacity;
using common::layer;
using common::layers;
using common::material;
using common::materials;
using common::name;
using common::solarReflectance;
using common::thermalConductivity;
using common::thermalEmittance;
using common::thickness;
using common::value;
using common::version;
using common::wall;
using common::window;
inline constexpr std::string_view root = "mutdata";
inline constexpr std::string_view supportedVersion = "5";
// The "window" construction's properties.
inline constexpr std::string_view uValue = "u_value";
inline constexpr std::string_view solarTransmissionTotal = "solar_transmission_total";
inline constexpr std::string_view solarTransmissionDirect = "solar_transmission_direct";
inline constexpr std::string_view shading = "shading";

inline constexpr std::string_view every[] = {
    root, version, value, materials, material, name, thermalConductivity, density, heatCapacity, description,
    buildingParts, wall, window, ashraeType, uValue, solarTransmissionTotal, solarTransmissionDirect, shading, layers,
    layer, thickness, solarReflectance, thermalEmittance};
}  // namespace material

}  // namespace qorbb::names
