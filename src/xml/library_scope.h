// The libxml2 settings a run relies on, set for the length of one call and
// put back afterwards, so that a host that parses XML itself never sees a
// message of ours on its standard error or a setting of ours in its trees.
#pragma once

#include <cstddef>

namespace qorbb {

// While the object lives, libxml2 on the calling thread reports nothing
// (no handler of the host's is called, nothing reaches standard error) and
// saves with indented output, two spaces per level; its defaults for
// substituting entities, loading external document types and validating
// are off. The host's handlers, settings and last error are restored when
// it goes. Scopes nest.
class XmlLibraryScope {
 public:
  XmlLibraryScope() noexcept;
  XmlLibraryScope(const XmlLibraryScope&) = delete;
  XmlLibraryScope& operator=(const XmlLibraryScope&) = delete;
  ~XmlLibraryScope();

 private:
  // What the scope puts back, kept in place: a scope never allocates.
  struct Saved;
  Saved& saved() noexcept;
  alignas(std::max_align_t) unsigned char storage_[256];
};

}  // namespace qorbb
