// The two faces of a baseline report: a compact text summary for the terminal
// and a self-contained HTML page with inline SVG charts.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "drawing.h"
#include "report_model.h"
#include "units.h"

namespace qorbb::report {

// Turns a logged event into a sentence for people.
using EventText = std::function<std::string(const LogEvent&)>;

// The edition the baseline follows, as the standard names itself: the
// settings' own words ("90.1-2019 Appendix G"), "90.1-2007" when they name
// none (the 2007 tables are the default).
std::string editionName(const BaselineReport& report);

// The envelope table of the climate zone as the edition prints it:
// "Table 5.5-5 Building Envelope Requirements for Climate Zone 5 (A, B, C)",
// or in the Appendix G stable baseline "Table G3.4-5 Performance Rating
// Method Building Envelope Requirements for Climate Zone 5 (A, B, C)".
// Empty for a zone the report does not know.
std::string climateTableTitle(const BaselineReport& report);
// The table's number alone: "Table 5.5-5", "Table G3.4-5".
std::string climateTableNumber(const BaselineReport& report);

// One check of the report, in a sentence, and whether it passed: the
// baseline is current, the variants agree, the constructions carry the
// table, the names resolve, the log was read.
struct ReportCheck {
  std::string text;
  bool passed = false;
};
std::vector<ReportCheck> reportChecks(const BaselineReport& report);

// "event CODE: arg, arg" when nothing better is known about the code.
std::string plainEventText(const LogEvent& event);

// Areas, U- and F-factors and thicknesses in the given units; ratios, SHGC
// and transmissions have none.
void writeTextSummary(std::ostream& out, const BaselineReport& report, const EventText& eventText,
                      UnitSystem units = UnitSystem::si);

// The page as one HTML document: styles inline, charts as inline SVG, no
// script and nothing fetched. Every text taken from an input file is escaped.
// The drawings of the building go in when given.
std::string renderPage(const BaselineReport& report, const EventText& eventText, UnitSystem units = UnitSystem::si,
                       const BuildingDrawings* drawings = nullptr);

}  // namespace qorbb::report
