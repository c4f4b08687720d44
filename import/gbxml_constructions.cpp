// The constructions of a gbXML building, their materials, and the stand-ins
// for what the file does not give.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "gbxml_reader.h"
#include "rules.h"
#include "rules/units.h"
#include "xml/number.h"

namespace qorbb::import::gbxml {

// Builds the materials and constructions of the model and picks substitute values where the file
// gives none. Opaque constructions are written as layers, with layersResistance summing what
// materialFor returns; windows and doors are reduced to a U-value and transmissions. The three
// construction methods return an index into model_.constructions, or -1 after a failure, and reuse
// earlier results under keys prefixed "opaque:", "window:", "glazing:" or "door:". Assumptions and
// conversions are noted in model_.summary as they are made. finishNames has to run last, since it
// uses those prefixes to make the names unique and then copies them to the parts and borders.
std::string Reader::materialFor(Node m, double& thickness) {
  std::string id = attribute(m, "id");
  // A material used by several layers is written once, and its notes and warnings appear once. Its
  // thickness is kept in a map of its own because the model stores it with the layer, not with the
  // material.
  auto known = materialIndex_.find(id);
  if (known != materialIndex_.end()) {
    thickness = materialThickness_[id];
    return id;
  }
  std::string name = text(child(m, "Name"));
  auto t = valueOf(m, child(m, "Thickness"), lengthFactor, "Meters");
  auto k = valueOf(m, child(m, "Conductivity"), conductivityFactor, "WPerMeterK");
  auto r = valueOf(m, child(m, "R-value"), resistanceFactor, "SquareMeterKPerW");
  auto rho = valueOf(m, child(m, "Density"), densityFactor, "KgPerCubicM");
  auto cp = valueOf(m, child(m, "SpecificHeat"), specificHeatFactor, "JPerKgK");
  // One check serves the five values above: a bad number or unit in any of them ends the import,
  // while an absent one merely leaves its optional empty.
  if (!ok()) return {};
  ModelMaterial material;
  material.name = id;
  material.description = name;
  material.density = rho;
  material.specificHeat = cp;
  double thick = 0, conductivity = 0;
  // Thickness and conductivity together take precedence and an R-value is then ignored. Zero or
  // negative values count as not given here and in the cases below.
  if (t && *t > 0 && k && *k > 0) {
    thick = *t;
    conductivity = *k;
  } else if (r && *r > 0 && std::isfinite((t && *t > 0 ? *t : 0.1) / *r)) {
    // The conductivity is chosen so that thickness over conductivity gives back the R-value: R 2
    // at 0.05 m gives 0.025 W/mK, and R 2 alone gives 0.1 m at 0.05 W/mK. The finiteness test in
    // the condition sends an R-value so small that the division overflows on to the next cases.
    thick = (t && *t > 0) ? *t : 0.1;
    conductivity = thick / *r;
    model_.summary.conversions.push_back(
        (t && *t > 0)
            ? fmt::format("material {} ({}): R-value {} m2K/W with thickness {} m, conductivity {} W/mK",
                          id, name, formatNumber(*r), formatNumber(thick), formatNumber(conductivity))
            : fmt::format("material {} ({}): R-value {} m2K/W only, written as 0.1 m at {} W/mK",
                          id, name, formatNumber(*r), formatNumber(conductivity)));
  } else if (k && *k > 0) {
    thick = 0.1;
    conductivity = *k;
    model_.summary.standIns.push_back(fmt::format(
        "material {} ({}): no thickness, 0.1 m assumed (conductivity {} W/mK)", id, name, formatNumber(*k)));
  } else {
    // The layer then has a resistance of 0.01 m2K/W, close to none, and its positive conductivity
    // keeps the division in layersResistance valid.
    thick = 0.01;
    conductivity = 1.0;
    model_.summary.standIns.push_back(fmt::format(
        "material {} ({}): neither conductivity nor R-value, 0.01 m at 1 W/mK assumed", id, name));
  }
  material.conductivity = conductivity;
  // "R11 batt" at R 8.32 m2K/W: the I-P number of its name, labelled SI.
  for (const std::string& said : {name, text(child(m, "Description"))}) {
    // The name is tried before the description and the first match ends the loop, so a material
    // gets at most one such warning. The value itself is written unchanged.
    const std::optional<double> ip = namedIpRValue(said);
    if (ip && rValueLooksIp(thick / conductivity, *ip)) {
      warn(m, fmt::format("material {} ({}): R {} m2K/W is near the I-P R-{} its name gives, which is R {} m2K/W "
                          "in SI: an I-P value labelled SI?",
                          id, name, formatNumber(thick / conductivity), formatNumber(*ip),
                          formatNumber(*ip * units::rounded::namedRValueSiPerIp)));
      break;
    }
  }
  // The size before push_back is the index the new material gets, so this line has to come before
  // the push.
  materialIndex_[id] = static_cast<int>(model_.materials.size());
  materialThickness_[id] = thick;
  model_.materials.push_back(std::move(material));
  thickness = thick;
  return id;
}

// The thermal resistance of a construction's layers (m2K/W); the layers
// themselves when asked for. 0 when it has none.
double Reader::layersResistance(Node construction, std::vector<ModelLayer>* layers) {
  double resistance = 0;
  for (Node layerId : children(construction, "LayerId")) {
    Node layer = element(layers_, attribute(layerId, "layerIdRef"), construction, "layerIdRef", "Layer");
    // A return of 0 can mean a failure as well as no layers; callers check ok() before they trust
    // it.
    if (!layer) return 0;
    for (Node materialId : children(layer, "MaterialId")) {
      Node m = element(materials_, attribute(materialId, "materialIdRef"), layer, "materialIdRef",
                       "Material");
      if (!m) return 0;
      double thickness = 0;
      std::string name = materialFor(m, thickness);
      if (!ok()) return 0;
      // materialFor has registered the id by now, so the lookup finds it. The reference is used
      // only within this pass, as the next material may make the vector reallocate.
      const ModelMaterial& material = model_.materials[static_cast<std::size_t>(materialIndex_[name])];
      // Resistances in series add up: 0.1 m at 0.5 W/mK and 0.05 m at 0.025 W/mK give 0.2 + 2 =
      // 2.2 m2K/W.
      resistance += thickness / material.conductivity;
      if (layers) layers->push_back({name, thickness});
    }
  }
  return resistance;
}

// A layer whose materials lie side by side in it (a percentOfLayer below
// 100, as a stud and its cavity) is no layer in series: the id of the first
// such layer, else empty.
std::string Reader::sharedLayer(Node construction) const {
  for (Node layerId : children(construction, "LayerId")) {
    auto layer = layers_.find(attribute(layerId, "layerIdRef"));
    // A reference to an unknown layer is passed over here; layersResistance reports it when it
    // reads the layers.
    if (layer == layers_.end()) continue;
    for (Node m : children(layer->second, "MaterialId")) {
      if (!hasAttribute(m, "percentOfLayer")) continue;
      auto share = number(attribute(m, "percentOfLayer"));
      // A share that cannot be read as a number is treated as a shared layer. A material with 100,
      // or without the attribute, fills its layer.
      if (!share || *share < 100) return layer->first;
    }
  }
  return {};
}

int Reader::opaqueConstruction(Node s) {
  std::string id = attribute(s, "constructionIdRef");
  if (id.empty()) {
    auto known = constructionByKey_.find("standin:opaque");
    if (known == constructionByKey_.end()) {
      model_.materials.push_back({"standin_material", "stand-in layer, R 1 m2K/W", 0.1, {}, {}});
      model_.summary.standIns.push_back(
          "construction standin_opaque: for surfaces without a construction, one 0.1 m layer of R 1 m2K/W");
    }
    ModelConstruction c;
    c.name = "standin_opaque";
    c.description = "stand-in for surfaces without a construction";
    c.layers.push_back({"standin_material", 0.1});
    int index = addConstruction("standin:opaque", std::move(c));
    model_.summary.standIns.push_back(fmt::format("surface {}: no construction, standin_opaque used",
                                                  attribute(s, "id")));
    return index;
  }
  // The prefix keeps this entry apart from a door or window made from the same Construction, which
  // is stored in another form.
  auto known = constructionByKey_.find("opaque:" + id);
  if (known != constructionByKey_.end()) return known->second;
  Node construction = element(constructions_, id, s, "constructionIdRef", "Construction");
  if (!construction) return -1;
  ModelConstruction c;
  c.name = id;
  c.description = text(child(construction, "Name"));
  const std::string shared = sharedLayer(construction);
  double layered = 0;
  // With a shared layer the list stays empty, which leads to the U-value branch below instead of a
  // sum in series that would not hold.
  if (shared.empty()) layered = layersResistance(construction, &c.layers);
  if (!ok()) return -1;
  // Layers of 2.2 m2K/W give 1 / (0.17 + 2.2), about 0.42 W/m2K. An implausible value only warns;
  // the layers are written as they are.
  if (!c.layers.empty()) {
    // With a wall's surface resistances, as the U-value stand-in takes them.
    if (std::string why = implausibleU(AssemblyKind::opaque, 1.0 / (0.17 + layered)); !why.empty())
      warn(construction, fmt::format("construction {} ({}): its layers give {}", id, c.description, why));
  }
  if (c.layers.empty()) {
    auto u = valueOf(construction, child(construction, "U-value"), transmittanceFactor,
                     "WPerSquareMeterK");
    if (!ok()) return -1;
    // Materials side by side need a U-value, since their combined resistance is not worked out
    // here. A construction with no layers at all goes on without one and gets R 1.
    if (!shared.empty() && !(u && *u > 0)) {
      refuseSharedLayer(construction, shared);
      return -1;
    }
    // One layer of the resistance the U-value gives between the surfaces,
    // with ISO 6946 surface resistances of a wall (0.13 + 0.04).
    if (u && *u > 0)
      if (std::string why = implausibleU(AssemblyKind::opaque, *u); !why.empty())
        warn(construction, fmt::format("construction {} ({}): {}", id, c.description, why));
    // U 0.5 gives 2 - 0.17 = 1.83 m2K/W. U 10 would give 0.1 - 0.17, below zero, so the floor of
    // 0.01 keeps the resistance positive and the conductivity 0.1 / r finite.
    double r = (u && *u > 0) ? std::max(1.0 / *u - 0.17, 0.01) : 1.0;
    std::string material = "equivalent_" + id;
    model_.materials.push_back({material, "layer equivalent to " + id, 0.1 / r, {}, {}});
    c.layers.push_back({material, 0.1});
    model_.summary.standIns.push_back(
        !shared.empty()
            ? fmt::format("construction {} ({}): its layer {} has materials side by side, one 0.1 m layer of "
                          "R {} m2K/W from its U-value {}",
                          id, c.description, shared, formatNumber(r), formatNumber(*u))
        : u ? fmt::format("construction {} ({}): no layers, one 0.1 m layer of R {} m2K/W from its U-value {}",
                        id, c.description, formatNumber(r), formatNumber(*u))
          : fmt::format("construction {} ({}): neither layers nor U-value, one 0.1 m layer of R 1 m2K/W",
                        id, c.description));
  }
  return addConstruction("opaque:" + id, std::move(c));
}

int Reader::windowConstruction(Node opening, const std::string& framingClass) {
  std::string wt = attribute(opening, "windowTypeIdRef");
  std::string key = "window:" + wt;
  auto known = constructionByKey_.find(key);
  if (known != constructionByKey_.end()) return known->second;
  Node type = element(windowTypes_, wt, opening, "windowTypeIdRef", "WindowType");
  if (!type) return -1;
  ModelConstruction c;
  c.window = true;
  c.name = wt;
  c.description = text(child(type, "Name"));
  c.ashraeType = framingClass;
  auto u = valueOf(type, child(type, "U-value"), transmittanceFactor, "WPerSquareMeterK");
  // The SHGC at normal incidence, else the one without an angle; a type that
  // gives it only at oblique angles stands in the one nearest to normal.
  Node shgcAtNormal = nullptr, shgcPlain = nullptr, shgcNearest = nullptr;
  double nearestAngle = 0;
  for (Node g : children(type, "SolarHeatGainCoeff")) {
    std::string angle = attribute(g, "solarIncidentAngle");
    auto degrees = number(angle);
    if (degrees && *degrees == 0 && !shgcAtNormal) shgcAtNormal = g;
    if (angle.empty() && !shgcPlain) shgcPlain = g;
    // The comparison is strict, so of two angles equally far from normal the first stays: 60, 40,
    // -40 ends with the element at 40.
    if (degrees && (!shgcNearest || std::fabs(*degrees) < nearestAngle)) {
      shgcNearest = g;
      nearestAngle = std::fabs(*degrees);
    }
  }
  bool oblique = false;
  if (!shgcAtNormal) shgcAtNormal = shgcPlain;
  if (!shgcAtNormal && shgcNearest) {
    shgcAtNormal = shgcNearest;
    oblique = true;
  }
  // Reached with nothing when each coefficient has an angle that is not a number, or when there is
  // no coefficient; in the latter case valueOf returns nothing without a failure.
  if (!shgcAtNormal) shgcAtNormal = child(type, "SolarHeatGainCoeff");
  auto shgc = valueOf(type, shgcAtNormal, fractionFactor, "Fraction");
  if (shgc && oblique)
    model_.summary.standIns.push_back(fmt::format(
        "window type {} ({}): no SHGC at normal incidence, the one at {} degrees ({}) used", wt,
        c.description, formatNumber(nearestAngle), formatNumber(*shgc)));
  std::optional<double> solar;
  for (Node t : children(type, "Transmittance"))
    if (attribute(t, "type") == "Solar") {
      solar = valueOf(type, t, fractionFactor, "Fraction");
      // Only the first solar transmittance of the window type counts.
      break;
    }
  bool fromGlazing = false;
  if (!solar) {
    // Panes with solar transmittances 0.8 and 0.7 give 0.56. The flag tells a product that is
    // really 1 from no value found, as both leave product at 1.
    double product = 1;
    bool any = false;
    for (Node glaze : children(type, "Glaze"))
      for (Node t : children(glaze, "Transmittance"))
        if (attribute(t, "type") == "Solar") {
          auto v = valueOf(glaze, t, fractionFactor, "Fraction");
          if (v) {
            product *= *v;
            any = true;
          }
          break;
        }
    if (any) {
      solar = product;
      fromGlazing = true;
    }
  }
  if (!ok()) return -1;
  if (u && *u > 0) {
    c.uValue = *u;
  } else {
    c.uValue = 5.8;
    model_.summary.standIns.push_back(
        fmt::format("window type {} ({}): no U-value, 5.8 W/m2K (single glazing) assumed", wt, c.description));
  }
  double total;
  if (shgc) {
    total = *shgc;
  } else if (solar) {
    total = *solar;
    model_.summary.standIns.push_back(fmt::format(
        "window type {} ({}): no SHGC, its solar transmittance {} used", wt, c.description, formatNumber(*solar)));
  } else {
    total = 0.5;
    model_.summary.standIns.push_back(
        fmt::format("window type {} ({}): no SHGC, 0.5 assumed", wt, c.description));
  }
  double direct;
  if (solar) {
    // The direct part cannot exceed the total: a solar transmittance of 0.6 with an SHGC of 0.5 is
    // written as 0.5.
    direct = std::min(*solar, total);
    if (fromGlazing)
      model_.summary.conversions.push_back(fmt::format(
          "window type {} ({}): solar transmittance {} from its glazing layers", wt, c.description,
          formatNumber(*solar)));
  } else {
    direct = total;
    model_.summary.standIns.push_back(fmt::format(
        "window type {} ({}): no solar transmittance, the SHGC used for the direct part", wt, c.description));
  }
  // Fractions become percentages within 0 to 100, so 0.62 gives 62 and 1.2 gives 100. The SHGC
  // warning below still judges the value before clamping.
  c.totalTransmission = std::clamp(total, 0.0, 1.0) * 100;
  c.directTransmission = std::clamp(direct, 0.0, 1.0) * 100;
  // Only a U-value from the file is judged, not the assumed 5.8.
  if (u && *u > 0)
    if (std::string why = implausibleU(AssemblyKind::window, *u); !why.empty())
      warn(type, fmt::format("window type {} ({}): {}", wt, c.description, why));
  if (shgc)
    if (std::string why = implausibleShgc(*shgc); !why.empty())
      warn(type, fmt::format("window type {} ({}): {}", wt, c.description, why));
  return addConstruction(key, std::move(c));
}

// Doors, and windows without a window type, from the opening's Construction:
// its U-value, else its layers with the surface resistances 0.13 + 0.04. Such
// a window has no solar data: 50 percent stands in for both transmissions.
int Reader::openingConstruction(Node opening, const std::string& inputClass, bool glazed) {
  std::string id = attribute(opening, "constructionIdRef");
  // One Construction used for both a window and a door gives two entries, because their
  // transmissions and assumed U-values differ.
  std::string key = (glazed ? "glazing:" : "door:") + id;
  auto known = constructionByKey_.find(key);
  if (known != constructionByKey_.end()) return known->second;
  const char* what = glazed ? "window" : "door";
  ModelConstruction c;
  // Doors are marked as windows too: like them they are described by a U-value and not by layers.
  c.window = true;
  c.ashraeType = inputClass;
  if (glazed) {
    c.totalTransmission = 50;
    c.directTransmission = 50;
  }
  if (id.empty()) {
    c.name = glazed ? "standin_window" : "standin_door";
    c.description = fmt::format("stand-in for {}s without a construction", what);
    c.uValue = glazed ? 5.8 : 2.0;
    model_.summary.standIns.push_back(
        glazed ? "construction standin_window: for windows without a window type or construction, U 5.8 W/m2K, "
                 "solar transmission 50 %"
               : "construction standin_door: for doors without a construction, U 2 W/m2K");
    return addConstruction(key, std::move(c));
  }
  Node construction = element(constructions_, id, opening, "constructionIdRef", "Construction");
  if (!construction) return -1;
  c.name = id;
  c.description = text(child(construction, "Name"));
  auto u = valueOf(construction, child(construction, "U-value"), transmittanceFactor,
                   "WPerSquareMeterK");
  if (!ok()) return -1;
  // A usable U-value settles the matter before the layers are looked at, so a shared layer is
  // refused only when the U-value is missing or not positive.
  if (u && *u > 0) {
    c.uValue = *u;
  } else {
    if (const std::string shared = sharedLayer(construction); !shared.empty()) {
      refuseSharedLayer(construction, shared);
      return -1;
    }
    // No layer list is wanted, only the sum, though materialFor still adds the materials to the
    // model on the way.
    double r = layersResistance(construction, nullptr);
    if (!ok()) return -1;
    if (r > 0) {
      // Layers of 0.43 m2K/W give 1 / (0.13 + 0.43 + 0.04) = 1.67 W/m2K.
      c.uValue = 1.0 / (0.13 + r + 0.04);
      model_.summary.conversions.push_back(fmt::format(
          "{} construction {} ({}): U {} W/m2K from its layers and the surface resistances 0.13 + 0.04",
          what, id, c.description, formatNumber(c.uValue)));
    } else {
      c.uValue = glazed ? 5.8 : 2.0;
      model_.summary.standIns.push_back(fmt::format("{} construction {} ({}): neither U-value nor layers, U {} W/m2K assumed",
                                                    what, id, c.description, formatNumber(c.uValue)));
    }
  }
  if (glazed)
    model_.summary.standIns.push_back(fmt::format(
        "window construction {} ({}): no window type, solar transmission 50 % assumed", id, c.description));
  if (std::string why = implausibleU(glazed ? AssemblyKind::window : AssemblyKind::door, c.uValue); !why.empty())
    warn(construction, fmt::format("{} construction {} ({}): {}", what, id, c.description, why));
  return addConstruction(key, std::move(c));
}

// Constructions are named by their gbXML id; a Construction that serves both
// as an opaque surface and as a door gets "_door" on its door.
void Reader::finishNames() {
  std::set<std::string> taken;
  // Opaque names are reserved in a pass of their own, so they stay as they are even when a door of
  // the same id was added earlier. constructionIds_ runs parallel to model_.constructions, as
  // addConstruction appends to both.
  for (std::size_t i = 0; i < model_.constructions.size(); ++i)
    if (constructionIds_[i].rfind("opaque:", 0) == 0) taken.insert(model_.constructions[i].name);
  for (std::size_t i = 0; i < model_.constructions.size(); ++i) {
    if (constructionIds_[i].rfind("opaque:", 0) == 0) continue;
    std::string& name = model_.constructions[i].name;
    std::string base = name;
    if (taken.count(name)) name = base + (constructionIds_[i].rfind("door:", 0) == 0 ? "_door" : "_window");
    // Tried only if the suffixed name is taken as well, and counted from the plain name: with C1
    // and C1_door in use, the next door named C1 becomes C1_2.
    for (int n = 2; taken.count(name); ++n) name = fmt::format("{}_{}", base, n);
    taken.insert(name);
  }
  // Parts and borders hold indexes until now, which stay valid because constructions are only
  // appended. Copying the names any earlier would miss the renaming above.
  for (ModelBlock& b : model_.blocks)
    for (ModelPart& p : b.parts) p.construction = model_.constructions[static_cast<std::size_t>(p.constructionIndex)].name;
  for (ModelBorder& b : model_.borders)
    b.construction = model_.constructions[static_cast<std::size_t>(b.constructionIndex)].name;
}

}  // namespace qorbb::import::gbxml
