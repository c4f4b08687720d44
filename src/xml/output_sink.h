// Where a saved document or a log goes. The XML code writes the bytes and,
// once every byte went out, commits; the owner of the sink decides what a
// commit means (the run's all-or-nothing replacement of a file).
#pragma once

#include <cstddef>

namespace qorbb {

class OutputSink {
 public:
  // False once anything failed; later writes are then ignored.
  virtual bool good() const noexcept = 0;
  [[nodiscard]] virtual bool write(const char* data, std::size_t size) noexcept = 0;
  // The bytes written are the whole output. False when anything failed on
  // the way; nothing of the output is then kept.
  [[nodiscard]] virtual bool commit() noexcept = 0;

 protected:
  ~OutputSink() = default;
};

}  // namespace qorbb
