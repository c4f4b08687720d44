// One parsed material file: its materials and constructions, and how the
// geometry uses each construction.
#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "rules/vocabulary.h"
#include "xml/document.h"

namespace qorbb {

// One construction of a material file and how the geometry uses it.
struct PartEntry {
  Element element = nullptr;         // null for a border construction the file lacks
  std::set<AshraeType> ashraeTypes;  // baseline classes of the parts built from it
  std::set<std::string> occupancies; // occupancy kinds of the parts built from it
  // Fenestration groups of the blocks that use it (building area types;
  // empty text for blocks without one).
  std::set<std::string> fenestrationGroups;
};

// One parsed material file.
class MUTData : public CXmlDoc {
 public:
  std::map<std::string, PartEntry> parts;
  std::map<std::string, Element> materials;
  std::set<std::string> occupancies;
  // Building-part names that the written geometry and zone files refer to.
  std::unordered_set<std::string> usedPartNames;
};

}  // namespace qorbb
