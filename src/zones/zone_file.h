// The parsed zone file: its thermal blocks by name and the classes of its
// borders next to semiheated blocks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "rules/vocabulary.h"
#include "xml/document.h"

namespace qorbb {

class ZUTData : public CXmlDoc {
 public:
  std::map<std::string, int> blockIndexByName;
  // One class per "border" of the zone file, in document order: the door or
  // fenestration class of a border next to a semiheated block whose
  // construction is a window construction of its first block's material file,
  // and after which the border is renamed to its semiheated copy; 0 for every
  // other border, which keeps its name. Borders after a reading failure have
  // no entry.
  std::vector<AshraeType> borderClasses;
};

}  // namespace qorbb
