// The settings file: the ASHRAE 90.1 tables, the slab F-factor table, the
// construction templates, surface resistances and part-name extensions.
#pragma once

#include <string>
#include <string_view>

#include "rules/vocabulary.h"
#include "xml/document.h"

namespace qorbb {

// Reads the settings file named by the run state. True when it cannot be read.
bool readSettings();

// The text appended to a building-part name for the name key (an occupancy,
// class, row or input class name); the key itself, with event 2016, when the
// settings give none.
std::string partNameExtension(std::string_view key);
// base + extension(second) + extension(first).
std::string extendPartName(std::string_view base, std::string_view first, std::string_view second);
// Construction-class name of the code + extension(key).
std::string classPartName(AshraeType code, std::string_view key);

// The settings' "ashrae_90_1" element, and in it the climate table of the
// run's climate zone (null when missing).
Element ashraeTables();
Element climateTable();

}  // namespace qorbb
