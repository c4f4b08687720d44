// `qorbb explain CODE`: what an event code means.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "command.h"
#include "events/event_catalogue.h"

namespace qorbb::cli {
namespace {

// The text with its placeholders named: "{1}" reads "<data1>".
std::string withArgumentNames(std::string_view text) {
  std::string out(text);
  for (char n : {'1', '2', '3'}) {
    std::string placeholder = fmt::format("{{{}}}", n);
    for (size_t at = out.find(placeholder); at != std::string::npos; at = out.find(placeholder))
      out.replace(at, placeholder.size(), fmt::format("<data{}>", n));
  }
  return out;
}

// The codes of the catalogue as runs of consecutive codes, for example "2,
// 1000 to 1011, 1013 and 2002 to 2004": a code between two runs is none.
std::string codeRanges() {
  std::vector<std::string> ranges;
  std::span<const EventInfo> rows = eventCatalogue();
  for (auto first = rows.begin(); first != rows.end();) {
    auto last = first;
    // A code with several shapes has several rows in a row.
    while (last + 1 != rows.end() && ((last + 1)->code == last->code || (last + 1)->code == last->code + 1)) ++last;
    ranges.push_back(first->code == last->code ? fmt::format("{}", first->code)
                                               : fmt::format("{} to {}", first->code, last->code));
    first = last + 1;
  }
  std::string text;
  for (size_t i = 0; i < ranges.size(); ++i)
    text += (i == 0 ? "" : i + 1 == ranges.size() ? " and " : ", ") + ranges[i];
  return text;
}

int explain(int code) {
  const EventInfo* entry = findEvent(code);
  if (!entry) {
    fmt::print(stderr, "qorbb explain: {} is not an event code of qorbb (the codes are {})\n", code,
               codeRanges());
    return kUsageError;
  }
  fmt::print("{} {}: {}\n", severityName(entry->severity), entry->code,
             withArgumentNames(entry->text));
  // The further shapes of the same code, which the first row explains too.
  std::span<const EventInfo> rows = eventCatalogue();
  for (auto shape = rows.begin() + (entry - rows.data()) + 1; shape != rows.end() && shape->code == code; ++shape)
    fmt::print("  or, with {} arguments: {}\n", shape->argumentCount, withArgumentNames(shape->text));
  fmt::print("Arguments: {}\nReported by: {}\nMeaning: {}\n", entry->arguments, entry->step,
             entry->meaning);
  return 0;
}

}  // namespace

void addExplainCommand(CLI::App& app, Dispatch& dispatch) {
  auto code = std::make_shared<int>(0);
  CLI::App* sub = app.add_subcommand(
      "explain", "Say what an event code of the log means, what its arguments hold and which "
                 "step of the run reports it.");
  sub->footer("Exit status: 0; 64 for a code that is not one of qorbb's, or a wrong command line.");
  sub->add_option("code", *code, "Event code, as in the log's \"id\"")->required()->type_name("CODE");
  sub->callback([code, &dispatch] { dispatch.action = [code] { return explain(*code); }; });
}

}  // namespace qorbb::cli
