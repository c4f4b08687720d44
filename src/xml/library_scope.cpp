/*
 * Swaps libxml2's settings for a run's own and puts the earlier ones back. The constructor builds
 * a snapshot inside the object's own storage before it assigns anything, and the destructor writes
 * that snapshot back. Nested scopes must end in reverse order of creation, since each one restores
 * what it found, which may be the values of an enclosing scope.
 */
#include "xml/library_scope.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <new>

namespace qorbb {
namespace {

void ignoreMessage(void*, const char*, ...) {}
void ignoreError(void*, xmlErrorPtr) {}

}  // namespace

// The member initialisers take the snapshot: constructing a Saved reads the current values, so it
// has to happen before the first assignment.
struct XmlLibraryScope::Saved {
  xmlGenericErrorFunc genericHandler = xmlGenericError;
  void* genericContext = xmlGenericErrorContext;
  xmlStructuredErrorFunc structuredHandler = xmlStructuredError;
  void* structuredContext = xmlStructuredErrorContext;
  int indentTreeOutput = xmlIndentTreeOutput;
  const char* treeIndentString = xmlTreeIndentString;
  int saveNoEmptyTags = xmlSaveNoEmptyTags;
  int substituteEntities = xmlSubstituteEntitiesDefaultValue;
  int loadExternalDtd = xmlLoadExtDtdDefaultValue;
  int validate = xmlDoValidityCheckingDefaultValue;
  xmlError lastError{};
  bool hadLastError = false;
};

XmlLibraryScope::Saved& XmlLibraryScope::saved() noexcept {
  // The object was made by placement new in raw bytes, so the cast pointer goes through
  // std::launder to reach it.
  return *std::launder(reinterpret_cast<Saved*>(storage_));
}

XmlLibraryScope::XmlLibraryScope() noexcept {
  // libxml2 sets up its process-wide tables once, before the first parse;
  // everything a scope changes below is the calling thread's own.
  static const bool initialised = [] {
    xmlInitParser();
    return true;
  }();
  (void)initialised;
  static_assert(sizeof(Saved) <= sizeof storage_ && alignof(Saved) <= alignof(std::max_align_t));
  Saved& s = *new (storage_) Saved;
  // xmlCopyError frees the strings its target already holds, which is why lastError starts zeroed.
  // If the copy fails, the flag stays false and the destructor leaves no last error.
  if (xmlErrorPtr last = xmlGetLastError()) s.hadLastError = xmlCopyError(last, &s.lastError) == 0;
  xmlGenericError = ignoreMessage;
  xmlGenericErrorContext = nullptr;
  xmlStructuredError = ignoreError;
  xmlStructuredErrorContext = nullptr;
  xmlIndentTreeOutput = 1;
  xmlTreeIndentString = "  ";
  xmlSaveNoEmptyTags = 0;
  // Defaults that would make a parser load what a file names.
  xmlSubstituteEntitiesDefaultValue = 0;
  xmlLoadExtDtdDefaultValue = 0;
  xmlDoValidityCheckingDefaultValue = 0;
}

XmlLibraryScope::~XmlLibraryScope() {
  Saved& s = saved();
  xmlGenericError = s.genericHandler;
  xmlGenericErrorContext = s.genericContext;
  xmlStructuredError = s.structuredHandler;
  xmlStructuredErrorContext = s.structuredContext;
  xmlIndentTreeOutput = s.indentTreeOutput;
  xmlTreeIndentString = s.treeIndentString;
  xmlSaveNoEmptyTags = s.saveNoEmptyTags;
  xmlSubstituteEntitiesDefaultValue = s.substituteEntities;
  xmlLoadExtDtdDefaultValue = s.loadExternalDtd;
  xmlDoValidityCheckingDefaultValue = s.validate;
  // The thread's last error is the host's again, or none.
  xmlResetLastError();
  if (s.hadLastError) {
    xmlCopyError(&s.lastError, &xmlLastError);
    // Frees the strings of the saved copy; Saved's own destructor would not.
    xmlResetError(&s.lastError);
  }
  s.~Saved();
}

}  // namespace qorbb
