// Events in words, for every subcommand that shows events to a person. The
// words themselves are the library's event catalogue.
#pragma once

#include <string>
#include <vector>

#include "run/event_catalogue.h"

namespace qorbb::cli {

// The row's text with its placeholders filled from data; a placeholder
// without an argument reads "?", and arguments beyond the text's
// placeholders are appended in brackets so that nothing logged is lost.
std::string fillEventText(const EventInfo& row, const std::vector<std::string>& data);

// One line in words: `error 1065: building part "W12" of geometry b.xml ...`.
// The row is chosen by code and, for a code of two shapes, by the number of
// arguments.
std::string describeEvent(int code, const std::vector<std::string>& data);

}  // namespace qorbb::cli
