// qorbb: the command-line host of the baseline building library.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "command.h"
#include "report/report_subcommand.h"

int main(int argc, char** argv) {
  using namespace qorbb::cli;
  CLI::App app{
      "qorbb builds the ASHRAE 90.1 performance-rating-method baseline building envelope "
      "from a proposed building model.",
      "qorbb"};
  app.set_version_flag("--version", "qorbb " QORBB_VERSION);
  app.require_subcommand(0, 1);
  app.footer("Exit status: the worst run result (0 done, 1 a phase failed, 2 no log written); "
             "64 for a wrong command line.");

  Dispatch dispatch;
  addRunCommand(app, dispatch);
  addExplainCommand(app, dispatch);
  addReportCommand(app, dispatch);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : kUsageError;
  }
  if (!dispatch.action) {
    fmt::print(stderr, "qorbb: say what to do: qorbb run JOB.xml, or qorbb explain CODE\n"
                       "Run with --help for more information.\n");
    return kUsageError;
  }
  return dispatch.action();
}
