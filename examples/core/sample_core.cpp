// A small simulation core: a steady-state monthly envelope balance of the
// model that a zone file describes. For every zone file it reads the thermal
// blocks' geometry files and their material files, adds up transmission
// losses and window solar gains month by month against a fixed climate, and
// writes one result file.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#define QOR_EXPORT extern "C" __declspec(dllexport)
#else
#define QOR_EXPORT extern "C" __attribute__((visibility("default")))
#endif

QOR_EXPORT int QOR_create(void** handle);
QOR_EXPORT int QOR_run(void* handle, const char* zoneFile);
QOR_EXPORT void QOR_destroy(void* handle);

namespace {

// Results of QOR_run besides 0.
constexpr int kModelUnreadable = 1;  // zone, geometry or material file
constexpr int kNoResultPath = 2;     // the model names no result file
constexpr int kResultNotSaved = 3;   // the result file could not be written

constexpr double kPi = 3.14159265358979323846;

// The fixed climate: a cool-temperate site. Monthly mean outdoor air
// temperature in degrees Celsius and global irradiation on the horizontal in
// kWh per m2 and month.
constexpr std::array<double, 12> kOutdoorTemperature = {-1.0, 0.5, 4.0, 8.5, 13.0, 16.5,
                                                        18.5, 18.0, 14.5, 9.5, 4.5, 1.0};
constexpr std::array<double, 12> kHorizontalIrradiation = {20, 35, 70, 105, 135, 145,
                                                           150, 125, 85, 55, 25, 15};
constexpr std::array<int, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double kGroundTemperature = 10.0;
constexpr double kConditionedIndoor = 20.0;
constexpr double kSemiheatedIndoor = 12.0;

// Surface resistances in m2 K/W by the direction of the heat flow.
constexpr double kExternalResistance = 0.04;
constexpr double kInternalHorizontalFlow = 0.13;  // vertical parts
constexpr double kInternalUpwardFlow = 0.10;      // roofs
constexpr double kInternalDownwardFlow = 0.17;    // floors and slabs
// A part against the ground has one metre of soil (2 W/(m K)) in front of it
// instead of the outside air film.
constexpr double kSoilResistance = 0.5;

struct DocDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

Doc readDocument(const std::string& path) {
  return Doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS));
}

bool nameIs(const xmlNode* node, std::string_view name) {
  return node && node->type == XML_ELEMENT_NODE && node->name &&
         std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

xmlNode* root(const Doc& doc, std::string_view name) {
  xmlNode* node = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  return nameIs(node, name) ? node : nullptr;
}

xmlNode* child(xmlNode* parent, std::string_view name) {
  for (xmlNode* node = parent ? parent->children : nullptr; node; node = node->next)
    if (nameIs(node, name)) return node;
  return nullptr;
}

std::vector<xmlNode*> children(xmlNode* parent, std::string_view name) {
  std::vector<xmlNode*> found;
  for (xmlNode* node = parent ? parent->children : nullptr; node; node = node->next)
    if (nameIs(node, name)) found.push_back(node);
  return found;
}

std::string attribute(xmlNode* element, const char* name) {
  if (!element) return {};
  xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// The leading decimal number of the text, whatever the process locale; an
// empty or non-numeric text reads as 0.
double number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0.0;
}

double number(xmlNode* element, const char* name) { return number(attribute(element, name)); }

// "%.10g", whatever the process locale.
std::string format(double value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Azimuth in degrees, clockwise from north, of the eight compass names.
bool compassAzimuth(std::string_view orientation, double& azimuth) {
  static const std::map<std::string_view, double> table = {
      {"north", 0},   {"north_east", 45}, {"east", 90},  {"south_east", 135},
      {"south", 180}, {"south_west", 225}, {"west", 270}, {"north_west", 315}};
  auto found = table.find(orientation);
  if (found == table.end()) return false;
  azimuth = found->second;
  return true;
}

bool isGroundContact(std::string_view orientation) {
  return orientation.starts_with("bw_") || orientation.starts_with("sog_") || orientation.starts_with("bf_");
}

// Share of the horizontal irradiation that falls on a vertical surface of
// the given azimuth: most on the south face, least on the north face.
double verticalIrradiationFactor(double azimuth) {
  return 0.55 + 0.35 * std::cos((azimuth - 180.0) * kPi / 180.0);
}

// The constructions of one material file: U-value and total solar
// transmittance by construction name.
struct Construction {
  double uValue = 0;
  double solarTransmittance = 0;
  bool isWindow = false;
  // Sum of thickness / conductivity of the layers; the surface resistances
  // are added per part, since they depend on its direction.
  double layerResistance = 0;
};

struct MaterialFile {
  std::map<std::string, Construction> constructions;
};

bool readMaterialFile(const std::string& path, MaterialFile& out) {
  Doc doc = readDocument(path);
  xmlNode* top = root(doc, "mutdata");
  if (!top) return false;
  std::map<std::string, double> conductivity;
  for (xmlNode* material : children(child(top, "materials"), "material"))
    conductivity[attribute(material, "name")] = number(material, "thermal_conductivity");
  xmlNode* parts = child(top, "building_parts");
  for (xmlNode* part = parts ? parts->children : nullptr; part; part = part->next) {
    Construction construction;
    if (nameIs(part, "window")) {
      construction.isWindow = true;
      construction.uValue = number(part, "u_value");
      construction.solarTransmittance = number(part, "solar_transmission_total") / 100.0;
    } else if (nameIs(part, "wall")) {
      for (xmlNode* layer : children(child(part, "layers"), "layer")) {
        auto found = conductivity.find(attribute(layer, "material"));
        // A layer of unknown or zero conductivity adds no resistance.
        if (found != conductivity.end() && found->second > 0)
          construction.layerResistance += number(layer, "thickness") / found->second;
      }
    } else {
      continue;
    }
    out.constructions[attribute(part, "name")] = construction;
  }
  return true;
}

// The month-by-month balance of the whole model.
struct Balance {
  double transmission = 0;  // W/K, all parts
  std::array<double, 12> heatLoss{};   // kWh
  std::array<double, 12> solarGain{};  // kWh
};

// Adds one thermal block to the balance; output gets the result path that
// the geometry file names.
bool addGeometryFile(const std::string& path, std::map<std::string, MaterialFile>& materialFiles, Balance& balance,
                     std::string& output) {
  Doc doc = readDocument(path);
  xmlNode* top = root(doc, "vutdata");
  if (!top) return false;
  output = attribute(child(top, "io"), "output");
  std::string materialPath = attribute(child(top, "io"), "parts");
  auto [entry, fresh] = materialFiles.try_emplace(materialPath);
  if (fresh && !readMaterialFile(materialPath, entry->second)) {
    materialFiles.erase(entry);
    return false;
  }
  const MaterialFile& materials = entry->second;

  xmlNode* building = child(top, "building");
  double buildingRotation = number(building, "rotate");
  double indoor = attribute(building, "ashraeoccupation") == "semiheated" ? kSemiheatedIndoor : kConditionedIndoor;

  for (xmlNode* part : children(child(building, "building_parts"), "building_part")) {
    auto found = materials.constructions.find(attribute(part, "name"));
    if (found == materials.constructions.end()) continue;
    const Construction& construction = found->second;
    double area = number(part, "area");
    std::string orientation = attribute(part, "orientation");
    double tilt = number(part, "tilt");
    bool upward = orientation == "roof" || tilt > 30;
    bool downward = tilt < -30;
    bool ground = isGroundContact(orientation);

    double uValue = construction.uValue;
    if (!construction.isWindow) {
      double inside = upward ? kInternalUpwardFlow : downward ? kInternalDownwardFlow : kInternalHorizontalFlow;
      double outside = ground ? kSoilResistance : kExternalResistance;
      uValue = 1.0 / (construction.layerResistance + inside + outside);
    }
    double conductance = area * uValue;
    balance.transmission += conductance;

    // Share of the horizontal irradiation reaching the part's outer face.
    double irradiationFactor = 0;
    double azimuth = 0;
    if (construction.isWindow && !ground && !downward) {
      if (upward) {
        irradiationFactor = 1.0;
      } else if (compassAzimuth(orientation, azimuth)) {
        irradiationFactor = verticalIrradiationFactor(azimuth + number(part, "rotate") + buildingRotation);
      }
    }

    for (int m = 0; m < 12; ++m) {
      double hours = 24.0 * kDaysInMonth[m];
      double outdoor = ground ? kGroundTemperature : kOutdoorTemperature[m];
      balance.heatLoss[m] += conductance * (indoor - outdoor) * hours / 1000.0;
      balance.solarGain[m] += area * construction.solarTransmittance * irradiationFactor * kHorizontalIrradiation[m];
    }
  }
  return true;
}

void setNumber(xmlNode* element, const char* name, double value) {
  xmlSetProp(element, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(format(value).c_str()));
}

void setText(xmlNode* element, const char* name, const std::string& value) {
  xmlSetProp(element, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(value.c_str()));
}

bool writeResultFile(const std::string& path, const std::string& zoneFile, const Balance& balance) {
  Doc doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  if (!doc) return false;
  xmlNode* top = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("qordata"));
  if (!top) return false;
  xmlDocSetRootElement(doc.get(), top);
  xmlNode* result = xmlNewChild(top, nullptr, reinterpret_cast<const xmlChar*>("result"), nullptr);
  if (!result) return false;
  setText(result, "model", zoneFile);

  double loss = 0, gain = 0, heating = 0;
  for (int m = 0; m < 12; ++m) {
    xmlNode* values = xmlNewChild(result, nullptr, reinterpret_cast<const xmlChar*>("values"), nullptr);
    if (!values) return false;
    double monthHeating = std::max(0.0, balance.heatLoss[m] - balance.solarGain[m]);
    setText(values, "period", "month");
    setText(values, "month", std::to_string(m + 1));
    setNumber(values, "hours", 24.0 * kDaysInMonth[m]);
    setNumber(values, "transmission_w_per_k", balance.transmission);
    setNumber(values, "heat_loss_kwh", balance.heatLoss[m]);
    setNumber(values, "solar_gain_kwh", balance.solarGain[m]);
    setNumber(values, "heating_kwh", monthHeating);
    loss += balance.heatLoss[m];
    gain += balance.solarGain[m];
    heating += monthHeating;
  }
  xmlNode* year = xmlNewChild(result, nullptr, reinterpret_cast<const xmlChar*>("values"), nullptr);
  if (!year) return false;
  setText(year, "period", "year");
  setNumber(year, "hours", 8760);
  setNumber(year, "transmission_w_per_k", balance.transmission);
  setNumber(year, "heat_loss_kwh", loss);
  setNumber(year, "solar_gain_kwh", gain);
  setNumber(year, "heating_kwh", heating);
  return xmlSaveFormatFileEnc(path.c_str(), doc.get(), "UTF-8", 1) > 0;
}

// One instance of the core. The balance keeps nothing from one zone file to
// the next, so the instance has no state of its own.
struct Core {};

int run(const std::string& zoneFile) {
  Doc zone = readDocument(zoneFile);
  xmlNode* top = root(zone, "zutdata");
  if (!top) return kModelUnreadable;
  std::vector<xmlNode*> blocks = children(child(top, "thermal_blocks"), "thermal_block");
  if (blocks.empty()) return kModelUnreadable;

  Balance balance;
  std::map<std::string, MaterialFile> materialFiles;
  std::string geometryOutput;
  for (xmlNode* block : blocks)
    if (!addGeometryFile(attribute(block, "input"), materialFiles, balance, geometryOutput)) return kModelUnreadable;

  // A building of one block keeps its result where its geometry file says;
  // otherwise the zone file names the result of the whole building.
  std::string output = blocks.size() == 1 ? geometryOutput : attribute(child(top, "io"), "output");
  if (output.empty()) return kNoResultPath;
  return writeResultFile(output, zoneFile, balance) ? 0 : kResultNotSaved;
}

}  // namespace

int QOR_create(void** handle) {
  if (!handle) return 1;
  *handle = new (std::nothrow) Core;
  return *handle ? 0 : 1;
}

int QOR_run(void* handle, const char* zoneFile) {
  if (!handle || !zoneFile) return kModelUnreadable;
  try {
    return run(zoneFile);
  } catch (...) {
    return kResultNotSaved;
  }
}

void QOR_destroy(void* handle) { delete static_cast<Core*>(handle); }
