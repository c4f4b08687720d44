/*
 * Turns a logged code and its arguments into words: the catalogue row is picked by code and
 * argument count, then its placeholders are filled, and describeEvent puts severity and code in
 * front.
 */
#include "events/event_catalogue.h"

#include <algorithm>

#include "xml/number.h"

namespace qorbb {

std::string fillEventText(const EventInfo& row, const std::vector<std::string>& data) {
  std::string_view text = row.text;
  std::string out;
  std::size_t used = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '1' &&
        text[i + 1] <= '3') {
      std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
      out += index < data.size() ? std::string_view(data[index]) : std::string_view("?");
      // The highest placeholder shown, not a count: for a text with only {2} and three arguments
      // it ends at 2, so just the third is appended, as " [data3: ...]".
      used = std::max(used, index + 1);
      i += 2;
    } else {
      out += text[i];
    }
  }
  for (std::size_t i = used; i < data.size(); ++i)
    out += " [data" + formatInteger(static_cast<long long>(i + 1)) + ": " + data[i] + "]";
  return out;
}

std::string eventWords(int code, const std::vector<std::string>& data) {
  EventInfo unknown{};
  unknown.text = "an event this qorbb does not know";
  const EventInfo* row = findEvent(code, data.size());
  return fillEventText(row ? *row : unknown, data);
}

std::string describeEvent(int code, const std::vector<std::string>& data) {
  return std::string(severityName(severityOf(code))) + " " + formatInteger(code) + ": " + eventWords(code, data);
}

}  // namespace qorbb
