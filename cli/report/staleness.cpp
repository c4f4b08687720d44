/*
 * Judges whether a written baseline is out of date by comparing the latest changed input with the
 * earliest changed output, then adds the disagreements the report already holds. Files whose time
 * cannot be read drop out, so the date test needs at least one dated file on each side.
 */
#include "staleness.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <optional>
#include <system_error>

namespace qorbb::report {

namespace fs = std::filesystem;

namespace {

struct Dated {
  std::string path;
  fs::file_time_type time;
};

// Going through u8string makes the path read the bytes as UTF-8, whatever the platform's narrow
// encoding.
fs::path utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::optional<fs::file_time_type> changed(const fs::path& folder, const std::string& path) {
  fs::path p = utf8Path(path);
  if (p.is_relative() && !folder.empty()) p = folder / p;
  std::error_code ec;
  fs::file_time_type time = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return time;
}

// The file of the list changed last (newest) or first (oldest).
std::optional<Dated> extreme(const fs::path& folder, const std::vector<std::string>& paths, bool newest) {
  std::optional<Dated> found;
  for (const std::string& path : paths) {
    std::optional<fs::file_time_type> time = changed(folder, path);
    if (!time) continue;
    // The comparisons are strict, so of files with equal times the first listed is kept.
    if (!found || (newest ? *time > found->time : *time < found->time)) found = Dated{path, *time};
  }
  return found;
}

std::string clockText(fs::file_time_type time) {
  // file_clock may count from another epoch and in other ticks than system_clock, so both are
  // converted before to_time_t.
  auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(time));
  return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", fmt::gmtime(std::chrono::system_clock::to_time_t(system)));
}

}  // namespace

std::vector<std::string> staleReasons(const fs::path& folder, const BaselineReport& report) {
  std::vector<std::string> reasons;
  std::optional<Dated> input = extreme(folder, report.inputPaths, true);
  std::optional<Dated> written = extreme(folder, report.writtenPaths, false);
  // Inputs of 10:00 and 12:00 against outputs of 11:00 and 13:00 are stale, since 12:00 is after
  // 11:00; equal times are not.
  if (input && written && input->time > written->time)
    reasons.push_back(fmt::format("{} changed at {}, after the run wrote {} at {}: the baseline was made from "
                                  "other inputs (another climate zone, edition or model)",
                                  input->path, clockText(input->time), written->path, clockText(written->time)));
  reasons.insert(reasons.end(), report.disagreements.begin(), report.disagreements.end());
  return reasons;
}

}  // namespace qorbb::report
