// The zone model: the thermal blocks and the borders between them. Reading
// the zone file drives the reading of the whole proposed model.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "rules/vocabulary.h"
#include "xml/document.h"
#include "zones/zone_file.h"

namespace qorbb {

// Reads the zone file, every block's geometry and material files, and marks
// the constructions of borders next to semiheated blocks. True on failure.
bool readZoneFile(const std::string& path);

// Saves one baseline zone file per variant. True on failure.
bool writeZoneFiles();

}  // namespace qorbb
