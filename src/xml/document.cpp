#include "xml/document.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstring>

#include "run/events.h"
#include "xml/number.h"

namespace qorbb {
namespace {

std::string_view nameOf(const xmlChar* name) {
  return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

bool isElementNamed(xmlNodePtr node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && nameOf(node->name) == name;
}

// The attribute node of that name without a namespace lookup, as xmlHasProp
// finds it among the element's own attributes.
xmlAttrPtr findAttribute(Element element, std::string_view name) {
  for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
    if (nameOf(attr->name) == name) return attr;
  }
  return nullptr;
}

}  // namespace

XmlString& XmlString::operator=(XmlString&& other) noexcept {
  if (this != &other) {
    if (text_) xmlFree(text_);
    text_ = other.text_;
    other.text_ = nullptr;
  }
  return *this;
}

XmlString::~XmlString() {
  if (text_) xmlFree(text_);
}

std::string_view XmlString::view() const noexcept { return nameOf(text_); }

CXmlDoc::Cell::~Cell() {
  if (doc) xmlFreeDoc(doc);
}

CXmlDoc::CXmlDoc() : cell_(std::make_shared<Cell>()) {}

CXmlDoc::~CXmlDoc() = default;

CXmlDoc& CXmlDoc::operator=(const CXmlDoc& other) {
  if (this != &other) {
    cell_ = other.cell_;
    path_ = other.path_;
  }
  return *this;
}

void CXmlDoc::release() {
  cell_.reset();
  path_.clear();
}

int parseOptions() { return XML_PARSE_NONET; }

void CXmlDoc::load(const std::string& filePath) {
  if (!cell_) cell_ = std::make_shared<Cell>();
  xmlDocPtr doc = xmlReadFile(filePath.c_str(), nullptr, parseOptions());
  adopt(doc, doc ? filePath : std::string());
}

void CXmlDoc::adopt(xmlDocPtr doc, std::string filePath) {
  if (!cell_) cell_ = std::make_shared<Cell>();
  if (cell_->doc && cell_->doc != doc) xmlFreeDoc(cell_->doc);
  cell_->doc = doc;
  path_ = doc ? std::move(filePath) : std::string();
}

bool CXmlDoc::save(const std::string& filePath) const {
  xmlDocPtr doc = document();
  if (!doc) return false;
  return xmlSaveFormatFileEnc(filePath.c_str(), doc, "UTF-8", 1) > 0;
}

CXmlDoc CXmlDoc::deepCopy() const {
  CXmlDoc copy;
  if (xmlDocPtr doc = document()) {
    xmlDocPtr tree = xmlCopyDoc(doc, 1);
    if (!tree) throw std::bad_alloc();
    copy.adopt(tree, path_);
  }
  return copy;
}

Element CXmlDoc::rootElement(std::string_view rootName) const {
  xmlDocPtr doc = document();
  if (!doc) return nullptr;
  Element root = xmlDocGetRootElement(doc);
  return root && nameOf(root->name) == rootName ? root : nullptr;
}

Element findChild(Element parent, std::string_view name) {
  if (!parent) return nullptr;
  for (xmlNodePtr node = parent->children; node; node = node->next) {
    if (isElementNamed(node, name)) return node;
  }
  return nullptr;
}

Element findNextSibling(Element element, std::string_view name) {
  if (!element) return nullptr;
  for (xmlNodePtr node = element->next; node; node = node->next) {
    if (isElementNamed(node, name)) return node;
  }
  return nullptr;
}

Element firstChildElement(Element parent) {
  if (!parent) return nullptr;
  for (xmlNodePtr node = parent->children; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) return node;
  }
  return nullptr;
}

Element nextSiblingElement(Element element) {
  if (!element) return nullptr;
  for (xmlNodePtr node = element->next; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) return node;
  }
  return nullptr;
}

std::string getAttribute(Element element, std::string_view name) {
  if (!element || element->type != XML_ELEMENT_NODE) return {};
  if (xmlAttrPtr attr = findAttribute(element, name)) {
    xmlNodePtr value = attr->children;
    if (!value) return {};
    // The common case: one text node, read in place.
    if (value->type == XML_TEXT_NODE && !value->next) return std::string(nameOf(value->content));
    XmlString text(xmlNodeListGetString(element->doc, value, 1));
    return std::string(text.view());
  }
  // Attribute defaults declared in an internal DTD subset.
  if (element->doc && element->doc->intSubset) {
    std::string terminated(name);
    XmlString text(xmlGetProp(element, reinterpret_cast<const xmlChar*>(terminated.c_str())));
    return std::string(text.view());
  }
  return {};
}

bool hasAttributeText(Element element, std::string_view name) { return !getAttribute(element, name).empty(); }

bool setAttribute(Element element, std::string_view name, std::string_view value) {
  if (!element || element->type != XML_ELEMENT_NODE) return false;
  std::string n(name), v(value);
  return xmlSetProp(element, reinterpret_cast<const xmlChar*>(n.c_str()),
                    reinterpret_cast<const xmlChar*>(v.c_str())) != nullptr;
}

void removeAttribute(Element element, std::string_view name) {
  if (!element || element->type != XML_ELEMENT_NODE) return;
  std::string n(name);
  xmlUnsetProp(element, reinterpret_cast<const xmlChar*>(n.c_str()));
}

std::string elementName(Element element) { return element ? std::string(nameOf(element->name)) : std::string(); }

bool elementNameIs(Element element, std::string_view name) { return element && nameOf(element->name) == name; }

std::string documentName(Element element) {
  if (!element || !element->doc) return {};
  xmlDocPtr doc = element->doc;
  // Parsed documents leave "name" unset and keep their file in URL.
  if (doc->name) return std::string(doc->name);
  if (doc->URL) return std::string(nameOf(doc->URL));
  return {};
}

Element appendNewChild(Element parent, std::string_view name) {
  if (!parent) return nullptr;
  std::string n(name);
  Element child = xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(n.c_str()), nullptr);
  if (!child) throw std::bad_alloc();
  return child;
}

Element appendCopy(Element source, Element target) {
  if (!source || !target) return nullptr;
  Element copy = source->doc == target->doc ? xmlCopyNode(source, 1) : xmlDocCopyNode(source, target->doc, 1);
  if (!copy) throw std::bad_alloc();
  return xmlAddChild(target, copy);
}

void removeElement(Element element) {
  if (!element) return;
  xmlUnlinkNode(element);
  xmlFreeNode(element);
}

bool collectAttributes(Element element, std::map<std::string, std::string>& attributes) {
  if (!element) return false;
  attributes.clear();
  if (element->type != XML_ELEMENT_NODE) return true;
  for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
    std::string name(nameOf(attr->name));
    attributes[name] = getAttribute(element, name);
  }
  return true;
}

bool applyVariantSuffix(Element element, std::string_view attribute, const std::string& suffix) {
  std::string value = getAttribute(element, attribute);
  if (value.empty()) {
    reportEvent(1064, {elementName(element), std::string(attribute)});
    return true;
  }
  setAttribute(element, attribute, variantFileName(value, suffix));
  return false;
}

void configureXmlLibrary() {
  static const bool configured = [] {
    xmlKeepBlanksDefault(0);
    xmlIndentTreeOutput = 1;
    xmlTreeIndentString = "  ";
    return true;
  }();
  (void)configured;
}

}  // namespace qorbb
