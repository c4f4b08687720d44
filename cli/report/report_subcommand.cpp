// `qorbb report JOB.xml [-C DIR] [-o report.html] [--units si|ip] [--json FILE]
// [--pdf FILE] [--csv FILE] [--allow-stale]`: after `qorbb run` on the same job, summarises what the
// baseline changed and writes the report page, its data and its PDF.
#include "report_subcommand.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include <fmt/format.h>

#include "events/event_catalogue.h"
#include "report_command.h"

namespace qorbb::cli {

// Registers the report subcommand and fills one shared ReportOptions from the command line; when
// the subcommand has parsed, its callback stores a closure in dispatch.action, and the report work
// happens only when that closure is run. The options live in a shared_ptr because CLI11 keeps
// references to the bound fields after this function has returned, and the captured copies keep
// those fields alive through parsing and the later action. dispatch is captured by reference, so
// it must still exist when the command line is parsed.
void addReportCommand(CLI::App& app, Dispatch& dispatch) {
  auto options = std::make_shared<report::ReportOptions>();
  CLI::App* sub = app.add_subcommand(
      "report",
      "After `qorbb run` on the same job: read the proposed and the written baseline files "
      "(the baseline is not run again), print a summary (gross wall, window-to-wall and "
      "skylight-to-roof ratios, a check of every baseline construction, the run's events) "
      "and write it as a self-contained HTML page.");
  sub->footer("Exit status: 0 when everything asked for was written; 1 when a file cannot be read or "
              "written, the PDF cannot be printed, or the written baseline is stale (older than an input "
              "of the job, or its variants or climate zone not the job's; the outputs are written and say so) without "
              "--allow-stale; 64 for a wrong command line.");
  sub->add_option("job-file", options->job, "Job file of the baseline run (relative to the working folder)")
      ->required()
      ->type_name("JOB.xml");
  sub->add_option("-C,--directory", options->folder,
                  "Take every path, the job file's and the page's included, relative to DIR, as "
                  "`qorbb run -C DIR` does")
      ->type_name("DIR");
  // CLI11 leaves a bound field untouched when its option is absent, so the default named in this
  // help text has to agree with the initial value in ReportOptions.
  sub->add_option("-o,--output", options->output, "The HTML page to write (default report.html)")
      ->type_name("FILE");
  // Checked as a word, so that help and refusal name si and ip alone.
  sub->add_option_function<std::string>(
         "--units",
         [options](const std::string& units) {
           // The transform below runs first and rewrites the word to its listed spelling, so
           // "--units IP" arrives here as "ip" and an exact comparison is enough. Without the
           // option this function is not called and the units keep their initial value.
           options->units = units == "ip" ? report::UnitSystem::ip : report::UnitSystem::si;
         },
         "Units of the summary and the page: si (m², W/(m²·K), m; the default) or ip (ft², "
         "Btu/(h·ft²·°F), in, with the table values as the 90.1 tables print them)")
      ->transform(CLI::IsMember({"si", "ip"}, CLI::ignore_case))
      ->type_name("si|ip");
  sub->add_option("--json", options->json,
                  "Also write the report as JSON (numbers in SI whatever --units says; schema "
                  "docs/report.schema.json); - for standard output, which then holds the JSON alone")
      ->type_name("FILE");
#ifndef _WIN32
  // The Windows build prints no PDF, so its command offers none.
  sub->add_option("--pdf", options->pdf, "Also print the page to PDF through headless Chromium (on the PATH)")
      ->type_name("FILE");
#endif
  sub->add_option("--csv", options->csv,
                  "Also write every window, door and skylight part (block, orientation, proposed and baseline "
                  "area, factor) as CSV, the rows of the JSON's openings, in SI")
      ->type_name("FILE");
  sub->add_flag("--allow-stale", options->allowStale,
                "Report a baseline that is older than the job's inputs or lacks a variant the job asks for "
                "with exit status 0 (the page still says it is stale)");
  sub->callback([options, &dispatch] {
    dispatch.action = [options] {
      std::error_code ec;
      // With an error_code, is_directory returns false instead of throwing, so a missing folder
      // ends in the message below. An empty name skips the check.
      if (!options->folder.empty() && !std::filesystem::is_directory(options->folder, ec)) {
        fmt::print(stderr, "qorbb report: {} is not a folder\n", options->folder);
        return kUsageError;
      }
      // The event wording is passed in as a function, so the report command gets its sentences
      // from the catalogue through this callback.
      return report::runReportCommand(*options, std::cout, std::cerr,
                                      [](const LogEvent& e) { return describeEvent(e.code, e.args); });
    };
  });
}

}  // namespace qorbb::cli
