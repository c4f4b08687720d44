// The report as data, for scripts: everything the page shows, numbers in SI
// whatever the page's units, with the units named and a schema version.
// The schema is docs/report.schema.json.
#pragma once

#include <functional>
#include <string>

#include "drawing.h"
#include "report_model.h"

namespace qorbb::report {

// Raised whenever the shape of the document changes.
inline constexpr int reportSchemaVersion = 2;

// What the JSON says of an event besides its code and arguments.
struct EventFacts {
  std::string name;      // the event's name in the catalogue; empty when unknown
  std::string severity;  // "exception", "error" or "warning"
  std::string text;      // one line in words
};
using EventDescriber = std::function<EventFacts(const LogEvent&)>;

// Name, severity and words from the event catalogue.
EventFacts catalogueEventFacts(const LogEvent& event);

// The report as one JSON document, indented by two spaces, ending in a newline.
// The drawings are described (which, and what they count) when given.
std::string renderJson(const BaselineReport& report, const EventDescriber& describe = catalogueEventFacts,
                       const BuildingDrawings* drawings = nullptr);

// Every window, door and skylight part as CSV (RFC 4180: comma-separated,
// CRLF line ends, a header line): the fields and numbers of the JSON's
// "openings" rows, in SI, an absent figure an empty field.
std::string renderOpeningsCsv(const BaselineReport& report);

}  // namespace qorbb::report
