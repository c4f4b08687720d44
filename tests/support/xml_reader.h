// Written XML files read back for a test's checks as plain values: a tree of
// elements with their attributes and text. The reading is libxml2's own,
// apart from the library's documents in src/xml, so that a fault in how the
// library reads or writes a file shows here instead of being read back the
// same way.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qorbb::test {

// One element of a file: its name, its attributes in the order the file
// gives them (entity and character references resolved), the text directly
// inside it (its text and CDATA children, joined; blank text between child
// elements included), and its child elements in order.
struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<XmlElement> children;

  bool operator==(const XmlElement&) const = default;

  bool hasAttribute(std::string_view key) const;
  // The attribute's value; empty when the element has no attribute of that name.
  std::string attribute(std::string_view key) const;
  // Every attribute by name.
  std::map<std::string, std::string> attributeMap() const;
  // Takes the attribute away, when the element has it.
  void removeAttribute(std::string_view key);

  // The first child element of that name; nullptr when there is none.
  const XmlElement* child(std::string_view childName) const;
  XmlElement* child(std::string_view childName);
  // The first element down a path of child names, "building/building_parts";
  // nullptr when a step finds none.
  const XmlElement* find(std::string_view path) const;
  // Every child element of that name, in order.
  std::vector<const XmlElement*> childrenNamed(std::string_view childName) const;
  // Every element of the subtree of that name, this one included, in
  // document order.
  std::vector<const XmlElement*> descendants(std::string_view elementName) const;
  // Every element of the subtree, this one first, in document order.
  std::vector<const XmlElement*> allElements() const;
};

// How large a file may be: libxml2's ordinary limits (nesting depth, length
// of a text), or none for the files of a model of a hundred thousand parts.
enum class XmlLimits { ordinary, huge };

// The root element of the file; empty when the file cannot be read or is not
// well-formed XML. No external entity or DTD is fetched, and libxml2 writes
// no messages.
std::optional<XmlElement> readXml(const std::filesystem::path& path, XmlLimits limits = XmlLimits::ordinary);
// The same for a text.
std::optional<XmlElement> parseXml(std::string_view text);

// The file parses as well-formed XML; no tree is kept.
bool isWellFormedXml(const std::filesystem::path& path, XmlLimits limits = XmlLimits::ordinary);

}  // namespace qorbb::test
