/*
 * Parses XML with libxml2 and copies the result into plain XmlElement values, so nothing a test
 * holds depends on the library's document. Files and text in memory go through the same parse(),
 * whose null result on failure becomes an empty optional in rootOf(). The lookup methods that
 * return pointers point into the tree itself, so the tree must outlive them and its child lists
 * must not change meanwhile.
 */
#include "support/xml_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <memory>

#include "support/test_support.h"

namespace qorbb::test {
namespace {

struct DocumentFree {
  void operator()(xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

struct StringFree {
  void operator()(xmlChar* text) const noexcept { xmlFree(text); }
};
using String = std::unique_ptr<xmlChar, StringFree>;

// libxml2 uses null for absent text, and building a std::string from null is undefined.
std::string text(const xmlChar* chars) { return chars ? reinterpret_cast<const char*>(chars) : ""; }

int options(XmlLimits limits) {
  // Network access is off, and libxml2 prints no messages of its own, so a test that expects
  // malformed input stays quiet.
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  if (limits == XmlLimits::huge) options |= XML_PARSE_HUGE;
  return options;
}

Document parse(std::string_view xml, const std::string& url, XmlLimits limits) {
  // xmlReadMemory takes the size as an int, so longer input is refused before the cast could
  // change its value.
  if (xml.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  return Document(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), url.empty() ? nullptr : url.c_str(),
                                nullptr, options(limits)));
}

// Tells a file that cannot be opened from an empty one, which readFile does not.
std::optional<std::string> contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The element and its subtree as values; iterative, so that a deep file
// does not run the test out of stack.
XmlElement tree(const xmlNode* root) {
  XmlElement top;
  struct Open {
    const xmlNode* node;
    XmlElement* element;
  };
  std::vector<Open> open = {{root, &top}};
  while (!open.empty()) {
    Open o = open.back();
    open.pop_back();
    o.element->name = text(o.node->name);
    for (const xmlAttr* a = o.node->properties; a; a = a->next) {
      // The call returns newly allocated text, or null, with entities replaced; String frees it
      // after the copy.
      String value(xmlNodeListGetString(o.node->doc, a->children, 1));
      o.element->attributes.emplace_back(text(a->name), text(value.get()));
    }
    std::size_t first = open.size();
    // All children are created before a pointer to one is taken, since growing the list could move
    // them. Text on both sides of a child is joined: x, a child, then y gives xy.
    for (const xmlNode* c = o.node->children; c; c = c->next) {
      if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) o.element->text += text(c->content);
      if (c->type == XML_ELEMENT_NODE) o.element->children.emplace_back();
    }
    // The children's places are fixed now; fill them, first child next.
    std::size_t i = 0;
    for (const xmlNode* c = o.node->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) open.push_back({c, &o.element->children[i++]});
    // Entries are taken from the back, so children a, b, c are turned into c, b, a and a is filled
    // next. Entries before first wait from earlier elements and keep their order.
    std::reverse(open.begin() + static_cast<std::ptrdiff_t>(first), open.end());
  }
  return top;
}

std::optional<XmlElement> rootOf(const Document& doc) {
  if (!doc) return std::nullopt;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) return std::nullopt;
  return tree(root);
}

}  // namespace

bool XmlElement::hasAttribute(std::string_view key) const {
  for (const auto& [k, v] : attributes)
    if (k == key) return true;
  return false;
}

// A missing attribute and an empty one both give an empty string; hasAttribute tells them apart.
std::string XmlElement::attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes)
    if (k == key) return v;
  return {};
}

std::map<std::string, std::string> XmlElement::attributeMap() const {
  return std::map<std::string, std::string>(attributes.begin(), attributes.end());
}

void XmlElement::removeAttribute(std::string_view key) {
  std::erase_if(attributes, [&](const auto& a) { return a.first == key; });
}

const XmlElement* XmlElement::child(std::string_view childName) const {
  for (const XmlElement& c : children)
    if (c.name == childName) return &c;
  return nullptr;
}

XmlElement* XmlElement::child(std::string_view childName) {
  // as_const selects the const overload; without it this method would call itself without end.
  // Casting the const away is allowed because this object is not const.
  return const_cast<XmlElement*>(std::as_const(*this).child(childName));
}

// Takes one name per step: a/b first looks up a, then b, and the path is then empty. Only the
// first child of each name is followed, even if a later one would match the rest. An empty path
// gives this element.
const XmlElement* XmlElement::find(std::string_view path) const {
  const XmlElement* at = this;
  while (at && !path.empty()) {
    std::size_t slash = path.find('/');
    at = at->child(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

std::vector<const XmlElement*> XmlElement::childrenNamed(std::string_view childName) const {
  std::vector<const XmlElement*> found;
  for (const XmlElement& c : children)
    if (c.name == childName) found.push_back(&c);
  return found;
}

// Lists this element first and then its subtree in document order; children are pushed last to
// first so that the first comes off next. The explicit stack keeps deep trees from using up the
// call stack.
std::vector<const XmlElement*> XmlElement::allElements() const {
  std::vector<const XmlElement*> found;
  std::vector<const XmlElement*> open = {this};
  while (!open.empty()) {
    const XmlElement* e = open.back();
    open.pop_back();
    found.push_back(e);
    for (auto c = e->children.rbegin(); c != e->children.rend(); ++c) open.push_back(&*c);
  }
  return found;
}

// The search includes this element itself when its name matches.
std::vector<const XmlElement*> XmlElement::descendants(std::string_view elementName) const {
  std::vector<const XmlElement*> found = allElements();
  std::erase_if(found, [&](const XmlElement* e) { return e->name != elementName; });
  return found;
}

std::optional<XmlElement> readXml(const std::filesystem::path& path, XmlLimits limits) {
  std::optional<std::string> bytes = contents(path);
  if (!bytes) return std::nullopt;
  return rootOf(parse(*bytes, utf8(path), limits));
}

std::optional<XmlElement> parseXml(std::string_view xml) { return rootOf(parse(xml, "", XmlLimits::ordinary)); }

// False also covers a file that cannot be read and one that exceeds the parser limits in force.
bool isWellFormedXml(const std::filesystem::path& path, XmlLimits limits) {
  std::optional<std::string> bytes = contents(path);
  return bytes && parse(*bytes, utf8(path), limits) != nullptr;
}

}  // namespace qorbb::test
