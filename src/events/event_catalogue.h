// Every event a run can log, by name: the code the log keeps, its severity,
// how many arguments it carries and its words. The rows are in
// event_catalogue.inc; this header turns them into the `Event` names the
// library reports and the table the command line and the report read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qorbb {

enum class Severity { exception, error, warning };

enum class Event {
#define QORBB_EVENT(name, code, severity, argumentCount, text, arguments, step, meaning) name,
#include "events/event_catalogue.inc"
#undef QORBB_EVENT
};

struct EventInfo {
  Event event;
  std::string_view name;
  int code = 0;
  Severity severity = Severity::error;
  int argumentCount = 0;
  std::string_view text;
  std::string_view arguments;  // empty on a later row of the same code
  std::string_view step;
  std::string_view meaning;
};

namespace event_catalogue {

// Words that many rows share.
inline constexpr std::string_view kNoArguments = "none";
inline constexpr std::string_view kJobReader = "the job file reader (reading phase)";
inline constexpr std::string_view kSettingsReader = "the settings file reader (reading phase)";
inline constexpr std::string_view kZoneReader = "the zone file reader (reading phase)";
inline constexpr std::string_view kGeometryReader = "the geometry file reader (reading phase)";
inline constexpr std::string_view kMaterialReader = "the material file reader (reading phase)";
inline constexpr std::string_view kInsulationSizing =
    "the insulation sizing of the baseline construction pass (output phase)";
inline constexpr std::string_view kWindowConstructions =
    "the baseline window constructions of the baseline construction pass (output phase)";
inline constexpr std::string_view kNameExtensions =
    "the part-name extensions of the settings file, asked for by the construction pass and "
    "the zone output (output phase)";
inline constexpr std::string_view kFenestrationLimits =
    "the baseline fenestration of the groups of blocks, once the model is read (reading phase)";
inline constexpr std::string_view kCoreStep = "the simulation core step (after the output phase)";

inline constexpr EventInfo kRows[] = {
#define QORBB_EVENT(name, code, severity, argumentCount, text, arguments, step, meaning) \
  {Event::name, #name, code, Severity::severity, argumentCount, text, arguments, step, meaning},
#include "events/event_catalogue.inc"
#undef QORBB_EVENT
};

// The codes and argument counts alone, for the library's reporting: the
// words stay out of the shared library.
inline constexpr int kCodes[] = {
#define QORBB_EVENT(name, code, severity, argumentCount, text, arguments, step, meaning) code,
#include "events/event_catalogue.inc"
#undef QORBB_EVENT
};
inline constexpr int kArgumentCounts[] = {
#define QORBB_EVENT(name, code, severity, argumentCount, text, arguments, step, meaning) argumentCount,
#include "events/event_catalogue.inc"
#undef QORBB_EVENT
};

// The highest placeholder "{n}" of a text, 0 when it has none.
constexpr int highestPlaceholder(std::string_view text) {
  int highest = 0;
  for (std::size_t i = 0; i + 2 < text.size(); ++i)
    if (text[i] == '{' && text[i + 2] == '}' && text[i + 1] >= '1' && text[i + 1] <= '9')
      highest = std::max(highest, text[i + 1] - '0');
  return highest;
}

constexpr Severity severityOfRange(int code) {
  return code < 1000 ? Severity::exception : code < 2000 ? Severity::error : Severity::warning;
}

// What every row must hold: its own place, a text showing exactly its
// arguments, the severity of its code's range, ascending codes, and the
// explanation on the first row of a code only.
constexpr bool rowsAreSound() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const EventInfo& row = kRows[i];
    bool first = i == 0 || kRows[i - 1].code != row.code;
    if (static_cast<std::size_t>(row.event) != i) return false;
    if (row.text.empty() || highestPlaceholder(row.text) != row.argumentCount) return false;
    if (row.argumentCount < 0 || row.argumentCount > 3) return false;
    if (row.severity != severityOfRange(row.code)) return false;
    if (i > 0 && kRows[i - 1].code > row.code) return false;
    if (!first && (kRows[i - 1].argumentCount == row.argumentCount || kRows[i - 1].severity != row.severity))
      return false;
    bool explained = !row.arguments.empty() && !row.step.empty() && !row.meaning.empty();
    bool unexplained = row.arguments.empty() && row.step.empty() && row.meaning.empty();
    if (first ? !explained : !unexplained) return false;
    if (first && (row.arguments == kNoArguments) != (row.argumentCount == 0)) return false;
  }
  return true;
}
static_assert(rowsAreSound(), "a row of event_catalogue.inc breaks the rules written at its top");

}  // namespace event_catalogue

// Every row, in ascending code order.
constexpr std::span<const EventInfo> eventCatalogue() { return event_catalogue::kRows; }

constexpr const EventInfo& eventInfo(Event event) {
  return event_catalogue::kRows[static_cast<std::size_t>(event)];
}

// The code the log keeps for the event.
constexpr int eventCode(Event event) { return event_catalogue::kCodes[static_cast<std::size_t>(event)]; }

constexpr int eventArgumentCount(Event event) {
  return event_catalogue::kArgumentCounts[static_cast<std::size_t>(event)];
}

// The first row of code, or nullptr for a code the catalogue does not know.
constexpr const EventInfo* findEvent(int code) {
  for (const EventInfo& row : event_catalogue::kRows)
    if (row.code == code) return &row;
  return nullptr;
}

// The row of code for an event that carries argumentCount arguments: the row
// of that shape, or the code's first row when no shape has that count (a log
// written elsewhere). Nullptr for an unknown code.
constexpr const EventInfo* findEvent(int code, std::size_t argumentCount) {
  const EventInfo* first = findEvent(code);
  for (const EventInfo* row = first; row && row != std::end(event_catalogue::kRows) && row->code == code; ++row)
    if (static_cast<std::size_t>(row->argumentCount) == argumentCount) return row;
  return first;
}

// Severity of code: the catalogue's, or for an unknown code a warning from
// 2000 on and an error below.
constexpr Severity severityOf(int code) {
  const EventInfo* row = findEvent(code);
  if (row) return row->severity;
  return code >= 2000 ? Severity::warning : Severity::error;
}

constexpr std::string_view severityName(Severity severity) {
  switch (severity) {
    case Severity::exception: return "exception";
    case Severity::error: return "error";
    case Severity::warning: return "warning";
  }
  return "error";
}

// The row's text with its placeholders filled from data; a placeholder
// without an argument reads "?", and arguments beyond the text's
// placeholders are appended in brackets so that nothing logged is lost.
std::string fillEventText(const EventInfo& row, const std::vector<std::string>& data);

// The event's words alone, without severity and code in front, the row
// chosen as describeEvent chooses it.
std::string eventWords(int code, const std::vector<std::string>& data);

// The event's name (for a code of two shapes the one with as many
// arguments); empty for a code the catalogue does not know.
constexpr std::string_view eventName(int code, std::size_t argumentCount) {
  const EventInfo* row = findEvent(code, argumentCount);
  return row ? row->name : std::string_view();
}

// One line in words: `error 1065: building part "W12" of geometry b.xml ...`.
// The row is chosen by code and, for a code of two shapes, by the number of
// arguments; a code the catalogue does not know is said to be one.
std::string describeEvent(int code, const std::vector<std::string>& data);

}  // namespace qorbb
