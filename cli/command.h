// How a subcommand joins the command line: each lives in its own file and
// offers one registration function, called once from main.cpp.
#pragma once

#include <functional>

#include <CLI/CLI.hpp>

namespace qorbb::cli {

// Exit status for a command line that cannot be carried out (sysexits'
// EX_USAGE); 0, 1 and 2 are the run results.
constexpr int kUsageError = 64;

// The work a parsed command line asks for. A subcommand's registration
// function adds it to the parser and, from its parse callback, sets
// `action` to what it will do; main() runs it once parsing has succeeded.
struct Dispatch {
  std::function<int()> action;
};

void addRunCommand(CLI::App& app, Dispatch& dispatch);
void addExplainCommand(CLI::App& app, Dispatch& dispatch);
void addImportCommand(CLI::App& app, Dispatch& dispatch);
void addExportCommand(CLI::App& app, Dispatch& dispatch);

}  // namespace qorbb::cli
