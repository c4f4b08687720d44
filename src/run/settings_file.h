// The settings file of a run: read once into the run's Settings value and
// settings document; the baseline names and tables the other steps take
// from them, with the events of what is missing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rules/settings.h"
#include "rules/vocabulary.h"
#include "xml/document.h"

namespace qorbb {

struct RunState;

// A settings file as read: the document, which holds the construction
// templates, and the values the rules take (the climate tables among them).
struct SettingsFile {
  CXmlDoc document;
  Settings settings;
};

// Reads the settings file at path, reporting what is out of range; none
// (after event 1008) when it cannot be read.
std::optional<SettingsFile> readSettingsFile(const std::string& path);

// Reads the settings file named by the run state into the run state. True
// (after event 1008) when it cannot be read.
bool readSettings();

// The extension the settings append to a building-part name for the name
// key; the key itself, with event 2016, when they give none.
std::string partNameExtension(const Settings& settings, std::string_view key);
// base + extension(second) + extension(first); events 2016 (first) and 2017
// (second) for a missing extension.
std::string extendPartName(const Settings& settings, std::string_view base, std::string_view first,
                           std::string_view second);
// Construction-class name of the code + extension(key).
std::string classPartName(const Settings& settings, AshraeType code, std::string_view key);

// The climate table row of a baseline class for a block of the fenestration
// group and occupancy: the class's own row where the table has one (or has
// no banded rows); else the banded row of any vertical glazing that the
// group's baseline window-to-wall ratio selects (under the stable baseline:
// that of the occupancy's conditioning category over the whole building),
// or of any skylight by the baseline skylight share of the gross roof. The
// groups' fenestration is worked out into the run state on first use.
std::string fenestrationRow(RunState& state, AshraeType code, std::string_view group, std::string_view occupancy);
// The row of a class for a block of a group and occupancy, as the adapters
// that name the baseline fenestration take it.
using FenestrationRows =
    std::function<std::string(AshraeType code, std::string_view group, std::string_view occupancy)>;
// fenestrationRow bound to the run state, for those adapters.
FenestrationRows fenestrationRows(RunState& state);

// Whether the settings name an opaque construction template of that name.
bool hasPartTemplate(const Settings& settings, std::string_view name);

// The construction templates of a settings document ("part_templates"
// under "ashrae_90_1": materials and walls), which the baseline copies as
// written into the material documents; null when missing.
Element partTemplates(const CXmlDoc& settingsDocument);
// The climate table of the settings for the climate zone; a table without
// name or rows when the settings have none.
const ClimateTable& climateTable(const Settings& settings, std::string_view climateZone);

}  // namespace qorbb
