#include "run/output_guard.h"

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

bool saveOutput(const InputFiles& inputFiles, const CXmlDoc& doc, const std::string& path) {
  if (isInputFile(inputFiles, path)) return false;
  // The document goes to a temporary file that replaces the target only
  // once every byte of it is on the disk.
  ReplacementFile file(path);
  return doc.save(file);
}

}  // namespace qorbb
