// The report command: reads a job's proposed and baseline files after a
// baseline run, prints a text summary and writes the HTML page, and on request
// the report as JSON and the page as PDF.
#pragma once

#include <ostream>
#include <string>

#include "report_json.h"
#include "report_render.h"

namespace qorbb::report {

struct ReportOptions {
  std::string job;                    // job file of the baseline run
  std::string folder;                 // the run's working folder; empty: the current one
  std::string output = "report.html"; // the page, relative to folder unless absolute
  UnitSystem units = UnitSystem::si;  // of the text summary and the page
  std::string json;                   // the JSON file; "-" standard output (then no text summary); empty: none
  std::string pdf;                    // the page printed to PDF; empty: none
  std::string csv;                    // every window, door and skylight part as CSV; empty: none
  bool allowStale = false;            // a stale baseline is reported, and the status stays 0
};

// Exit status 0 when everything asked for was written, 1 when a file could not
// be read or an output could not be written, or when the written baseline is
// stale (not made from the job's inputs as they stand) unless allowStale; the
// reason goes to err. A stale baseline is still reported, and said so.
int runReportCommand(const ReportOptions& options, std::ostream& out, std::ostream& err,
                     const EventText& eventText = plainEventText,
                     const EventDescriber& describe = catalogueEventFacts);

}  // namespace qorbb::report
