// Writing the baseline geometry: every document is adjusted once in place,
// then written once per variant, turned and pointed at its companion files.
#include "geometry/geometry.h"
#include "materials/materials.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb {
namespace {

namespace geometryFile = names::geometry;

// Points the variant's "io" paths at its companion files: the material file
// of the single suffix, the result and log files of the variant's. Failed
// (after event 1067) when one of them is empty.
Status rewriteIoPaths(CXmlDoc& variant, const std::string& singleSuffix, const std::string& suffix,
                      EventSink& events) {
  Element io = findChild(variant.rootElement(geometryFile::root), geometryFile::io);
  const std::pair<std::string_view, const std::string*> paths[] = {
      {geometryFile::parts, &singleSuffix}, {geometryFile::output, &suffix}, {geometryFile::log, &suffix}};
  for (const auto& [attribute, variant] : paths) {
    std::string text = getAttribute(io, attribute);
    if (text.empty()) {
      events.report(Event::variantIoEmpty, {documentName(io), std::string(attribute)});
      return Status::failed;
    }
    setAttribute(io, attribute, variantFileName(text, *variant));
  }
  return Status::ok;
}

void markUsedPartNames(const CXmlDoc& variant, MUTData& mut) {
  Element parts = findChild(findChild(variant.rootElement(geometryFile::root), geometryFile::building),
                            geometryFile::buildingParts);
  for (Element part = findChild(parts, geometryFile::buildingPart); part;
       part = findNextSibling(part, geometryFile::buildingPart)) {
    mut.usedPartNames.insert(getAttribute(part, geometryFile::name));
  }
}

// An attribute as the adjusted document carries it, to be put back after a
// variant has been written.
struct SavedAttribute {
  Element element;
  std::string_view name;
  bool present;
  std::string value;

  SavedAttribute(Element e, std::string_view n)
      : element(e), name(n), present(hasAttribute(e, n)), value(getAttribute(e, n)) {}

  void restore() const {
    if (present) {
      setAttribute(element, name, value);
    } else {
      removeAttribute(element, name);
    }
  }
};

}  // namespace

Status writeBaselineGeometry(Geometries& model, const Settings& settings, const FenestrationRows& rowOf,
                             const BaselineFenestration& fenestration, const Variants& variants,
                             std::vector<std::string>& resultFiles, ModelFiles& files, EventSink& events) {
  // The 40 % cut applies to the blocks without a building area type, the
  // skylight limit to the whole building; under the stable baseline the cut
  // goes by conditioning category and the skylight limit by segment.
  const bool stable = settings.stableBaseline;
  const AreaLimits buildingLimits = computeAreaLimits(fenestration.untypedAreas, settings.skylightLimit);
  Status status = Status::ok;

  for (VUTData& record : model.geometries) {
    auto typed = fenestration.typedGroups.find(record.fenestrationGroup);
    const WindowsToRatio* group = typed == fenestration.typedGroups.end() ? nullptr : &typed->second;
    const AreaSummary summary =
        stable ? blockAreaSummary(settings, fenestration, model.areas, record) : fenestration.untypedAreas;
    const AreaLimits limits = stable ? computeAreaLimits(summary, settings.skylightLimit) : buildingLimits;
    if (applyAreaLimits(settings, rowOf, record, summary, limits, events, group) == Status::failed) {
      status = Status::failed;
      continue;
    }

    const double rotate = parseNumber(
        getAttribute(findChild(record.rootElement(geometryFile::root), geometryFile::building), geometryFile::rotate));
    MUTData& mut = model.materialFiles[record.materialIndex];
    // Every variant carries the same part names, so the first variant that
    // gets written enters them for all.
    bool namesMarked = false;

    // A variant differs from the adjusted document only in the building's
    // "rotate" and the three "io" paths. Those are set on the document
    // itself, the variant is saved, and they are put back: the written bytes
    // are those of a copy, without copying a tree of a hundred thousand
    // parts four times.
    Element root = record.rootElement(geometryFile::root);
    const Element building = findChild(root, geometryFile::building);
    const Element io = findChild(root, geometryFile::io);
    const SavedAttribute saved[] = {{building, geometryFile::rotate},
                                    {io, geometryFile::parts},
                                    {io, geometryFile::output},
                                    {io, geometryFile::log}};

    for (std::size_t i = 0; i < variants.suffixes.size(); ++i) {
      const std::string& suffix = variants.suffixes[i];
      if (rewriteIoPaths(record, variants.singleSuffix, suffix, events) == Status::failed) {
        status = Status::failed;
      } else {
        // Variants turn the building by whole quarter turns on top of its
        // own rotation; the sign of a negative rotation is kept.
        double angle = reduceAngle(static_cast<double>(i) * 90 + rotate);
        setAttribute(building, geometryFile::rotate, formatNumber(angle));
        if (model.geometries.size() == 1) resultFiles.push_back(getAttribute(io, geometryFile::output));
        if (!namesMarked) {
          markUsedPartNames(record, mut);
          namesMarked = true;
        }
        std::string target = variantFileName(record.path(), suffix);
        if (!files.save(record, target)) {
          events.report(Event::outputNotSaved, {target});
          status = Status::failed;
        }
      }
      for (const SavedAttribute& attribute : saved) attribute.restore();
    }
  }
  return status;
}

}  // namespace qorbb
