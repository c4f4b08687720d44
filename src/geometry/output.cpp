// Writing the baseline geometry: every document is adjusted once in place,
// then copied, turned and saved once per variant, one copy at a time.
#include "geometry/geometry.h"
#include "materials/materials.h"
#include "run/events.h"
#include "run/output_guard.h"
#include "run/run_state.h"
#include "xml/number.h"

namespace qorbb {

bool rewriteIoPaths(CXmlDoc& copy, const std::string& suffix) {
  Element io = findChild(copy.rootElement("vutdata"), "io");
  const std::pair<const char*, const std::string*> paths[] = {
      {"parts", &runState().singleSuffix}, {"output", &suffix}, {"log", &suffix}};
  for (const auto& [attribute, variant] : paths) {
    std::string text = getAttribute(io, attribute);
    if (text.empty()) {
      reportEvent(1067, {documentName(io), attribute});
      return true;
    }
    setAttribute(io, attribute, variantFileName(text, *variant));
  }
  return false;
}

void markUsedPartNames(const CXmlDoc& copy, MUTData& mut) {
  Element parts = findChild(findChild(copy.rootElement("vutdata"), "building"), "building_parts");
  for (Element part = findChild(parts, "building_part"); part; part = findNextSibling(part, "building_part")) {
    mut.usedPartNames.insert(getAttribute(part, "name"));
  }
}

bool writeBaselineGeometry() {
  RunState& state = runState();
  const AreaLimits limits = computeAreaLimits(state.areas);
  bool failed = false;

  for (VUTData& record : state.geometries) {
    if (adjustParts(record, limits)) {
      failed = true;
      continue;
    }
    if (limits.windowFactor > 0) addSectorWalls(record, limits.windowFactor);
    if (limits.skylightFactor > 0 && state.areas.roofArea < noArea) addSkylightRoof(record, limits.skylightFactor);

    const double rotate = parseNumber(getAttribute(findChild(record.rootElement("vutdata"), "building"), "rotate"));
    MUTData& mut = state.materialFiles[record.materialIndex];
    // Every variant carries the same part names, so the first variant that
    // gets written enters them for all.
    bool namesMarked = false;

    for (std::size_t i = 0; i < state.variantSuffixes.size(); ++i) {
      const std::string& suffix = state.variantSuffixes[i];
      CXmlDoc copy = record.deepCopy();
      if (rewriteIoPaths(copy, suffix)) {
        failed = true;
        continue;
      }
      Element root = copy.rootElement("vutdata");
      // Variants turn the building by whole quarter turns on top of its own
      // rotation; the sign of a negative rotation is kept.
      double angle = reduceAngle(static_cast<double>(i) * 90 + rotate);
      setAttribute(findChild(root, "building"), "rotate", formatNumber(angle));
      if (state.geometries.size() == 1) state.resultFiles.push_back(getAttribute(findChild(root, "io"), "output"));
      if (!namesMarked) {
        markUsedPartNames(copy, mut);
        namesMarked = true;
      }

      std::string target = variantFileName(record.path(), suffix);
      if (!saveOutput(copy, target)) {
        reportEvent(1016, {target});
        failed = true;
      }
    }
  }
  return failed;
}

}  // namespace qorbb
