// The two faces of a baseline report: a compact text summary for the terminal
// and a self-contained HTML page with inline SVG charts.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "report_model.h"
#include "units.h"

namespace qorbb::report {

// Turns a logged event into a sentence for people.
using EventText = std::function<std::string(const LogEvent&)>;

// "event CODE: arg, arg" when nothing better is known about the code.
std::string plainEventText(const LogEvent& event);

// Areas, U- and F-factors and thicknesses in the given units; ratios, SHGC
// and transmissions have none.
void writeTextSummary(std::ostream& out, const BaselineReport& report, const EventText& eventText,
                      UnitSystem units = UnitSystem::si);

// The page as one HTML document: styles inline, charts as inline SVG, no
// script and nothing fetched. Every text taken from an input file is escaped.
std::string renderPage(const BaselineReport& report, const EventText& eventText, UnitSystem units = UnitSystem::si);

}  // namespace qorbb::report
