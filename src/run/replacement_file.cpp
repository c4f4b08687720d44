#include "run/replacement_file.h"

#include <utility>

namespace qorbb {

ReplacementFile::ReplacementFile(std::string target) : target_(platform::saveTarget(target)) {
  // A target that is a symbolic link (a host's link into a project or share
  // folder) stays a link: the file it names is replaced, and the temporary
  // file goes to that file's folder, so that the rename stays in one.
  if (!target_.empty()) file_ = platform::createTemporaryFile(target_, temporary_);
}

ReplacementFile::~ReplacementFile() { abandon(); }

bool ReplacementFile::write(const char* data, std::size_t size) noexcept {
  if (!good() || finished_) return false;
  if (!platform::writeFile(file_, data, size)) failed_ = true;
  return !failed_;
}

bool ReplacementFile::finish() noexcept {
  if (!good()) {
    abandon();
    return false;
  }
  if (finished_) return true;
  platform::FileHandle file = std::exchange(file_, platform::noFile);
  if (!platform::syncAndCloseFile(file)) {
    abandon();
    return false;
  }
  finished_ = true;
  return true;
}

bool ReplacementFile::commit() noexcept {
  if (!finish()) return false;
  if (!platform::replaceFile(temporary_, target_)) {
    abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

void ReplacementFile::abandon() noexcept {
  if (file_ != platform::noFile) platform::closeFile(std::exchange(file_, platform::noFile));
  if (!temporary_.empty()) {
    // The target is untouched either way; a temporary file that cannot be
    // removed is left behind, and nothing more can be done about it here.
    (void)platform::removeFile(temporary_);
    temporary_.clear();
  }
  failed_ = true;
}

}  // namespace qorbb
