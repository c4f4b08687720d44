// `qorbb report`: the command-line face of the baseline report.
#pragma once

#include "command.h"

namespace qorbb::cli {

void addReportCommand(CLI::App& app, Dispatch& dispatch);

}  // namespace qorbb::cli
