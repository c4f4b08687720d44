/*
 * Follows names from zone files through geometry files to material files and collects those that
 * the material file does not hold. checkNames goes through the blocks of a zone file first and its
 * borders second, because a border finds its material file through the blocks gathered before. One
 * Files cache serves a whole call and writes unreadable paths into the same result that the
 * lookups fill. writtenZoneFiles works apart from this and derives zone file names from a job
 * file, in a form checkNames accepts.
 */
#include "name_check.h"

#include <map>
#include <unordered_set>

#include "run/job.h"
#include "xml/document.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb::check {
namespace fs = std::filesystem;
namespace {

// An absolute path, or any path when folder is empty, is returned as given; otherwise "zones.xml"
// in folder "/tmp/m" becomes "/tmp/m/zones.xml".
std::string resolve(const fs::path& folder, const std::string& path) {
  fs::path p(path);
  return p.is_absolute() || folder.empty() ? path : (folder / p).string();
}

// Files read once each, by the path text the model gives.
class Files {
 public:
  // Keeps a reference to result, which must outlive this object.
  Files(const fs::path& folder, NameCheck& result) : folder_(folder), result_(result) {}

  // The document, or one without a tree when the file cannot be read (noted
  // once as unreadable).
  const CXmlDoc& document(const std::string& path) {
    // Only the first request for a path loads it, and a failed load is kept as well, so it is
    // noted once. The key is the text as given: "a.xml" and "./a.xml" are two entries. References
    // into a std::map stay valid as entries are added, so callers may hold on to the returned
    // document.
    auto [it, added] = documents_.try_emplace(path);
    if (added) {
      it->second.load(resolve(folder_, path));
      if (!it->second.hasDocument()) result_.unreadableFiles.push_back(path);
    }
    return it->second;
  }

  // Names of the constructions of a material file: every named child of its
  // root's "building_parts".
  const std::unordered_set<std::string>& constructions(const std::string& path) {
    auto [it, added] = constructions_.try_emplace(path);
    if (added) {
      Element parts = findChild(document(path).rootElement(names::material::root), names::material::buildingParts);
      for (Element part = firstChildElement(parts); part; part = nextSiblingElement(part)) {
        std::string name = getAttribute(part, names::material::name);
        // Unnamed children are left out, so a part or border with an empty name counts as
        // unresolved.
        if (!name.empty()) it->second.insert(std::move(name));
      }
    }
    return it->second;
  }

 private:
  fs::path folder_;
  NameCheck& result_;
  std::map<std::string, CXmlDoc> documents_;
  std::map<std::string, std::unordered_set<std::string>> constructions_;
};

struct Block {
  std::string geometryFile;
  std::string materialFile;  // empty: the geometry file names none or cannot be read
};

}  // namespace

NameCheck checkNames(const fs::path& folder, const std::vector<std::string>& zoneFiles) {
  NameCheck result;
  Files files(folder, result);
  auto lookUp = [&](const std::string& file, std::string_view kind, std::size_t position, const std::string& block,
                    const std::string& name, const std::string& materialFile) {
    ++result.namesChecked;
    // Without a material file the name goes straight to the unresolved ones, and no file with an
    // empty path is tried.
    if (!materialFile.empty() && files.constructions(materialFile).count(name)) return;
    result.unresolved.push_back({file, std::string(kind), position, block, name, materialFile});
  };

  for (const std::string& zoneFile : zoneFiles) {
    Element root = files.document(zoneFile).rootElement(names::zone::root);
    // Starts afresh for each zone file, as block names hold within one file, while the cached
    // documents are shared by all of them.
    std::map<std::string, Block> blocks;
    Element blockList = findChild(root, names::zone::thermalBlocks);
    for (Element b = findChild(blockList, names::zone::thermalBlock); b;
         b = findNextSibling(b, names::zone::thermalBlock)) {
      Block block{getAttribute(b, names::zone::input), ""};
      std::string name = getAttribute(b, names::zone::name);
      if (block.geometryFile.empty()) {
        // The last block of a name counts even when it leads nowhere: an earlier block of that
        // name is forgotten, and borders naming it are passed over.
        blocks.erase(name);
        continue;
      }
      Element geometry = files.document(block.geometryFile).rootElement(names::geometry::root);
      if (!geometry) {
        blocks.erase(name);
        continue;
      }
      block.materialFile = getAttribute(findChild(geometry, names::geometry::io), names::geometry::parts);
      // Loads the material file even if no part or border asks for it, so that an unreadable one
      // is still noted.
      if (!block.materialFile.empty()) files.constructions(block.materialFile);
      Element parts = findChild(findChild(geometry, names::geometry::building), names::geometry::buildingParts);
      std::size_t position = 0;
      for (Element part = findChild(parts, names::geometry::buildingPart); part;
           part = findNextSibling(part, names::geometry::buildingPart)) {
        lookUp(block.geometryFile, names::geometry::buildingPart, position++, name,
               getAttribute(part, names::geometry::name), block.materialFile);
      }
      // The move comes after the loop, which still needs materialFile for each part.
      blocks[name] = std::move(block);
    }

    Element borders = findChild(root, names::zone::thermalBlockConnections);
    std::size_t position = 0;
    for (Element border = findChild(borders, names::zone::border); border;
         border = findNextSibling(border, names::zone::border)) {
      std::string name = getAttribute(border, names::zone::buildingPartName);
      // Each side is checked against its own block's material file, so one border can add two
      // unresolved entries with the same position.
      for (std::string_view side : {names::zone::blockA, names::zone::blockB}) {
        std::string blockName = getAttribute(border, side);
        auto block = blocks.find(blockName);
        if (block != blocks.end()) {
          lookUp(zoneFile, names::zone::border, position, blockName, name, block->second.materialFile);
        }
      }
      // Also advances past borders whose blocks are unknown, so the number remains the border's
      // place in the file, counted from 0.
      ++position;
    }
  }
  return result;
}

std::vector<std::string> writtenZoneFiles(const fs::path& folder, const std::string& jobPath) {
  JobFile job = readJob(resolve(folder, jobPath));
  if (job.zonePath.empty()) return {};
  std::vector<std::string> written;
  if (job.rotateBuilding) {
    // The names keep the job's own form and are not joined with folder, as checkNames does that
    // itself.
    for (const std::string& suffix : job.rotatedSuffixes) written.push_back(variantFileName(job.zonePath, suffix));
  } else {
    written.push_back(variantFileName(job.zonePath, job.singleSuffix));
  }
  return written;
}

}  // namespace qorbb::check
