// Saving output files without ever overwriting a file the run has read.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "run/platform.h"
#include "xml/document.h"
#include "xml/model_files.h"

namespace qorbb {

// The files a run has read, by identity: no output may be saved over one.
using InputFiles = std::set<platform::FileId>;

// Enters a file the run has read among its input files.
void rememberInputFile(InputFiles& inputFiles, const std::string& path);
// True when path names (now) one of the input files.
[[nodiscard]] bool isInputFile(const InputFiles& inputFiles, const std::string& path);
// The first two paths of the list that name one file once resolved
// (links followed, "." and ".." taken away); none when every path names a
// file of its own.
std::optional<std::pair<std::string, std::string>> sameFile(const std::vector<std::string>& paths);
// Whether the path resolves (links followed) to a file inside the folder
// of the job file at jobPath, or below it.
bool liesInJobFolder(const std::string& jobPath, const std::string& path);

// What the host asked of every run through the environment: QORBB_NO_CORE=1
// refuses every simulation core library, QORBB_CONFINE=1 keeps every output
// inside the job file's folder.
bool coresRefused();
bool outputsConfined();

// Saves the document at path unless that is one of the input files. False
// when refused or when the save failed.
[[nodiscard]] bool saveOutput(const InputFiles& inputFiles, const CXmlDoc& doc, const std::string& path);

// The files of a model whose paths are taken from a base folder (none: the
// working folder), every file read entered among its input files by
// identity, and every output saved whole and never over one of them.
class GuardedFiles final : public ModelFiles {
 public:
  GuardedFiles() = default;
  explicit GuardedFiles(std::filesystem::path baseFolder) : base_(std::move(baseFolder)) {}

  std::string located(const std::string& path) const override;
  void entered(const std::string& openedPath) override { rememberInputFile(inputs_, openedPath); }
  [[nodiscard]] bool save(const CXmlDoc& doc, const std::string& path) override {
    return saveOutput(inputs_, doc, located(path));
  }

  InputFiles& inputs() noexcept { return inputs_; }
  const InputFiles& inputs() const noexcept { return inputs_; }

 private:
  std::filesystem::path base_;
  InputFiles inputs_;
};

}  // namespace qorbb
