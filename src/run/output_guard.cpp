#include "run/output_guard.h"

#include <map>

#include "run/platform.h"
#include "run/replacement_file.h"

namespace qorbb {

void rememberInputFile(InputFiles& inputFiles, const std::string& path) {
  if (auto id = platform::fileId(path)) inputFiles.insert(*id);
}

bool isInputFile(const InputFiles& inputFiles, const std::string& path) {
  auto id = platform::fileId(path);
  return id && inputFiles.contains(*id);
}

std::optional<std::pair<std::string, std::string>> sameFile(const std::vector<std::string>& paths) {
  std::map<std::string, const std::string*> byFile;
  for (const std::string& path : paths) {
    auto [at, added] = byFile.emplace(platform::resolvedPath(path), &path);
    if (!added) return std::pair(*at->second, path);
  }
  return std::nullopt;
}

bool saveOutput(const InputFiles& inputFiles, const CXmlDoc& doc, const std::string& path) {
  if (isInputFile(inputFiles, path)) return false;
  // The document goes to a temporary file that replaces the target only
  // once every byte of it is on the disk.
  ReplacementFile file(path);
  return doc.save(file);
}

}  // namespace qorbb
