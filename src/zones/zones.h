// The zone model: the thermal blocks and the borders between them. Reading
// the zone file drives the reading of the whole proposed model.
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

// Reads the zone file, every block's geometry and material files, and marks
// the constructions of borders next to semiheated blocks. True on failure.
bool readZoneFile(const std::string& path);

// Saves one baseline zone file per variant. True on failure.
bool writeZoneFiles();
bool rewriteBlockInputs(CXmlDoc& copy, const std::string& suffix);
void renameSemiheatedBorders(CXmlDoc& copy);
void markBorderPartNames(const CXmlDoc& copy);

}  // namespace qorbb
