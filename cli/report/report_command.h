// The report command: reads a job's proposed and baseline files after a
// baseline run, prints a text summary and writes the HTML page.
#pragma once

#include <ostream>
#include <string>

#include "report_render.h"

namespace qorbb::report {

struct ReportOptions {
  std::string job;                    // job file of the baseline run
  std::string folder;                 // the run's working folder; empty: the current one
  std::string output = "report.html"; // the page, relative to folder unless absolute
};

// Exit status 0 when the page was written, 1 when a file could not be read or
// the page could not be written; the reason goes to err.
int runReportCommand(const ReportOptions& options, std::ostream& out, std::ostream& err,
                     const EventText& eventText = plainEventText);

}  // namespace qorbb::report
