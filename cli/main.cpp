// qorbb: the command-line host of the baseline building library.
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "command.h"
#include "platform.h"
#include "report/report_subcommand.h"

// Parses the command line and runs the command it names. The add functions register the
// subcommands and share dispatch, whose action is filled during parsing and called only after
// parsing has succeeded; its value becomes the exit status.
int main(int argc, char** argv) {
  using namespace qorbb::cli;
  CLI::App app{
      "qorbb builds the ASHRAE 90.1 performance-rating-method baseline building envelope "
      "from a proposed building model.",
      "qorbb"};
  app.set_version_flag("--version", "qorbb " QORBB_VERSION);
  // The minimum of 0 lets a line without a command through the parser, so that the check of
  // dispatch.action below can answer it with the commands' names.
  app.require_subcommand(0, 1);
  app.footer("Exit status: that of the command (its --help says which); 64 for a wrong command line.");

  Dispatch dispatch;
  addRunCommand(app, dispatch);
  addExplainCommand(app, dispatch);
  addReportCommand(app, dispatch);
  addImportCommand(app, dispatch);
  addExportCommand(app, dispatch);

  std::vector<std::string> arguments = commandLineArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::ParseError& e) {
    // Requests for help or the version also arrive as ParseError; exit prints them and returns 0.
    // Its other codes all become the one usage status.
    return app.exit(e) == 0 ? 0 : kUsageError;
  }
  if (!dispatch.action) {
    std::string names;
    for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
      names += (names.empty() ? "" : ", ") + sub->get_name();
    fmt::print(stderr, "qorbb: say what to do: one of {}\nRun with --help for more information.\n",
               names);
    return kUsageError;
  }
  return dispatch.action();
}
