// Small read-only helpers over libxml2 for the files the command line looks
// at after a run: the job file and the log file.
#pragma once

#include <memory>
#include <string>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace qorbb::cli {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// Parses the file quietly: a broken file is reported by the caller, not by
// libxml2 on stderr.
inline XmlDocPtr readXmlFile(const std::string& path) {
  return XmlDocPtr(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                                          XML_PARSE_NONET));
}

inline bool hasName(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// First child element of that name, or nullptr.
inline xmlNode* firstChild(xmlNode* parent, const char* name) {
  if (!parent) return nullptr;
  for (xmlNode* child = parent->children; child; child = child->next)
    if (hasName(child, name)) return child;
  return nullptr;
}

// The attribute's text; empty when the element or the attribute is missing.
inline std::string attribute(xmlNode* element, const char* name) {
  if (!element) return {};
  struct Free {
    void operator()(xmlChar* text) const noexcept { xmlFree(text); }
  };
  std::unique_ptr<xmlChar, Free> value(xmlGetProp(element, reinterpret_cast<const xmlChar*>(name)));
  return value ? std::string(reinterpret_cast<const char*>(value.get())) : std::string();
}

}  // namespace qorbb::cli
