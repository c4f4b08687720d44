#include "xml/document.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "xml/library_scope.h"
#include "xml/libxml.h"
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
xmlAttrPtr findAttribute(xmlNodePtr element, std::string_view name) {
  for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
    if (nameOf(attr->name) == name) return attr;
  }
  return nullptr;
}

// A node list that belongs to no tree, freed by its owner.
struct NodeListDeleter {
  void operator()(xmlNodePtr list) const noexcept { xmlFreeNodeList(list); }
};
using NodeList = std::unique_ptr<xmlNode, NodeListDeleter>;

// Entity references are replaced by their text when a file is read, so the
// readers see every value as the file means it, a copy into another document
// refers to no declaration that document lacks, and reading a value is never
// more than copying its text. A file whose references expand beyond a fixed
// budget (entity bombs, one large entity referenced thousands of times) or
// nest elements deeper than the parser itself allows is refused like a
// malformed one. External entities are never read: their references vanish.
class EntityInliner {
 public:
  explicit EntityInliner(xmlDocPtr doc) : doc_(doc) {}

  bool run() {
    for (xmlNodePtr top = doc_->children; top; top = top->next) {
      if (top->type == XML_ELEMENT_NODE && !inlineTree(top)) return false;
    }
    return true;
  }

 private:
  static constexpr std::size_t budget = 10'000'000;  // bytes of expanded text
  static constexpr std::size_t nodeCost = 16;
  static constexpr int maxNesting = 40;
  static constexpr int maxDepth = 256;

  bool charge(std::size_t cost) {
    spent_ += cost;
    return spent_ <= budget;
  }

  // The entity a reference stands for, when its text lies in this file.
  xmlEntityPtr localEntity(xmlNodePtr reference) const {
    xmlEntityPtr entity = xmlGetDocEntity(doc_, reference->name);
    if (!entity) return nullptr;
    if (entity->etype != XML_INTERNAL_GENERAL_ENTITY && entity->etype != XML_INTERNAL_PREDEFINED_ENTITY) return nullptr;
    return entity;
  }

  // The text of a node list, references expanded.
  bool appendText(xmlNodePtr list, std::string& out, int nesting) {
    if (nesting > maxNesting) return false;
    for (xmlNodePtr node = list; node; node = node->next) {
      if (!charge(nodeCost)) return false;
      if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
        std::string_view text = nameOf(node->content);
        if (!charge(text.size())) return false;
        out.append(text);
      } else if (node->type == XML_ENTITY_REF_NODE) {
        xmlEntityPtr entity = localEntity(node);
        if (!entity) continue;
        if (entity->children) {
          if (!appendText(entity->children, out, nesting + 1)) return false;
        } else if (entity->content) {
          NodeList parsed(xmlStringGetNodeList(doc_, entity->content));
          if (!appendText(parsed.get(), out, nesting + 1)) return false;
        }
      }
    }
    return true;
  }

  // Replaces an attribute's value list by one text node of its expanded text.
  bool flattenAttribute(xmlAttrPtr attr) {
    xmlNodePtr list = attr->children;
    if (!list || (list->type == XML_TEXT_NODE && !list->next)) return true;
    std::string value;
    if (!appendText(list, value, 0)) return false;
    xmlNodePtr text = xmlNewDocTextLen(doc_, reinterpret_cast<const xmlChar*>(value.data()), static_cast<int>(value.size()));
    if (!text) throw std::bad_alloc();
    xmlFreeNodeList(list);
    text->parent = reinterpret_cast<xmlNodePtr>(attr);
    attr->children = attr->last = text;
    return true;
  }

  static void linkBefore(xmlNodePtr next, xmlNodePtr node) {
    node->parent = next->parent;
    node->prev = next->prev;
    node->next = next;
    if (next->prev) next->prev->next = node;
    else next->parent->children = node;
    next->prev = node;
  }

  // The text a copy of an entity's content adds to the file: in its text
  // nodes and in the attribute values of its elements. References inside
  // the copy are not entered; each is charged when it is expanded in turn.
  static std::size_t copiedText(xmlNodePtr list) {
    std::size_t size = 0;
    for (xmlNodePtr top = list; top; top = top->next) {
      xmlNodePtr node = top;
      while (true) {
        if (node->type == XML_ELEMENT_NODE) {
          for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
            for (xmlNodePtr value = attr->children; value; value = value->next) size += nameOf(value->content).size();
          }
        } else if (node->type != XML_ENTITY_REF_NODE) {
          size += nameOf(node->content).size();
        }
        if (node->children && node->type != XML_ENTITY_REF_NODE) {
          node = node->children;
          continue;
        }
        while (node != top && !node->next) node = node->parent;
        if (node == top) break;
        node = node->next;
      }
    }
    return size;
  }

  // Puts a copy of the entity's content where the reference stood; the walk
  // goes on at the first node of the copy, so references inside it are
  // expanded in turn. Sets the node to go on with; false when the copy's
  // text goes beyond the budget.
  bool expandReference(xmlNodePtr reference, xmlNodePtr& next) {
    xmlNodePtr copies = nullptr;
    if (xmlEntityPtr entity = localEntity(reference)) {
      if (entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) copies = xmlNewDocText(doc_, entity->content);
      else if (entity->children) copies = xmlDocCopyNodeList(doc_, entity->children);
      else if (entity->content) copies = xmlStringGetNodeList(doc_, entity->content);
    }
    xmlNodePtr first = copies;
    const bool withinBudget = charge(copiedText(first));
    while (copies) {
      xmlNodePtr node = copies;
      copies = copies->next;
      linkBefore(reference, node);
    }
    next = first ? first : reference->next;
    xmlUnlinkNode(reference);
    xmlFreeNode(reference);
    return withinBudget;
  }

  // Walks the element and everything below it in document order, without
  // recursion, expanding references in attributes and content.
  bool inlineTree(xmlNodePtr top) {
    xmlNodePtr node = top;
    int depth = 0;
    while (node) {
      if (!charge(nodeCost)) return false;
      if (node->type == XML_ENTITY_REF_NODE) {
        xmlNodePtr parent = node->parent;
        if (!expandReference(node, node)) return false;
        if (!node) {
          node = parent;
          --depth;
        } else {
          continue;
        }
      } else if (node->type == XML_ELEMENT_NODE) {
        for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
          if (!flattenAttribute(attr)) return false;
        }
        if (node->children) {
          if (++depth > maxDepth) return false;
          node = node->children;
          continue;
        }
      }
      // On to the next sibling, or up to the nearest ancestor that has one.
      while (node != top && !node->next) {
        node = node->parent;
        --depth;
      }
      if (node == top) return true;
      node = node->next;
    }
    return true;
  }

  xmlDocPtr doc_;
  std::size_t spent_ = 0;
};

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

void CXmlDoc::TreeDeleter::operator()(_xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }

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

// No network access for anything an input file names, and no messages on
// the host's standard error: a file that cannot be read is reported through
// the reader's own event. Blank text between elements is dropped, so every
// written file is indented the same whatever the layout of the file read.
int parseOptions() { return XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS; }

namespace {

// A tree as parsed, its entity references expanded; none when the parse
// failed or the references go beyond what a file may hold.
CXmlDoc::Tree expanded(xmlDocPtr parsed) {
  CXmlDoc::Tree doc(parsed);
  // Without a document type declaration a file can hold no entity reference.
  if (doc && (doc->intSubset || doc->extSubset) && !EntityInliner(doc.get()).run()) doc.reset();
  return doc;
}

// The parse of an input loads nothing that the file names, whatever
// defaults the host's libxml2 was given: the defaults for substituting
// entities, loading external document types and validating reach a new
// parser through its context, so the context is set back to none of them
// as the document starts, before its document type is read.
void startDocumentLoadingNothing(void* context) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  ctxt->replaceEntities = 0;
  ctxt->loadsubset = 0;
  ctxt->validate = 0;
  ctxt->options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID);
  xmlSAX2StartDocument(context);
}

void ignoreExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

xmlParserInputPtr refuseEntity(void*, const xmlChar*, const xmlChar*) { return nullptr; }

struct ParserDeleter {
  void operator()(xmlParserCtxtPtr ctxt) const noexcept { xmlFreeParserCtxt(ctxt); }
};
using Parser = std::unique_ptr<xmlParserCtxt, ParserDeleter>;

Parser sealedParser() {
  Parser parser(xmlNewParserCtxt());
  if (!parser || !parser->sax) throw std::bad_alloc();
  parser->sax->startDocument = startDocumentLoadingNothing;
  parser->sax->externalSubset = ignoreExternalSubset;
  parser->sax->resolveEntity = refuseEntity;
  return parser;
}

// Watches what libxml2 reports on this thread while the object lives, in
// place of the handler set before, which it puts back. libxml2 tells of an
// allocation that failed (an attribute value, a buffer that cannot grow)
// only through its error handler: a save then leaves bytes out and still
// counts them, and a parse ends like one of a malformed file.
class ErrorWatch {
 public:
  ErrorWatch() noexcept : handler_(xmlStructuredError), context_(xmlStructuredErrorContext) {
    xmlStructuredError = note;
    xmlStructuredErrorContext = this;
  }
  ErrorWatch(const ErrorWatch&) = delete;
  ErrorWatch& operator=(const ErrorWatch&) = delete;
  ~ErrorWatch() {
    xmlStructuredError = handler_;
    xmlStructuredErrorContext = context_;
  }
  bool anyError() const noexcept { return any_; }
  // A file that could not be read for want of memory is no malformed file:
  // the run ends as a run out of memory does.
  void throwWhenOutOfMemory() const {
    if (outOfMemory_) throw std::bad_alloc();
  }

 private:
  static void note(void* context, xmlErrorPtr error) {
    auto* watch = static_cast<ErrorWatch*>(context);
    watch->any_ = true;
    if (error && error->code == XML_ERR_NO_MEMORY) watch->outOfMemory_ = true;
  }
  xmlStructuredErrorFunc handler_;
  void* context_;
  bool any_ = false;
  bool outOfMemory_ = false;
};

// libxml2 pulls the bytes of a file the run opened itself through this.
int readFromStream(void* context, char* buffer, int length) {
  auto* stream = static_cast<std::ifstream*>(context);
  stream->read(buffer, length);
  return stream->bad() ? -1 : static_cast<int>(stream->gcount());
}

}  // namespace

void CXmlDoc::load(const std::string& filePath) { load(filePath, filePath); }

void CXmlDoc::load(const std::string& filePath, const std::string& name) {
  // The path names a file and nothing else. Given the path, libxml2 would
  // read the host's standard input for "-", try the unescaped text of a
  // name that is missing, look that name up in the system's XML catalogue,
  // and open every file through the external entity loader that the host
  // may have set (one that refuses all loads would fail every run).
  // Only a regular file (at the end of its links) is an input: a FIFO
  // would block the run until some other program writes to it, and
  // "/dev/stdin" would read the host's standard input. Nothing of any other
  // kind of file is read.
  std::ifstream file;
  try {
    // Windows refuses a path that is no valid UTF-8 text.
    const std::filesystem::path path(std::u8string(filePath.begin(), filePath.end()));
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
  } catch (const std::system_error&) {
  }
  Tree doc;
  if (file.is_open()) {
    Parser parser = sealedParser();
    ErrorWatch watch;
    doc = expanded(xmlCtxtReadIO(parser.get(), readFromStream, nullptr, &file, filePath.c_str(), nullptr, parseOptions()));
    watch.throwWhenOutOfMemory();
  }
  // The document stands in events for its file as the job named it;
  // libxml2 may keep a URI of it instead (an escaped blank, or on Windows
  // "file:/C:/..." for an absolute path).
  if (doc && (!doc->URL || nameOf(doc->URL) != name)) {
    if (xmlChar* given = xmlStrdup(reinterpret_cast<const xmlChar*>(name.c_str()))) {
      xmlFree(const_cast<xmlChar*>(doc->URL));
      doc->URL = given;
    }
  }
  std::string path = doc ? name : std::string();
  adopt(std::move(doc), std::move(path));
}

void CXmlDoc::loadForeign(const std::filesystem::path& path, ForeignFileProblem& problem) {
  problem = {};
  // Opened here, as a file like any other: given the path, libxml2 would
  // read standard input for "-" and look the name up in the system's XML
  // catalogue.
  std::ifstream file(path, std::ios::binary);
  Tree doc;
  if (file.is_open()) {
    Parser parser = sealedParser();
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlCtxtUseOptions(parser.get(), options);
    // libxml2 takes paths as UTF-8 text on every platform.
    const std::u8string name = path.u8string();
    doc.reset(xmlCtxtReadIO(parser.get(), readFromStream, nullptr, &file, reinterpret_cast<const char*>(name.c_str()),
                            nullptr, options));
    if (!doc) {
      const xmlError* e = xmlCtxtGetLastError(parser.get());
      if (e && e->code == XML_ERR_NO_MEMORY) throw std::bad_alloc();
      problem.unreadable = file.bad() || !e || !e->message || e->domain == XML_FROM_IO;
      if (!problem.unreadable) {
        problem.line = e->line;
        problem.message = e->message;
      }
    }
  } else {
    problem.unreadable = true;
  }
  std::string name;
  if (doc && doc->URL) name = std::string(nameOf(doc->URL));
  adopt(std::move(doc), std::move(name));
}

bool CXmlDoc::declaresEntities() const noexcept {
  xmlDocPtr doc = document();
  if (!doc) return false;
  const xmlDtd* dtd = doc->intSubset;
  return (dtd && (dtd->entities || dtd->pentities)) || doc->extSubset;
}

void CXmlDoc::parse(std::string_view text, const std::string& fileName) {
  Tree doc;
  if (text.size() <= static_cast<std::size_t>(INT32_MAX)) {
    Parser parser = sealedParser();
    ErrorWatch watch;
    doc = expanded(xmlCtxtReadMemory(parser.get(), text.data(), static_cast<int>(text.size()), fileName.c_str(), nullptr, parseOptions()));
    watch.throwWhenOutOfMemory();
  }
  std::string path = doc ? fileName : std::string();
  adopt(std::move(doc), std::move(path));
}

CXmlDoc CXmlDoc::create(std::string_view rootName, const std::string& fileName) {
  Tree doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  if (!doc) throw std::bad_alloc();
  std::string name(rootName);
  xmlNodePtr root = xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
  if (!root) throw std::bad_alloc();
  xmlDocSetRootElement(doc.get(), root);
  doc->URL = xmlStrdup(reinterpret_cast<const xmlChar*>(fileName.c_str()));
  if (!doc->URL) throw std::bad_alloc();
  CXmlDoc created;
  created.adopt(std::move(doc), fileName);
  return created;
}

void CXmlDoc::adopt(Tree doc, std::string filePath) {
  if (!cell_) cell_ = std::make_shared<Cell>();
  if (cell_->doc) xmlFreeDoc(cell_->doc);
  cell_->doc = doc.release();
  path_ = cell_->doc ? std::move(filePath) : std::string();
}

namespace {

int writeToSink(void* context, const char* buffer, int length) {
  auto* file = static_cast<OutputSink*>(context);
  return length >= 0 && file->write(buffer, static_cast<std::size_t>(length)) ? length : -1;
}

int closeNothing(void*) { return 0; }

}  // namespace

xmlOutputBufferPtr sinkOutput(OutputSink& sink, xmlCharEncodingHandlerPtr encoder) {
  return xmlOutputBufferCreateIO(writeToSink, closeNothing, &sink, encoder);
}

bool CXmlDoc::save(OutputSink& file) const {
  xmlDocPtr doc = document();
  if (!doc) return false;
  XmlLibraryScope scope;
  // The sink commits only once every byte of the document went out.
  if (!file.good()) return false;
  xmlCharEncodingHandlerPtr encoder = xmlFindCharEncodingHandler("UTF-8");
  if (!encoder) return false;
  xmlOutputBufferPtr out = sinkOutput(file, encoder);
  if (!out) throw std::bad_alloc();
  ErrorWatch watch;
  // Closes the buffer; negative when any write failed, including the last
  // flush. Any error libxml2 reports on the way fails the save too.
  if (xmlSaveFormatFileTo(out, doc, "UTF-8", 1) <= 0 || watch.anyError()) return false;
  return file.commit();
}

namespace {

// The bytes of a save, into memory.
class TextSink final : public OutputSink {
 public:
  bool good() const noexcept override { return good_; }
  bool write(const char* data, std::size_t size) noexcept override {
    try {
      if (good_) text.append(data, size);
    } catch (...) {
      good_ = false;
    }
    return good_;
  }
  bool commit() noexcept override { return good_; }
  std::string text;

 private:
  bool good_ = true;
};

}  // namespace

std::optional<std::string> CXmlDoc::text() const {
  TextSink sink;
  if (!save(sink)) return std::nullopt;
  return std::move(sink.text);
}

CXmlDoc CXmlDoc::deepCopy() const {
  CXmlDoc copy;
  if (xmlDocPtr doc = document()) {
    Tree tree(xmlCopyDoc(doc, 1));
    if (!tree) throw std::bad_alloc();
    copy.adopt(std::move(tree), path_);
  }
  return copy;
}

Element CXmlDoc::rootElement(std::string_view rootName) const {
  xmlDocPtr doc = document();
  if (!doc) return nullptr;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  return root && nameOf(root->name) == rootName ? Element::of(root) : nullptr;
}

Element CXmlDoc::rootElement() const {
  xmlDocPtr doc = document();
  return doc ? Element::of(xmlDocGetRootElement(doc)) : nullptr;
}

Element findChild(Element parent, std::string_view name) {
  if (!parent) return nullptr;
  for (xmlNodePtr node = nodeOf(parent)->children; node; node = node->next) {
    if (isElementNamed(node, name)) return Element::of(node);
  }
  return nullptr;
}

Element findNextSibling(Element element, std::string_view name) {
  if (!element) return nullptr;
  for (xmlNodePtr node = nodeOf(element)->next; node; node = node->next) {
    if (isElementNamed(node, name)) return Element::of(node);
  }
  return nullptr;
}

Element firstChildElement(Element parent) {
  if (!parent) return nullptr;
  for (xmlNodePtr node = nodeOf(parent)->children; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) return Element::of(node);
  }
  return nullptr;
}

Element nextSiblingElement(Element element) {
  if (!element) return nullptr;
  for (xmlNodePtr node = nodeOf(element)->next; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) return Element::of(node);
  }
  return nullptr;
}

std::string getAttribute(Element handle, std::string_view name) {
  xmlNodePtr element = nodeOf(handle);
  if (!element || element->type != XML_ELEMENT_NODE) return {};
  if (xmlAttrPtr attr = findAttribute(element, name)) {
    xmlNodePtr value = attr->children;
    if (!value) return {};
    // The common case: one text node, read in place.
    if (value->type == XML_TEXT_NODE && !value->next) return std::string(nameOf(value->content));
    // A value of several text pieces. References were expanded when the file
    // was read; expanding one here could cost a copy of the entity per use.
    std::string text;
    for (; value; value = value->next) {
      if (value->type == XML_TEXT_NODE || value->type == XML_CDATA_SECTION_NODE) text.append(nameOf(value->content));
    }
    return text;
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

bool hasAttribute(Element handle, std::string_view name) {
  xmlNodePtr element = nodeOf(handle);
  return element && element->type == XML_ELEMENT_NODE && findAttribute(element, name) != nullptr;
}

bool setAttribute(Element handle, std::string_view name, std::string_view value) {
  xmlNodePtr element = nodeOf(handle);
  if (!element || element->type != XML_ELEMENT_NODE) return false;
  std::string v(value);
  // Replacing the value of a plain attribute rewrites its one text node in
  // place, which is what xmlSetProp leaves behind, without freeing the node
  // and allocating another: a document edited part by part then keeps its
  // nodes where the parser put them, and copying and saving it stay as
  // fast as for a document just read.
  if (name.find(':') == std::string_view::npos) {
    for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
      if (attr->ns || nameOf(attr->name) != name) continue;
      xmlNodePtr text = attr->children;
      if (attr->atype != XML_ATTRIBUTE_ID && text && !text->next && text->type == XML_TEXT_NODE &&
          nameOf(text->name) == "text" && !text->children) {
        xmlNodeSetContent(text, reinterpret_cast<const xmlChar*>(v.c_str()));
        if (!text->content) throw std::bad_alloc();
        return true;
      }
      break;
    }
  }
  std::string n(name);
  return xmlSetProp(element, reinterpret_cast<const xmlChar*>(n.c_str()),
                    reinterpret_cast<const xmlChar*>(v.c_str())) != nullptr;
}

void removeAttribute(Element handle, std::string_view name) {
  xmlNodePtr element = nodeOf(handle);
  if (!element || element->type != XML_ELEMENT_NODE) return;
  std::string n(name);
  xmlUnsetProp(element, reinterpret_cast<const xmlChar*>(n.c_str()));
}

std::string elementText(Element handle) {
  xmlNodePtr element = nodeOf(handle);
  if (!element) return {};
  std::string text;
  for (xmlNodePtr node = element->children; node; node = node->next) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) text.append(nameOf(node->content));
  }
  return text;
}

bool setElementText(Element handle, std::string_view text) {
  xmlNodePtr element = nodeOf(handle);
  if (!element || element->type != XML_ELEMENT_NODE) return false;
  xmlNodePtr node = xmlNewDocTextLen(element->doc, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
  if (!node) throw std::bad_alloc();
  while (xmlNodePtr child = element->children) {
    xmlUnlinkNode(child);
    xmlFreeNode(child);
  }
  return xmlAddChild(element, node) != nullptr;
}

Element parentElement(Element handle) {
  xmlNodePtr element = nodeOf(handle);
  if (!element || !element->parent || element->parent->type != XML_ELEMENT_NODE) return nullptr;
  return Element::of(element->parent);
}

std::string elementName(Element element) {
  return element ? std::string(nameOf(nodeOf(element)->name)) : std::string();
}

long lineNumber(Element element) { return element ? xmlGetLineNo(nodeOf(element)) : 0; }

std::string textContent(Element element) {
  if (!element) return {};
  XmlString text(xmlNodeGetContent(nodeOf(element)));
  return std::string(text.view());
}

bool elementNameIs(Element element, std::string_view name) { return element && nameOf(nodeOf(element)->name) == name; }

std::string documentName(Element element) {
  if (!element || !nodeOf(element)->doc) return {};
  xmlDocPtr doc = nodeOf(element)->doc;
  // Parsed documents leave "name" unset and keep their file in URL.
  if (doc->name) return std::string(doc->name);
  if (doc->URL) return std::string(nameOf(doc->URL));
  return {};
}

Element appendNewChild(Element parent, std::string_view name) {
  if (!parent) return nullptr;
  std::string n(name);
  xmlNodePtr child = xmlNewChild(nodeOf(parent), nullptr, reinterpret_cast<const xmlChar*>(n.c_str()), nullptr);
  if (!child) throw std::bad_alloc();
  return Element::of(child);
}

bool appendComment(Element parent, std::string_view text) {
  if (!parent) return false;
  std::string t(text);
  xmlNodePtr comment = xmlNewDocComment(nodeOf(parent)->doc, reinterpret_cast<const xmlChar*>(t.c_str()));
  if (!comment) throw std::bad_alloc();
  if (!xmlAddChild(nodeOf(parent), comment)) {
    xmlFreeNode(comment);
    return false;
  }
  return true;
}

Element appendCopy(Element sourceHandle, Element targetHandle) {
  xmlNodePtr source = nodeOf(sourceHandle), target = nodeOf(targetHandle);
  if (!source || !target) return nullptr;
  xmlNodePtr copy = source->doc == target->doc ? xmlCopyNode(source, 1) : xmlDocCopyNode(source, target->doc, 1);
  if (!copy) throw std::bad_alloc();
  return Element::of(xmlAddChild(target, copy));
}

void removeElement(Element element) {
  if (!element) return;
  xmlUnlinkNode(nodeOf(element));
  xmlFreeNode(nodeOf(element));
}

Element nextElementInDocumentOrder(Element element) {
  xmlNodePtr node = nodeOf(element);
  while (node) {
    // One step in document order: into the children, else on to the next
    // sibling, else up to the nearest ancestor that has one.
    if (node->children && node->type != XML_ENTITY_REF_NODE) {
      node = node->children;
    } else {
      while (node && !node->next) {
        node = node->parent;
        if (node && node->type == XML_DOCUMENT_NODE) return nullptr;
      }
      if (!node) return nullptr;
      node = node->next;
    }
    if (node->type == XML_ELEMENT_NODE) return Element::of(node);
  }
  return nullptr;
}

bool collectAttributes(Element handle, std::map<std::string, std::string>& attributes) {
  xmlNodePtr element = nodeOf(handle);
  if (!element) return false;
  attributes.clear();
  if (element->type != XML_ELEMENT_NODE) return true;
  for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
    std::string name(nameOf(attr->name));
    attributes[name] = getAttribute(handle, name);
  }
  return true;
}

bool applyVariantSuffix(Element element, std::string_view attribute, const std::string& suffix) {
  std::string value = getAttribute(element, attribute);
  if (value.empty()) return false;
  setAttribute(element, attribute, variantFileName(value, suffix));
  return true;
}

}  // namespace qorbb
