// Writing one baseline zone file per variant: its paths point at the
// variant's geometry and result files, and borders next to a semiheated
// block name the semiheated baseline construction.
#include "geometry/geometry.h"
#include "materials/materials.h"
#include "settings/settings_file.h"
#include "xml/format_names.h"
#include "xml/number.h"
#include "zones/zones.h"

namespace qorbb {
namespace {

namespace zoneFile = names::zone;

// Rewrites a file path of the element to its variant file name. Failed
// (after event 1064) when the element has no such path.
Status suffixPath(Element element, std::string_view attribute, const std::string& suffix, EventSink& events) {
  if (applyVariantSuffix(element, attribute, suffix)) return Status::ok;
  events.report(Event::variantPathEmpty, {elementName(element), std::string(attribute)});
  return Status::failed;
}

Element firstBorder(const CXmlDoc& copy) {
  return findChild(findChild(copy.rootElement(zoneFile::root), zoneFile::thermalBlockConnections), zoneFile::border);
}

// Points every block at its variant geometry file. Failed (after event
// 1064) when a block names none.
Status rewriteBlockInputs(CXmlDoc& copy, const std::string& suffix, EventSink& events) {
  Status status = Status::ok;
  Element blocks = findChild(copy.rootElement(zoneFile::root), zoneFile::thermalBlocks);
  for (Element block = findChild(blocks, zoneFile::thermalBlock); block;
       block = findNextSibling(block, zoneFile::thermalBlock)) {
    status |= suffixPath(block, zoneFile::input, suffix, events);
  }
  return status;
}

// Names the construction of every border next to a semiheated block (the
// border's class in classes, in border order) as its semiheated copy.
void renameSemiheatedBorders(CXmlDoc& copy, const std::vector<AshraeType>& classes, const Settings& settings,
                             const FenestrationRows& rowOf, EventSink& events) {
  std::size_t position = 0;
  for (Element border = firstBorder(copy); border; border = findNextSibling(border, zoneFile::border), ++position) {
    if (getAttribute(border, zoneFile::ashraeExisting) == zoneFile::trueText) continue;
    if (position >= classes.size() || classes[position] == ashrae::none) continue;
    // The name under which the construction pass built the border's
    // semiheated copy: the row's extension, then the occupancy's.
    std::string partName = getAttribute(border, zoneFile::buildingPartName);
    const std::string row = rowOf(classes[position], "", "semiheated");
    setAttribute(border, zoneFile::buildingPartName, extendPartName(settings, partName, "semiheated", row, events));
  }
}

// Enters the construction of every border in the material files of both
// its blocks (found by name in blocks) as used.
void markBorderPartNames(const CXmlDoc& copy, const std::map<std::string, int>& blocks,
                         const std::vector<VUTData>& geometries, std::vector<MUTData>& materialFiles) {
  for (Element border = firstBorder(copy); border; border = findNextSibling(border, zoneFile::border)) {
    std::string partName = getAttribute(border, zoneFile::buildingPartName);
    // An existing border may name a block that is not in the file; its
    // construction still stays in the file of the block that is.
    for (std::string_view side : {zoneFile::blockA, zoneFile::blockB}) {
      auto block = blocks.find(getAttribute(border, side));
      if (block == blocks.end()) continue;
      int index = block->second;
      if (index < 0 || static_cast<std::size_t>(index) >= geometries.size()) continue;
      materialFiles[geometries[index].materialIndex].usedPartNames.insert(partName);
    }
  }
}

}  // namespace

Status writeZoneFiles(Model& model, const Settings& settings, const FenestrationRows& rowOf, const Variants& variants,
                      std::vector<std::string>& dataFiles, std::vector<std::string>& resultFiles, ModelFiles& files,
                      EventSink& events) {
  Status status = Status::ok;
  for (const std::string& suffix : variants.suffixes) {
    CXmlDoc copy = model.zones.deepCopy();
    Element io = findChild(copy.rootElement(zoneFile::root), zoneFile::io);
    // The log path is looked at only once the output path was rewritten.
    if (io && (suffixPath(io, zoneFile::output, suffix, events) == Status::failed ||
               suffixPath(io, zoneFile::log, suffix, events) == Status::failed)) {
      status = Status::failed;
      continue;
    }
    if (rewriteBlockInputs(copy, suffix, events) == Status::failed) {
      status = Status::failed;
      continue;
    }
    if (model.geometries.size() > 1) resultFiles.push_back(getAttribute(io, zoneFile::output));
    renameSemiheatedBorders(copy, model.zones.borderClasses, settings, rowOf, events);
    markBorderPartNames(copy, model.zones.blockIndexByName, model.geometries, model.materialFiles);

    std::string target = variantFileName(model.zones.path(), suffix);
    if (files.save(copy, target)) {
      dataFiles.push_back(target);
    } else {
      events.report(Event::outputNotSaved, {target});
      status = Status::failed;
    }
  }
  return status;
}

}  // namespace qorbb
