// The libxml2 settings a run relies on, set for the length of one call and
// put back afterwards, so that a host that parses XML itself never sees a
// message of ours on its standard error or a setting of ours in its trees.
#pragma once

#include <libxml/xmlerror.h>

namespace qorbb {

// While the object lives, libxml2 on the calling thread reports nothing
// (no handler of the host's is called, nothing reaches standard error) and
// saves with indented output, two spaces per level. The host's handlers,
// output settings and last error are restored when it goes. Scopes nest.
class XmlLibraryScope {
 public:
  XmlLibraryScope() noexcept;
  XmlLibraryScope(const XmlLibraryScope&) = delete;
  XmlLibraryScope& operator=(const XmlLibraryScope&) = delete;
  ~XmlLibraryScope();

 private:
  xmlGenericErrorFunc genericHandler_;
  void* genericContext_;
  xmlStructuredErrorFunc structuredHandler_;
  void* structuredContext_;
  int indentTreeOutput_;
  const char* treeIndentString_;
  int saveNoEmptyTags_;
  xmlError lastError_{};
  bool hadLastError_ = false;
};

}  // namespace qorbb
