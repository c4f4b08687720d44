#include "xml/library_scope.h"

#include <libxml/globals.h>
#include <libxml/parser.h>

namespace qorbb {
namespace {

void ignoreMessage(void*, const char*, ...) {}
void ignoreError(void*, xmlErrorPtr) {}

}  // namespace

XmlLibraryScope::XmlLibraryScope() noexcept
    : genericHandler_(xmlGenericError),
      genericContext_(xmlGenericErrorContext),
      structuredHandler_(xmlStructuredError),
      structuredContext_(xmlStructuredErrorContext),
      indentTreeOutput_(xmlIndentTreeOutput),
      treeIndentString_(xmlTreeIndentString),
      saveNoEmptyTags_(xmlSaveNoEmptyTags) {
  if (xmlErrorPtr last = xmlGetLastError()) hadLastError_ = xmlCopyError(last, &lastError_) == 0;
  xmlGenericError = ignoreMessage;
  xmlGenericErrorContext = nullptr;
  xmlStructuredError = ignoreError;
  xmlStructuredErrorContext = nullptr;
  xmlIndentTreeOutput = 1;
  xmlTreeIndentString = "  ";
  xmlSaveNoEmptyTags = 0;
}

XmlLibraryScope::~XmlLibraryScope() {
  xmlGenericError = genericHandler_;
  xmlGenericErrorContext = genericContext_;
  xmlStructuredError = structuredHandler_;
  xmlStructuredErrorContext = structuredContext_;
  xmlIndentTreeOutput = indentTreeOutput_;
  xmlTreeIndentString = treeIndentString_;
  xmlSaveNoEmptyTags = saveNoEmptyTags_;
  // The thread's last error is the host's again, or none.
  xmlResetLastError();
  if (hadLastError_) {
    xmlCopyError(&lastError_, &xmlLastError);
    xmlResetError(&lastError_);
  }
}

}  // namespace qorbb
