/*
 * Decides whether an output may be written. Files read are remembered by file identity, and
 * saveOutput looks the target up in that set before it opens a replacement, so inputs must be
 * entered before any save. The checks on planned outputs compare resolved paths instead, because
 * those files may not exist yet.
 */
#include "run/output_guard.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>

#include "run/platform.h"
#include "run/replacement_file.h"

namespace qorbb {

void rememberInputFile(InputFiles& inputFiles, const std::string& path) {
  if (auto id = platform::fileId(path)) inputFiles.insert(*id);
}

bool isInputFile(const InputFiles& inputFiles, const std::string& path) {
  // A path with no existing file has no identity, so a new output counts as no input.
  auto id = platform::fileId(path);
  return id && inputFiles.contains(*id);
}

std::optional<std::pair<std::string, std::string>> sameFile(const std::vector<std::string>& paths) {
  std::map<std::string, const std::string*> byFile;
  for (const std::string& path : paths) {
    // emplace keeps the earlier entry, so a clash returns the first path with the later one.
    auto [at, added] = byFile.emplace(platform::resolvedPath(path), &path);
    if (!added) return std::pair(*at->second, path);
  }
  return std::nullopt;
}

namespace {

std::filesystem::path pathOf(const std::string& text) { return std::filesystem::path(std::u8string(text.begin(), text.end())); }

bool switchedOn(const char* name) {
  const char* value = std::getenv(name);
  // Only the exact text 1 switches on; unset, empty or "true" leaves it off.
  return value && std::string_view(value) == "1";
}

}  // namespace

bool liesInJobFolder(const std::string& jobPath, const std::string& path) {
  const std::u8string parent = pathOf(jobPath).parent_path().u8string();
  const std::string folder = parent.empty() ? std::string(".") : std::string(parent.begin(), parent.end());
  const std::filesystem::path relative =
      pathOf(platform::resolvedPath(path)).lexically_relative(pathOf(platform::resolvedPath(folder)));
  // With job "jobs/a.xml", "jobs/out/b.xml" gives "out/b.xml" and passes; "other/b.xml" gives
  // "../other/b.xml" and fails. Empty means no relative path exists, "." the folder itself.
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

bool coresRefused() { return switchedOn("QORBB_NO_CORE"); }
bool outputsConfined() { return switchedOn("QORBB_CONFINE"); }

bool saveOutput(const InputFiles& inputFiles, const CXmlDoc& doc, const std::string& path) {
  if (isInputFile(inputFiles, path)) return false;
  // The document goes to a temporary file that replaces the target only
  // once every byte of it is on the disk.
  ReplacementFile file(path);
  return doc.save(file);
}

std::string GuardedFiles::located(const std::string& path) const {
  // An empty path stays empty instead of turning into the base folder; an absolute one replaces
  // base_ in the join below.
  if (base_.empty() || path.empty()) return path;
  // libxml2 and the platform take paths as UTF-8 text on every platform.
  const std::u8string joined = (base_ / std::filesystem::path(std::u8string(path.begin(), path.end()))).u8string();
  return std::string(joined.begin(), joined.end());
}

}  // namespace qorbb
