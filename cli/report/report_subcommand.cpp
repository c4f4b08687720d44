// `qorbb report JOB.xml [-C DIR] [-o report.html]`: after `qorbb run` on the
// same job, summarises what the baseline changed and writes the report page.
#include "report_subcommand.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include <fmt/format.h>

#include "run/event_catalogue.h"
#include "report_command.h"

namespace qorbb::cli {

void addReportCommand(CLI::App& app, Dispatch& dispatch) {
  auto options = std::make_shared<report::ReportOptions>();
  CLI::App* sub = app.add_subcommand(
      "report",
      "After `qorbb run` on the same job: read the proposed and the written baseline files "
      "(the baseline is not run again), print a summary (gross wall, window-to-wall and "
      "skylight-to-roof ratios, a check of every baseline construction, the run's events) "
      "and write it as a self-contained HTML page.");
  sub->add_option("job-file", options->job, "Job file of the baseline run (relative to the working folder)")
      ->required()
      ->type_name("JOB.xml");
  sub->add_option("-C,--directory", options->folder,
                  "Take every path, the job file's and the page's included, relative to DIR, as "
                  "`qorbb run -C DIR` does")
      ->type_name("DIR");
  sub->add_option("-o,--output", options->output, "The HTML page to write (default report.html)")
      ->type_name("FILE");
  sub->callback([options, &dispatch] {
    dispatch.action = [options] {
      std::error_code ec;
      if (!options->folder.empty() && !std::filesystem::is_directory(options->folder, ec)) {
        fmt::print(stderr, "qorbb report: {} is not a folder\n", options->folder);
        return kUsageError;
      }
      return report::runReportCommand(*options, std::cout, std::cerr, [](const LogEvent& e) {
        return describeEvent(e.code, e.args);
      });
    };
  });
}

}  // namespace qorbb::cli
