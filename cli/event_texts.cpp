#include "event_texts.h"

#include <algorithm>

#include <fmt/format.h>

namespace qorbb::cli {
namespace {

constexpr Severity X = Severity::exception;
constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;

constexpr std::string_view kNone = "none";
constexpr std::string_view kJob = "the job file reader (reading phase)";
constexpr std::string_view kSettings = "the settings file reader (reading phase)";
constexpr std::string_view kZones = "the zone file reader (reading phase)";
constexpr std::string_view kGeometry = "the geometry file reader (reading phase)";
constexpr std::string_view kMaterials = "the material file reader (reading phase)";
constexpr std::string_view kSizing =
    "the insulation sizing of the baseline construction pass (output phase)";
constexpr std::string_view kWindows =
    "the baseline window constructions of the baseline construction pass (output phase)";
constexpr std::string_view kExtensions =
    "the part-name extensions of the settings file, asked for by the construction pass and "
    "the zone output (output phase)";
constexpr std::string_view kCore = "the simulation core step (after the output phase)";

// Ascending by code; a test checks the order and that it matches the codes
// the library reports.
constexpr EventText kTable[] = {
    {2, X, "an exception escaped a phase of the run; the later phases were skipped", kNone,
     "the run sequence, around every phase",
     "Something the run did not expect, such as running out of memory, ended a phase. The "
     "phases after it are skipped, the log is still written, and the run returns 0: a "
     "result of 0 with this event is not a complete run."},
    {1000, E, "job file {1} is missing or not well-formed XML", "data1: the job file path", kJob,
     "The job file cannot be loaded, so nothing else is read. Without it the run knows no log "
     "path, so usually no log is written at all and the result is 2."},
    {1001, E, "the job file names no settings file (\"input\" \"settings\" is empty or missing)",
     kNone, kJob, "Without a settings file there are no baseline tables; the reading phase fails "
     "and the zone file is not read."},
    {1002, E, "the job file has no \"input\" element", kNone, kJob,
     "Neither the zone file, the settings file nor the simulation core is named; the reading "
     "phase fails."},
    {1003, E, "the job file names no zone file (\"input\" \"zutfile\" is empty or missing)", kNone,
     kJob, "No building model can be read; the reading phase fails."},
    {1004, E, "the job file has no \"results\" element", kNone, kJob,
     "Neither the log path nor the variant suffixes are known; the reading phase fails and, "
     "with no log path, usually no log is written (result 2)."},
    {1005, E, "the job file names no log file (\"results\" \"log\" is empty or missing)", kNone,
     kJob, "The reading phase fails and, with no log path, no log is written (result 2)."},
    {1006, E,
     "a variant suffix is empty (\"results\" \"ext\", or with rotation on one of \"ext000\", "
     "\"ext090\", \"ext180\", \"ext270\")",
     kNone, kJob,
     "Output file names are formed by inserting the suffix into the proposed names; an empty "
     "suffix would overwrite the proposed files, so the reading phase fails. One event however "
     "many suffixes are empty."},
    {1007, E, "zone file {1} is missing or not well-formed XML", "data1: the zone file path",
     kZones, "The building model cannot be read; the reading phase fails."},
    {1008, E, "settings file {1} is missing or not well-formed XML",
     "data1: the settings file path", kSettings,
     "The baseline tables cannot be read; the reading phase fails."},
    {1009, E, "the zone file has no \"thermal_block\"", kNone, kZones,
     "A building needs at least one thermal block; the reading phase fails."},
    {1010, E, "a \"thermal_block\" of the zone file has no \"input\" (no geometry file)", kNone,
     kZones, "The block's geometry cannot be read; the reading phase fails."},
    {1011, E, "the job file names no climate zone (\"climatezone\" \"value\" is empty or missing)",
     kNone, kJob, "The climate tables cannot be chosen; the reading phase fails."},
    {1016, E, "output file {1} cannot be saved", "data1: the path of the file",
     "the material output, the geometry variant output, the zone variant output or the "
     "result averaging",
     "Writing a baseline file failed, most often because its folder does not exist or is not "
     "writable. The other files of that step are still written, but the step fails and the "
     "run returns 1."},
    {1018, E,
     "the simulation core is switched on but the job file names no core library (\"input\" "
     "\"corepath\" is empty or missing)",
     kNone, kJob, "The reading phase fails. Switch \"call_qorcore\" off or name the library."},
    {1019, E, "simulation core {1} could not create an instance (QOR_create failed)",
     "data1: the simulation core library path", kCore,
     "No data file is simulated and the step fails; no averaging follows."},
    {1020, E,
     "simulation core failed on {1} (QOR_run is not exported, or it returned 1 for this data "
     "file)",
     "data1: the simulation core library path when QOR_run is missing, otherwise the data "
     "file's path",
     kCore, "The step fails and no averaging follows; the other data files are still run."},
    {1021, E, "simulation core returned an unexpected error for data file {1}",
     "data1: the data file path", kCore,
     "QOR_run gave a value other than 0 and 1. The step fails and no averaging follows; the "
     "other data files are still run."},
    {1022, E, "simulation core library {1} cannot be loaded",
     "data1: the simulation core library path", kCore,
     "Nothing is simulated and the step fails; no averaging follows."},
    {1026, E, "result file {1} is missing or not well-formed XML; no averaged result is written",
     "data1: the result file path", "the result averaging (after the simulation core)",
     "The results of the rotated variants cannot be averaged; the averaging fails and "
     "nothing is written."},
    {1051, E, "geometry file {1} is missing or not well-formed XML",
     "data1: the geometry file path", kGeometry,
     "The thermal block that names it cannot be read; the reading phase fails."},
    {1052, E, "geometry {1} names no material file (\"io\" \"parts\" is empty or missing)",
     "data1: the geometry file path", kGeometry,
     "The block's constructions cannot be read; the reading phase fails."},
    {1053, E, "material file {1} is missing or not well-formed XML",
     "data1: the material file path", kMaterials,
     "The constructions of the geometry files that name it cannot be read; the reading phase "
     "fails."},
    {1057, E,
     "material file {1}: occupancy \"{2}\" has no U-factor or no SHGC column in the "
     "fenestration tables",
     "data1: the material file path, data2: the occupancy name", kWindows,
     "The window construction gets no baseline copy for this occupancy and the pass fails, "
     "so no baseline file is written."},
    {1058, E, "a fenestration baseline class has no table row name", kNone, kWindows,
     "That class gets no baseline window construction and the pass fails."},
    {1059, E, "climate table \"{1}\" has no usable value in row \"{2}\", column \"{3}\"",
     "data1: the table element name, data2: the row name, data3: the column name",
     "the insulation sizing or the baseline window constructions of the construction pass "
     "(output phase)",
     "A required U-factor, F-factor or SHGC is missing or not above 0.001. For an opaque "
     "construction the insulation thickness becomes 0 and the run goes on; for a window "
     "construction the pass fails and no baseline file is written."},
    {1060, E,
     "the settings file has no slab F-factor table \"table_a6_3\"; slab R-values are taken as 0",
     kNone, kSizing,
     "Reported once per run. Unheated slabs get no insulation; the run goes on."},
    {1061, E, "a \"pair\" of \"table_a6_3\" has an empty \"f\" or \"r\" and is skipped", kNone,
     kSizing, "The other pairs are still used; the run goes on."},
    {1063, E, "construction template \"{1}\" has no baseline insulation layer (\"bb_insulation\")",
     "data1: the template name", "the baseline construction pass (output phase)",
     "The sized insulation has no layer to go into. The pass fails, so no geometry, zone or "
     "material file is written."},
    {1064, E,
     "attribute \"{2}\" of element \"{1}\" is empty, so its file path cannot be given the "
     "variant suffix",
     "with two arguments: data1: the element name, data2: the attribute name; with three: "
     "data1: the document name, data2: the part name, data3: the orientation",
     "the variant copies of the geometry and zone output (two arguments), or the compass "
     "sector split of the part classification and the area limits (three arguments)",
     "Two arguments: a file path to rewrite for a variant is empty; that variant is not "
     "written and the step fails. Three arguments: a part whose area must be split among the "
     "compass sectors has an orientation that is not a compass name; its area counts in the "
     "totals but in no sector and is not scaled, and the run goes on.",
     3,
     "building part \"{2}\" of {1} has orientation \"{3}\", which is not a compass name; its "
     "area is in no sector"},
    {1065, E, "building part \"{2}\" of geometry {1} names no construction of its material file",
     "data1: the geometry file path, data2: the part name", kGeometry,
     "Reported once per geometry file and part name. The part is skipped (not classified, "
     "counted or scaled) and the reading phase fails."},
    {1066, E, "building part \"{2}\" of geometry {1} cannot be classified",
     "data1: the geometry file path, data2: the part name", kGeometry,
     "Its construction, tilt and orientation fit no baseline class. Reported once per "
     "geometry file and part name; the part is skipped and the reading phase fails."},
    {1067, E, "variant copy of {1}: \"io\" \"{2}\" is empty, so that variant is not written",
     "data1: the document name, data2: the attribute name (parts, output or log)",
     "the geometry variant output (output phase)",
     "The variant files would not refer to each other; the variant is not written and the "
     "output phase fails."},
    {1068, E, "the area of building part \"{2}\" in {1} cannot be rewritten",
     "data1: the document name, data2: the part name",
     "the fenestration area limits of the geometry output (output phase)",
     "The part has no area, or its scaled area would be below 0.000001 m2, or writing it "
     "failed. That geometry's variants are not written and the output phase fails."},
    {2002, W,
     "F-factor {1} lies outside the range of \"table_a6_3\"; the R-value of the nearest pair "
     "is used",
     "data1: the F-factor", kSizing, "The slab is sized with the nearest table entry."},
    {2003, W, "the interpolated slab R-value is below zero; no slab insulation is added", kNone,
     kSizing, "The slab insulation thickness is 0."},
    {2004, W,
     "geometry {1}: \"ashraeoccupation\" is empty or not residential, nonresidential or "
     "semiheated; nonresidential is used",
     "data1: the geometry file path", kGeometry,
     "Reported once per geometry file. The block is treated as nonresidential."},
    {2006, W,
     "the baseline insulation \"bb_insulation\" has no usable conductivity for \"{1}\"; no "
     "insulation is added",
     "data1: \"slab_on_grade_unheated\" or the construction template name", kSizing,
     "The conductivity is missing or below 0.00001 W/mK, so no thickness can be sized; the "
     "thickness is 0."},
    {2009, W, "the job file's \"version\" is not \"{1}\"; reading goes on",
     "data1: the expected version", kJob, "The file is read as if it had that version."},
    {2010, W, "the settings file's \"version\" is not \"{1}\"; reading goes on",
     "data1: the expected version", kSettings, "The file is read as if it had that version."},
    {2011, W, "the zone file's \"version\" is not \"{1}\"; reading goes on",
     "data1: the expected version", kZones, "The file is read as if it had that version."},
    {2013, W, "material file {1}: \"version\" is not \"{2}\"; reading goes on",
     "data1: the material file path, data2: the expected version", kMaterials,
     "The file is read as if it had that version."},
    {2014, W,
     "material file {1}: layer material \"{2}\" has no usable thermal conductivity; the layer "
     "adds no resistance",
     "data1: the material file path, data2: the material name", kSizing,
     "Reported once per material file and material. The material is missing or its "
     "conductivity is below 0.00001 W/mK."},
    {2015, W,
     "construction \"{1}\" already has a resistance of {2} m2K/W, more than the required {3}; no "
     "insulation is added",
     "data1: the template name, data2: the layer and surface resistance sum, data3: the "
     "required resistance",
     kSizing, "The proposed layers already meet the climate zone's U-factor; thickness 0."},
    {2016, W, "the settings file has no part-name extension for \"{1}\"; the name itself is used",
     "data1: the name", kExtensions,
     "Baseline construction names are formed from such extensions; the name itself stands "
     "in for it."},
    {2017, W,
     "the settings file has no part-name extension for \"{1}\" (second name of a pair); the "
     "name itself is used",
     "data1: the name", kExtensions, "The name itself stands in for the extension."},
    {2018, W,
     "surface resistance \"{1}\" of the settings file is below 0.001 or above 100; it is used "
     "as read",
     "data1: the attribute name", kSettings,
     "Also reported when the attribute is missing, which reads as 0."},
    {2019, W,
     "roof solar absorptance \"roof_solar_abs\" of the settings file is 0 or less, or above 100; "
     "it is used as read",
     kNone, kSettings, "The text is written to the baseline as read."},
};

}  // namespace

std::span<const EventText> eventTexts() { return kTable; }

const EventText* findEventText(int code) {
  const auto* it = std::lower_bound(std::begin(kTable), std::end(kTable), code,
                                    [](const EventText& e, int c) { return e.code < c; });
  return it != std::end(kTable) && it->code == code ? it : nullptr;
}

Severity severityOf(int code) {
  if (const EventText* entry = findEventText(code)) return entry->severity;
  return code >= 2000 ? Severity::warning : Severity::error;
}

std::string_view severityName(Severity severity) {
  switch (severity) {
    case Severity::exception: return "exception";
    case Severity::error: return "error";
    case Severity::warning: return "warning";
  }
  return "error";
}

std::string fillEventText(const EventText& entry, const std::vector<std::string>& data) {
  std::string_view text =
      static_cast<int>(data.size()) == entry.altArgCount ? entry.altText : entry.text;
  std::string out;
  size_t used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '1' &&
        text[i + 1] <= '3') {
      size_t index = static_cast<size_t>(text[i + 1] - '1');
      out += index < data.size() ? std::string_view(data[index]) : std::string_view("?");
      used = std::max(used, index + 1);
      i += 2;
    } else {
      out += text[i];
    }
  }
  for (size_t i = used; i < data.size(); ++i) out += fmt::format(" [data{}: {}]", i + 1, data[i]);
  return out;
}

std::string describeEvent(int code, const std::vector<std::string>& data) {
  if (const EventText* entry = findEventText(code))
    return fmt::format("{} {}: {}", severityName(entry->severity), code, fillEventText(*entry, data));
  EventText unknown;
  unknown.code = code;
  unknown.text = "an event this qorbb does not know";
  return fmt::format("{} {}: {}", severityName(severityOf(code)), code,
                     fillEventText(unknown, data));
}

}  // namespace qorbb::cli
