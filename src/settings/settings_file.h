// The settings file of a run: read once into the run's Settings value and
// settings document; the baseline names and tables the other steps take
// from them, with the events of what is missing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/event_sink.h"
#include "rules/settings.h"
#include "rules/vocabulary.h"
#include "xml/document.h"
#include "xml/model_files.h"

namespace qorbb {

// A settings file as read: the document, which holds the construction
// templates, and the values the rules take (the climate tables among them).
struct SettingsFile {
  CXmlDoc document;
  Settings settings;
};

// Reads the settings file at path, reporting what is out of range; none
// (after event 1008) when it cannot be read.
[[nodiscard]] std::optional<SettingsFile> readSettingsFile(const std::string& path, EventSink& events);
// The same for the file that the job names path, opened where files locate
// it and entered among the files read.
[[nodiscard]] std::optional<SettingsFile> readSettingsFile(const std::string& path, ModelFiles& files,
                                                         EventSink& events);
// The same for the text of a settings file that the caller read itself,
// named name in the events and the document.
std::optional<SettingsFile> readSettingsText(std::string_view text, const std::string& name, EventSink& events);

// The extension the settings append to a building-part name for the name
// key; the key itself, with event 2016, when they give none.
std::string partNameExtension(const Settings& settings, std::string_view key, EventSink& events);
// base + extension(second) + extension(first); events 2016 (first) and 2017
// (second) for a missing extension.
std::string extendPartName(const Settings& settings, std::string_view base, std::string_view first,
                           std::string_view second, EventSink& events);
// Construction-class name of the code + extension(key).
std::string classPartName(const Settings& settings, AshraeType code, std::string_view key, EventSink& events);

// The row of a class for a block of a group and occupancy, as the adapters
// that name the baseline fenestration take it.
using FenestrationRows =
    std::function<std::string(AshraeType code, std::string_view group, std::string_view occupancy)>;

// Whether the settings name an opaque construction template of that name.
bool hasPartTemplate(const Settings& settings, std::string_view name);

// The construction templates of a settings document ("part_templates"
// under "ashrae_90_1": materials and walls), which the baseline copies as
// written into the material documents; null when missing.
Element partTemplates(const CXmlDoc& settingsDocument);
// The climate table of the settings for the climate zone; a table without
// name or rows when the settings have none.
const ClimateTable& climateTable(const Settings& settings, std::string_view climateZone);
// The climate zone names whose table the settings hold, in order.
std::vector<std::string> zonesWithTable(const Settings& settings);

}  // namespace qorbb
