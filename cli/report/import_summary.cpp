/*
 * Reads the summary held in an import record into typed lists and condenses them to one line for
 * the terminal. importSummaryOf parses the record, then the JSON text inside it, and collects the
 * members through small helpers that treat absent or wrongly typed values as empty, so an
 * incomplete summary still gives a result. importSummaryLine works from that result alone.
 */
#include "import_summary.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "import_record.h"

namespace qorbb::report {

namespace {

using Json = nlohmann::json;

std::string text(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An empty optional keeps "not given" apart from a real 0; callers that need a plain number choose
// the 0 themselves.
std::optional<double> number(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return std::nullopt;
  const double value = it->get<double>();
  return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The objects of an array member; nothing for a member of another type.
std::vector<Json> objects(const Json& summary, const char* key) {
  std::vector<Json> out;
  auto it = summary.find(key);
  if (it == summary.end() || !it->is_array()) return out;
  for (const Json& item : *it)
    if (item.is_object()) out.push_back(item);
  return out;
}

// Zero takes the plural form, as in "0 openings".
std::string plural(size_t count, const char* one, const char* many) {
  return fmt::format("{} {}", count, count == 1 ? one : many);
}

}  // namespace

std::optional<ImportSummary> importSummaryOf(const std::string& recordText) {
  std::string error;
  const auto record = import::parseImportRecord(recordText, error);
  if (!record || record->summaryJson.empty()) return std::nullopt;
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends in the return below.
  const Json summary = Json::parse(record->summaryJson, nullptr, false);
  if (!summary.is_object()) return std::nullopt;

  ImportSummary out;
  out.source = record->sourcePath;
  out.json = record->summaryJson;
  // The group name is both the JSON key and the stored group, which importSummaryLine compares
  // later.
  if (auto read = summary.find("read"); read != summary.end() && read->is_object())
    for (const char* group : {"surfaces", "openings"})
      for (const Json& r : objects(*read, group))
        out.read.push_back({group, text(r, "type"), static_cast<long long>(number(r, "count").value_or(0)),
                            number(r, "area").value_or(0)});
  for (const Json& r : objects(summary, "reclassified"))
    out.reclassified.push_back({text(r, "id"), text(r, "type"), text(r, "as"), text(r, "rule")});
  for (const Json& s : objects(summary, "skipped"))
    out.skipped.push_back({text(s, "kind"), text(s, "type"), text(s, "id"), text(s, "why"), number(s, "area")});
  // Both members are plain lists of strings, so one loop fills either through a pointer; entries
  // that are not strings are dropped.
  for (auto [key, lines] : {std::pair{"stand_ins", &out.standIns}, std::pair{"conversions", &out.conversions}})
    if (auto it = summary.find(key); it != summary.end() && it->is_array())
      for (const Json& line : *it)
        if (line.is_string()) lines->push_back(line.get<std::string>());
  for (const Json& w : objects(summary, "warnings")) out.warnings.push_back({text(w, "id"), text(w, "text")});
  return out;
}

std::string importSummaryLine(const ImportSummary& s) {
  long long surfaces = 0, openings = 0;
  // The conditional picks the variable to add to. Every group other than "surfaces" counts as
  // openings, which holds because importSummaryOf writes just those two.
  for (const ImportSummary::Read& r : s.read) (r.group == "surfaces" ? surfaces : openings) += r.count;
  return fmt::format("{} and {} read from {}; {} reclassified, {} skipped, {} stood in for, {}",
                     plural(surfaces, "surface", "surfaces"), plural(openings, "opening", "openings"), s.source,
                     s.reclassified.size(), s.skipped.size(), s.standIns.size(),
                     plural(s.warnings.size(), "warning", "warnings"));
}

}  // namespace qorbb::report
