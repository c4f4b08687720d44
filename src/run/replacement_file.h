// A file written in place of another, all or nothing: the bytes go to a
// temporary file in the target's folder, which is flushed to the disk and
// renamed over the target only when every byte was written. Until then, and
// after any failure, the target is what it was: absent, or the earlier
// complete file. A replacement that is not committed removes its temporary
// file when it goes. A target that is a symbolic link stays one: the file at
// the end of its links is the one replaced, with the temporary file in that
// file's folder.
#pragma once

#include <cstddef>
#include <string>

#include "run/platform.h"
#include "xml/output_sink.h"

namespace qorbb {

class ReplacementFile final : public OutputSink {
 public:
  explicit ReplacementFile(std::string target);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  // False once anything failed (also when the temporary file could not be
  // created); later writes are then ignored.
  bool good() const noexcept override { return (file_ != platform::noFile || finished_) && !failed_; }
  [[nodiscard]] bool write(const char* data, std::size_t size) noexcept override;
  // Marks the replacement as failed: commit will refuse it.
  void fail() noexcept { failed_ = true; }

  // Flushes the bytes to the disk and closes the temporary file, leaving the
  // target untouched until commit: several files can be made complete
  // before any of them takes its target's place. No write is taken after
  // it. False when anything failed; the temporary file is then removed.
  [[nodiscard]] bool finish() noexcept;

  // Finishes the file when that was not done and renames it over the
  // target. False when anything failed on the way; the temporary file is
  // then removed and the target untouched.
  [[nodiscard]] bool commit() noexcept override;

  // The file the replacement takes the place of: the target given, or the
  // file at the end of its symbolic links.
  const std::string& target() const noexcept { return target_; }

 private:
  void abandon() noexcept;

  std::string target_;
  std::string temporary_;
  platform::FileHandle file_ = platform::noFile;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace qorbb
