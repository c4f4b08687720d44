// For the code of src/xml only: libxml2 itself, and what the document, log
// and scope code share of it.
#pragma once

#include <libxml/tree.h>

#include <string_view>

#include "xml/document.h"
#include "xml/output_sink.h"

namespace qorbb {

inline xmlNodePtr nodeOf(Element element) noexcept { return element.node(); }

// Owns a string that libxml2 allocated (xmlGetProp, xmlNodeListGetString).
class XmlString {
 public:
  XmlString() noexcept = default;
  explicit XmlString(xmlChar* text) noexcept : text_(text) {}
  XmlString(const XmlString&) = delete;
  XmlString& operator=(const XmlString&) = delete;
  XmlString(XmlString&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  XmlString& operator=(XmlString&& other) noexcept;
  ~XmlString();

  const xmlChar* get() const noexcept { return text_; }
  std::string_view view() const noexcept;

 private:
  xmlChar* text_ = nullptr;
};

// Parser options of every read: no network access, no messages, blank text
// between elements dropped.
int parseOptions();

// An output buffer of libxml2 that writes into the sink (closing the buffer
// leaves the sink uncommitted).
xmlOutputBufferPtr sinkOutput(OutputSink& sink, xmlCharEncodingHandlerPtr encoder);

}  // namespace qorbb
