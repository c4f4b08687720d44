#include "run/output_guard.h"

#include "run/platform.h"
#include "run/replacement_file.h"
#include "run/run_state.h"

namespace qorbb {

void rememberInputFile(const std::string& path) {
  if (auto id = platform::fileId(path)) runState().inputFiles.insert(*id);
}

bool isInputFile(const std::string& path) {
  auto id = platform::fileId(path);
  return id && runState().inputFiles.contains(*id);
}

bool saveOutput(const CXmlDoc& doc, const std::string& path) {
  if (isInputFile(path)) return false;
  // The document goes to a temporary file that replaces the target only
  // once every byte of it is on the disk.
  ReplacementFile file(path);
  return doc.save(file);
}

}  // namespace qorbb
