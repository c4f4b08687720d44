/*
 * Fills a catalogue text in one pass over its characters, so braces inside the inserted data are
 * never taken for placeholders.
 */
#include "event_texts.h"

#include <algorithm>

#include <fmt/format.h>

namespace qorbb::cli {

std::string fillEventText(const EventInfo& row, const std::vector<std::string>& data) {
  std::string_view text = row.text;
  std::string out;
  size_t used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '1' &&
        text[i + 1] <= '3') {
      size_t index = static_cast<size_t>(text[i + 1] - '1');
      out += index < data.size() ? std::string_view(data[index]) : std::string_view("?");
      // Highest placeholder met so far: after "{1} in {2}" it is 2, so with three arguments only
      // the third is appended as "[data3: ...]".
      used = std::max(used, index + 1);
      i += 2;
    } else {
      out += text[i];
    }
  }
  for (size_t i = used; i < data.size(); ++i) out += fmt::format(" [data{}: {}]", i + 1, data[i]);
  return out;
}

std::string describeEvent(int code, const std::vector<std::string>& data) {
  if (const EventInfo* row = findEvent(code, data.size()))
    return fmt::format("{} {}: {}", severityName(row->severity), code, fillEventText(*row, data));
  // This text has no placeholders, so every argument of an unknown code is shown in brackets.
  EventInfo unknown{};
  unknown.code = code;
  unknown.text = "an event this qorbb does not know";
  return fmt::format("{} {}: {}", severityName(severityOf(code)), code,
                     fillEventText(unknown, data));
}

}  // namespace qorbb::cli
