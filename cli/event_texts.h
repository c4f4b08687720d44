// The words for every event code a run can log: one table, shared by every
// subcommand that shows events to a person.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qorbb::cli {

enum class Severity { exception, error, warning };

// One event code. In text, "{1}", "{2}" and "{3}" stand for the event's
// data1, data2 and data3.
struct EventText {
  int code = 0;
  Severity severity = Severity::error;
  std::string_view text;
  std::string_view arguments;  // what data1..data3 hold
  std::string_view step;       // which step of the run reports it
  std::string_view meaning;    // what it means and what the run does next
  // A second wording for a code whose events come in two shapes, used when
  // the event has exactly altArgCount arguments.
  int altArgCount = -1;
  std::string_view altText = {};
};

// Every entry, in ascending code order.
std::span<const EventText> eventTexts();

// The entry of code, or nullptr for a code the table does not know.
const EventText* findEventText(int code);

// Severity of code: the table's, or for an unknown code the one its number
// range stands for (codes from 2000 on are warnings).
Severity severityOf(int code);

std::string_view severityName(Severity severity);

// The entry's text with its placeholders filled from data; a placeholder
// without an argument reads "?", and arguments beyond the text's
// placeholders are appended in brackets so that nothing logged is lost.
std::string fillEventText(const EventText& entry, const std::vector<std::string>& data);

// One line in words: `error 1065: building part "W12" of geometry b.xml ...`.
std::string describeEvent(int code, const std::vector<std::string>& data);

}  // namespace qorbb::cli
