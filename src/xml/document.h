// Shared handles on parsed XML documents and the element operations through
// which every reader and writer looks at and changes a tree.
//
// Every element operation accepts a null element and then yields no element,
// empty text or does nothing, so a chain of lookups through a file that lacks
// a level simply ends in empty values and the caller decides what is missing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "xml/output_sink.h"

// The tree types of libxml2, known to this header by name only.
struct _xmlNode;
struct _xmlDoc;

namespace qorbb {

// A non-owning handle on a node of a parsed document, or no node (null).
// It stays valid while a CXmlDoc holds the document and the node has not
// been removed. Only the code of src/xml looks inside.
class Element {
 public:
  constexpr Element() noexcept = default;
  constexpr Element(std::nullptr_t) noexcept {}
  explicit constexpr operator bool() const noexcept { return node_ != nullptr; }
  friend constexpr bool operator==(const Element&, const Element&) noexcept = default;

  static constexpr Element of(_xmlNode* node) noexcept {
    Element element;
    element.node_ = node;
    return element;
  }
  constexpr _xmlNode* node() const noexcept { return node_; }

 private:
  _xmlNode* node_ = nullptr;
};

// Why a file of another format found no document: it could not be read
// (or only in part), or its text is not well-formed XML, at line, in
// libxml2's words.
struct ForeignFileProblem {
  bool unreadable = false;
  int line = 0;
  std::string message;
};

// Handle on one parsed document. Copies share the tree; the last handle that
// lets go frees it. A handle may hold no document (never loaded, or a failed
// load): every lookup through it then finds nothing.
class CXmlDoc {
 public:
  CXmlDoc();
  CXmlDoc(const CXmlDoc& other) = default;
  CXmlDoc& operator=(const CXmlDoc& other);
  CXmlDoc(CXmlDoc&& other) noexcept = default;
  CXmlDoc& operator=(CXmlDoc&& other) noexcept = default;
  virtual ~CXmlDoc();

  // Parses the file into the shared cell (freeing a document held before).
  // On failure the cell holds no document and the path is empty; the caller
  // reports its own event.
  void load(const std::string& filePath);
  // The same for the file at filePath that the model names name: the
  // document carries name as its path (a path taken from a base folder).
  void load(const std::string& filePath, const std::string& name);
  // The same with the text of a file, given the file name the document
  // carries (its documentName).
  void parse(std::string_view text, const std::string& fileName);
  // Reads a file of another format (a gbXML building) as it is written:
  // its blank text kept, nothing that it names loaded and its entity
  // references left unexpanded (see declaresEntities). On failure the handle
  // holds no document and problem says why.
  void loadForeign(const std::filesystem::path& path, ForeignFileProblem& problem);
  // Whether the document declares entities in its document type, or has an
  // external one.
  bool declaresEntities() const noexcept;
  // A new document of one empty element, named rootName, for a writer that
  // builds a file from nothing; it carries fileName as its name.
  static CXmlDoc create(std::string_view rootName, const std::string& fileName);

  // Writes the document as indented UTF-8 to the sink and commits it once
  // the document is complete. False when there is no document, or any write
  // or the commit failed; the sink is then left uncommitted.
  [[nodiscard]] bool save(OutputSink& sink) const;
  // The bytes a save writes, held in memory; none when there is no document
  // or the save failed.
  [[nodiscard]] std::optional<std::string> text() const;

  // An independent copy of the tree, with the same path.
  CXmlDoc deepCopy() const;

  // Lets go of the share; afterwards the handle has no cell and no path.
  void release();

  // The root element when its name is exactly rootName, else null.
  Element rootElement(std::string_view rootName) const;
  // The root element whatever its name; null without a document.
  Element rootElement() const;

  // The tree, or null; for telling shared trees apart.
  _xmlDoc* document() const noexcept { return cell_ ? cell_->doc : nullptr; }
  bool hasDocument() const noexcept { return document() != nullptr; }
  long useCount() const noexcept { return cell_.use_count(); }
  const std::string& path() const noexcept { return path_; }

  // Owns a tree of libxml2 from its parse or copy on.
  struct TreeDeleter {
    void operator()(_xmlDoc* doc) const noexcept;
  };
  using Tree = std::unique_ptr<_xmlDoc, TreeDeleter>;

 private:
  // Stores a document into the shared cell, freeing the one held before;
  // every handle sharing the cell sees it.
  void adopt(Tree doc, std::string filePath);

  struct Cell {
    _xmlDoc* doc = nullptr;
    Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    ~Cell();
  };
  std::shared_ptr<Cell> cell_;
  std::string path_;
};

Element findChild(Element parent, std::string_view name);
Element findNextSibling(Element element, std::string_view name);
Element firstChildElement(Element parent);
Element nextSiblingElement(Element element);

// The attribute's text; empty when absent (an empty value reads the same).
std::string getAttribute(Element element, std::string_view name);
bool hasAttributeText(Element element, std::string_view name);
// Whether the element carries the attribute at all (also with an empty value).
bool hasAttribute(Element element, std::string_view name);
// Creates or replaces the attribute. False when the write did not happen.
bool setAttribute(Element element, std::string_view name, std::string_view value);
void removeAttribute(Element element, std::string_view name);

// The text the element holds directly (its text and CDATA children, in
// order); empty for a null element.
std::string elementText(Element element);
// Replaces everything the element holds by one text node. False when the
// write did not happen.
bool setElementText(Element element, std::string_view text);
// The element that holds element; null for the root and a null element.
Element parentElement(Element element);

std::string elementName(Element element);
// The line of the file on which the element starts; 0 for a null element.
long lineNumber(Element element);
// All the text below the element, in document order (its own and its
// descendants' text and CDATA); empty for a null element.
std::string textContent(Element element);
bool elementNameIs(Element element, std::string_view name);
// The name of the document the element belongs to (its file name as read).
std::string documentName(Element element);

Element appendNewChild(Element parent, std::string_view name);
// Appends a comment holding text (written between "<!--" and "-->") as the
// last child of parent. False for a null parent.
bool appendComment(Element parent, std::string_view text);
// Appends a deep copy of source as the last child of target; the copy.
Element appendCopy(Element source, Element target);
void removeElement(Element element);

// The next element after element in document order: its first child
// element, else the next element after it among its following siblings, else
// after its nearest ancestor that has one; null at the end of the document.
Element nextElementInDocumentOrder(Element element);

// Fills the map with the element's attributes (emptied first). False, and
// the map untouched, for a null element.
bool collectAttributes(Element element, std::map<std::string, std::string>& attributes);

// Rewrites a file-path attribute to its variant file name. False, and
// nothing changed, when the attribute is empty.
[[nodiscard]] bool applyVariantSuffix(Element element, std::string_view attribute, const std::string& suffix);

}  // namespace qorbb
