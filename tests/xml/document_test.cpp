// Shared document handles and the element operations every reader uses.
#include "xml/document.h"

#include <gtest/gtest.h>
#include <libxml/xmlmemory.h>

#include <cstdlib>

#include "run/entry.h"
#include "run/events.h"
#include "run/replacement_file.h"
#include "support/test_run.h"
#include "support/test_support.h"

namespace qorbb {
namespace {

using test::readFile;
using test::TempDir;
using test::TestRun;
using test::writeFile;

// Writes the text to a file of the folder and loads it.
CXmlDoc loadText(const TempDir& dir, const std::string& name, const std::string& text) {
  // A load that fails is not reported here: the caller gets a handle without a document and has to
  // check hasDocument() where that matters. The handle is returned by value, so the count of 1
  // that tests expect afterwards means that no other handle is left behind.
  std::string path = (dir / name).string();
  writeFile(path, text);
  CXmlDoc doc;
  doc.load(path);
  return doc;
}


TEST(Document, CopiesShareOneTreeUntilTheLastLetsGo) {
  TempDir dir;
  CXmlDoc first = loadText(dir, "a.xml", "<vutdata><io parts=\"m.xml\"/></vutdata>");
  ASSERT_TRUE(first.hasDocument());
  EXPECT_EQ(first.path(), (dir / "a.xml").string());
  EXPECT_EQ(first.useCount(), 1);

  CXmlDoc second = first;
  EXPECT_EQ(second.document(), first.document());
  EXPECT_EQ(second.path(), first.path());
  EXPECT_EQ(first.useCount(), 2);

  // A document stored through one handle is seen through the other.
  std::string other = (dir / "b.xml").string();
  writeFile(other, "<mutdata/>");
  // Loading replaces the tree inside the shared state instead of detaching this handle from it.
  // The second handle therefore moves on to b.xml too, and both still report the same document.
  first.load(other);
  EXPECT_EQ(second.document(), first.document());
  EXPECT_NE(second.rootElement("mutdata"), nullptr);

  // Letting go affects this handle only: the count falls from 2 to 1, and the tree lives on for
  // the second handle.
  first.release();
  EXPECT_FALSE(first.hasDocument());
  EXPECT_TRUE(first.path().empty());
  EXPECT_EQ(second.useCount(), 1);
  EXPECT_NE(second.rootElement("mutdata"), nullptr);

  second = second;  // self-assignment changes nothing
  EXPECT_EQ(second.useCount(), 1);
  EXPECT_NE(second.rootElement("mutdata"), nullptr);

  // Assigning another tree to the last holder frees the old tree (the leak
  // checker of the sanitizer build sees it otherwise).
  CXmlDoc third = loadText(dir, "c.xml", "<zutdata/>");
  // The second handle is the only holder of the b.xml tree at this point, so the assignment has to
  // free that tree before or after it joins the holders of c.xml, whose count rises from 1 to 2.
  second = third;
  EXPECT_EQ(second.document(), third.document());
  EXPECT_EQ(third.useCount(), 2);
}

TEST(Document, FailedLoadLeavesNoDocumentAndNoPath) {
  TempDir dir;
  // Each text fails in its own way: no content, no markup, and an element left open. The last one
  // has a readable start tag, so the check for "open" below shows that no half-read tree is kept.
  for (const char* text : {"", "not xml at all", "<open>"}) {
    SCOPED_TRACE(text);
    CXmlDoc doc = loadText(dir, "bad.xml", text);
    EXPECT_FALSE(doc.hasDocument());
    EXPECT_TRUE(doc.path().empty());
    EXPECT_EQ(doc.rootElement("open"), nullptr);
  }
  CXmlDoc missing;
  // A file that does not exist ends like a malformed one, with an empty handle and no exception.
  missing.load((dir / "absent.xml").string());
  EXPECT_FALSE(missing.hasDocument());
  EXPECT_TRUE(missing.path().empty());
}

TEST(Document, DeepCopyIsIndependentOfItsSource) {
  TempDir dir;
  CXmlDoc empty;
  CXmlDoc emptyCopy = empty.deepCopy();
  EXPECT_FALSE(emptyCopy.hasDocument());
  EXPECT_TRUE(emptyCopy.path().empty());

  CXmlDoc source = loadText(dir, "g.xml", "<vutdata><io parts=\"m.xml\"/></vutdata>");
  CXmlDoc copy = source.deepCopy();
  EXPECT_NE(copy.document(), source.document());
  // The copy keeps the path of its source although its tree is its own. Two counts of 1 show that
  // neither handle holds the other's tree.
  EXPECT_EQ(copy.path(), source.path());
  EXPECT_EQ(copy.useCount(), 1);
  EXPECT_EQ(source.useCount(), 1);

  // The change goes to the copy alone. The saved file shows m_b.xml, and the source, read again at
  // the end, still gives m.xml.
  setAttribute(findChild(copy.rootElement("vutdata"), "io"), "parts", "m_b.xml");
  std::string saved = (dir / "g_b.xml").string();
  ReplacementFile savedFile(saved);
  ASSERT_TRUE(copy.save(savedFile));
  EXPECT_NE(readFile(saved).find("parts=\"m_b.xml\""), std::string::npos);
  EXPECT_EQ(getAttribute(findChild(source.rootElement("vutdata"), "io"), "parts"), "m.xml");
}

TEST(Document, SaveIndentsTwoSpacesAndDropsBlankText) {
  TestRun run;  // a run configures the XML library before its first parse
  TempDir dir;
  CXmlDoc doc = loadText(dir, "in.xml", "<a>\n\n      <b>\n <c x=\"1\"/></b>    </a>");
  std::string out = (dir / "out.xml").string();
  ReplacementFile outFile(out);
  ASSERT_TRUE(doc.save(outFile));
  EXPECT_EQ(readFile(out), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>\n    <c x=\"1\"/>\n  </b>\n</a>\n");
}

// A document built from nothing saves like a read one: declaration, indented
// elements and comments, attribute values escaped, a final line break.
TEST(Document, CreatedDocumentsSaveLikeReadOnes) {
  TestRun run;
  TempDir dir;
  CXmlDoc doc = CXmlDoc::create("mutdata", "materials.xml");
  Element root = doc.rootElement("mutdata");
  ASSERT_TRUE(root);
  // The name given at creation stands in for a path, so elements of a document that was not read
  // from a file can still be traced to a name.
  EXPECT_EQ(documentName(root), "materials.xml");
  EXPECT_FALSE(doc.rootElement("zutdata"));
  EXPECT_TRUE(appendComment(root, " units "));
  EXPECT_FALSE(appendComment(nullptr, "none"));
  Element materials = appendNewChild(root, "materials");
  // Tab, line feed and carriage return have to be written as character references: an XML reader
  // turns the raw characters in an attribute into spaces, and the value would not survive a round
  // trip. The two bytes of the accented letter stay as they are, since the file is UTF-8.
  ASSERT_TRUE(setAttribute(appendNewChild(materials, "material"), "name", "a & <b> \"c\"\t\n\r \xc3\xa9"));
  std::string out = (dir / "out.xml").string();
  ReplacementFile outFile(out);
  ASSERT_TRUE(doc.save(outFile));
  EXPECT_EQ(readFile(out),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mutdata>\n  <!-- units -->\n  <materials>\n"
            "    <material name=\"a &amp; &lt;b&gt; &quot;c&quot;&#9;&#10;&#13; \xc3\xa9\"/>\n  </materials>\n</mutdata>\n");
}

// A file of another format is read as written, or says why it cannot be.
TEST(Document, ForeignFilesAreReadAsWrittenOrSayWhyNot) {
  TempDir dir;
  writeFile(dir / "a.xml", "<a>\n  <b>x<c>y</c>z</b>\n</a>\n");
  writeFile(dir / "entities.xml", "<!DOCTYPE a [<!ENTITY e \"v\">]>\n<a>&e;</a>\n");
  writeFile(dir / "broken.xml", "<a>\n<b></c>\n</a>\n");
  ForeignFileProblem problem;
  CXmlDoc doc;
  doc.loadForeign(dir / "a.xml", problem);
  Element root = doc.rootElement();
  ASSERT_TRUE(root);
  EXPECT_EQ(elementName(root), "a");
  // Only the text directly inside the root counts: the line break and two spaces before b, then
  // the line break after it. The letters inside b belong to b.
  EXPECT_EQ(elementText(root), "\n  \n");  // blank text kept
  Element b = findChild(root, "b");
  // This one gathers the text of the whole subtree, x and z from b itself and y from c between
  // them, where elementText would leave out the y.
  EXPECT_EQ(textContent(b), "xyz");
  // Lines count from 1, and b starts on the second line of the file. That leaves 0 free to mean
  // that there is no element.
  EXPECT_EQ(lineNumber(b), 2);
  EXPECT_EQ(lineNumber(nullptr), 0);
  EXPECT_FALSE(doc.declaresEntities());

  doc.loadForeign(dir / "entities.xml", problem);
  EXPECT_TRUE(doc.hasDocument());
  EXPECT_TRUE(doc.declaresEntities());

  // The handle still holds the tree of entities.xml here. A failed load has to drop it, or the
  // caller would go on with the elements of the file before.
  doc.loadForeign(dir / "broken.xml", problem);
  EXPECT_FALSE(doc.hasDocument());
  EXPECT_FALSE(doc.rootElement());
  EXPECT_FALSE(problem.unreadable);
  EXPECT_EQ(problem.line, 2);
  EXPECT_FALSE(problem.message.empty());

  doc.loadForeign(dir / "missing.xml", problem);
  EXPECT_FALSE(doc.hasDocument());
  EXPECT_TRUE(problem.unreadable);
}

TEST(Document, SaveWithoutDocumentFailsAndLeavesTheTarget) {
  TempDir dir;
  std::string target = (dir / "keep.xml").string();
  writeFile(target, "keep");
  CXmlDoc empty;
  {
    // The block ends the life of the replacement file before the target is read again, so the
    // check also covers what its destructor does after a save that failed.
    ReplacementFile file(target);
    EXPECT_FALSE(empty.save(file));
  }
  EXPECT_EQ(readFile(target), "keep");
}

// libxml2's allocations of a megabyte or more fail while the object lives,
// as they do for a run near its memory limit.
class LargeAllocationsFail {
 public:
  LargeAllocationsFail() {
    // The current functions have to be fetched before they are replaced, as the destructor puts
    // them back. The setting holds for the whole process, so libxml2 work outside the test's own
    // objects is affected as long as this one lives.
    xmlMemGet(&free_, &malloc_, &realloc_, &strdup_);
    // Releasing and string copying keep their earlier functions. Blocks from the two replacements
    // come from the C heap, so the saved free function must be one that accepts such blocks, as
    // libxml2's default does.
    xmlMemSetup(free_, failLarge, reallocSmall, strdup_);
  }
  ~LargeAllocationsFail() { xmlMemSetup(free_, malloc_, realloc_, strdup_); }

 private:
  // The limit is 1,048,576 bytes, and a request of exactly that size already fails. Smaller
  // requests still succeed, so the failure comes at a large buffer and not at the first small
  // node.
  static constexpr std::size_t limit = 1 << 20;
  static void* failLarge(std::size_t size) { return size >= limit ? nullptr : std::malloc(size); }
  // A null result leaves the old block valid and still owned by the caller, as with the standard
  // realloc.
  static void* reallocSmall(void* block, std::size_t size) { return size >= limit ? nullptr : std::realloc(block, size); }
  xmlFreeFunc free_;
  xmlMallocFunc malloc_;
  xmlReallocFunc realloc_;
  xmlStrdupFunc strdup_;
};

// libxml2 tells of an allocation that failed while it writes a document only
// through its error handlers: the save fails all the same, and the target
// keeps its earlier file.
TEST(Document, AllocationFailuresWhileSavingFailTheSave) {
  TempDir dir;
  // The value has 4,194,304 characters, four times the limit, so a single buffer for it cannot be
  // had later. The document is loaded while allocations still work, which leaves the save as the
  // only step that can fail.
  CXmlDoc doc = loadText(dir, "in.xml", "<a note=\"" + std::string(4 << 20, 'q') + "\"/>");
  ASSERT_TRUE(doc.hasDocument());
  const std::string target = (dir / "out.xml").string();
  writeFile(target, "earlier");
  {
    // Being declared before the file, this object is destroyed after it, so large allocations
    // still fail while the replacement file is closed down.
    LargeAllocationsFail failing;
    ReplacementFile file(target);
    EXPECT_FALSE(doc.save(file));
  }
  // A plain comparison inside EXPECT_TRUE keeps the content out of the failure message, which
  // could otherwise run to megabytes.
  EXPECT_TRUE(readFile(target) == "earlier") << "the earlier file was replaced";
}

// Running out of memory while a file is read is no malformed file.
TEST(Document, AllocationFailuresWhileReadingAreOutOfMemory) {
  TempDir dir;
  const std::string path = (dir / "in.xml").string();
  writeFile(path, "<a note=\"" + std::string(4 << 20, 'q') + "\"/>");
  CXmlDoc doc;
  LargeAllocationsFail failing;
  // The exception sets this apart from a malformed file, for which load returns quietly and leaves
  // the handle empty.
  EXPECT_THROW(doc.load(path), std::bad_alloc);
}

// A run that runs out of memory while it reads the model says so.
TEST(Document, RunOutOfMemoryWhileReadingLogsItAsSuch) {
  TempDir dir;
  test::copyFolder(test::examplePath("office"), dir.path());
  const std::string geometry = readFile(dir / "storage.xml");
  // The long attribute is put into the root's start tag: the text up to "<vutdata", the tag with
  // the note, then the rest from 8 characters on, the length of "<vutdata". The file stays
  // well-formed, so memory is the only reason for the load to fail.
  writeFile(dir / "storage.xml", geometry.substr(0, geometry.find("<vutdata")) + "<vutdata note=\"" + std::string(4 << 20, 'q') +
                                     "\"" + geometry.substr(geometry.find("<vutdata") + 8));
  test::ScopedCwd cwd(dir.path());
  int status;
  {
    // The block limits the failing allocations to the run. Reading the log afterwards needs an
    // allocator that works.
    LargeAllocationsFail failing;
    status = runJob("job.xml");
  }
  EXPECT_EQ(status, 1);
  // The list is compared whole: the out-of-memory event has to be there, and no load failure may
  // be logged beside it.
  EXPECT_EQ(test::logCodes("baseline_log.xml"), std::vector<int>{3});
}

TEST(Document, WalksSkipCommentsTextAndOtherNames) {
  TempDir dir;
  CXmlDoc doc = loadText(dir, "w.xml",
                         "<r><!-- first --> text <a n=\"1\"/><B n=\"x\"/><b n=\"2\"/><!-- c --><a n=\"3\"/>"
                         "<a n=\"4\"/>tail</r>");
  Element root = doc.rootElement("r");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(doc.rootElement("R"), nullptr);

  Element first = firstChildElement(root);
  EXPECT_EQ(getAttribute(first, "n"), "1");
  std::vector<std::string> all;
  // Name and number are joined to show order and identity in one list. The comments and the loose
  // text between the elements add no entry, and B and b stay apart.
  for (Element e = first; e; e = nextSiblingElement(e)) all.push_back(elementName(e) + getAttribute(e, "n"));
  EXPECT_EQ(all, (std::vector<std::string>{"a1", "Bx", "b2", "a3", "a4"}));

  std::vector<std::string> named;
  // The walk has to pass over B and b between the first a and the second, so it cannot stop at the
  // first sibling with another name.
  for (Element e = findChild(root, "a"); e; e = findNextSibling(e, "a")) named.push_back(getAttribute(e, "n"));
  EXPECT_EQ(named, (std::vector<std::string>{"1", "3", "4"}));

  // Names compare case-sensitively.
  EXPECT_EQ(getAttribute(findChild(root, "b"), "n"), "2");
  EXPECT_EQ(getAttribute(findChild(root, "B"), "n"), "x");
  EXPECT_EQ(findChild(root, "A"), nullptr);
}

// Text content, as gbXML keeps its numbers: read across text and CDATA, and
// written in place of everything the element held; new elements take their
// parent's namespace.
TEST(Document, ElementTextAndParents) {
  TempDir dir;
  CXmlDoc doc = loadText(dir, "t.xml",
                         "<r xmlns=\"urn:x\"><c>1.5<![CDATA[e3]]><!-- n --></c><d><e/>old</d></r>");
  Element root = doc.rootElement("r");
  Element c = findChild(root, "c");
  // The text "1.5" and the CDATA "e3" join into one number, and the comment behind them adds
  // nothing.
  EXPECT_EQ(elementText(c), "1.5e3");
  EXPECT_EQ(parentElement(c), root);
  // Above the root stands the document node, which is no element, so a climb through the parents
  // ends here with null.
  EXPECT_EQ(parentElement(root), nullptr);
  Element d = findChild(root, "d");
  // Setting the text first clears the element, so both the child e and the text "old" go. The text
  // is given unescaped; the "<" is escaped when the file is saved.
  EXPECT_TRUE(setElementText(d, "a < b"));
  EXPECT_EQ(firstChildElement(d), nullptr);
  EXPECT_EQ(elementText(d), "a < b");
  setElementText(appendNewChild(root, "n"), "7");
  ReplacementFile file((dir / "saved.xml").string());
  ASSERT_TRUE(doc.save(file));
  const std::string text = readFile(dir / "saved.xml");
  EXPECT_NE(text.find("<d>a &lt; b</d>"), std::string::npos) << text;
  EXPECT_NE(text.find("<n>7</n>"), std::string::npos) << text;
}

TEST(Document, WrongRootReadsLikeAnEmptyFile) {
  TempDir dir;
  CXmlDoc doc = loadText(dir, "w.xml", "<vutdata2><io parts=\"m.xml\"/></vutdata2>");
  ASSERT_TRUE(doc.hasDocument());
  // The whole name has to match; "vutdata" as the beginning of "vutdata2" is not enough. The null
  // root then passes through findChild and getAttribute, so a reader can chain these calls and end
  // with an empty value.
  Element root = doc.rootElement("vutdata");
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(findChild(root, "io"), nullptr);
  EXPECT_EQ(getAttribute(findChild(root, "io"), "parts"), "");
}

TEST(Document, NullElementsYieldNothing) {
  EXPECT_EQ(findChild(nullptr, "a"), nullptr);
  EXPECT_EQ(findNextSibling(nullptr, "a"), nullptr);
  EXPECT_EQ(firstChildElement(nullptr), nullptr);
  EXPECT_EQ(nextSiblingElement(nullptr), nullptr);
  EXPECT_EQ(getAttribute(nullptr, "a"), "");
  EXPECT_EQ(elementName(nullptr), "");
  EXPECT_EQ(documentName(nullptr), "");
  EXPECT_EQ(appendNewChild(nullptr, "a"), nullptr);
  EXPECT_EQ(appendCopy(nullptr, nullptr), nullptr);
  EXPECT_FALSE(setAttribute(nullptr, "a", "b"));
  EXPECT_EQ(elementText(nullptr), "");
  EXPECT_FALSE(setElementText(nullptr, "a"));
  EXPECT_EQ(parentElement(nullptr), nullptr);
  // These two return nothing, so the check is only that the calls come back.
  removeAttribute(nullptr, "a");
  removeElement(nullptr);
}

TEST(Document, EmptyAttributeReadsLikeAnAbsentOne) {
  TempDir dir;
  CXmlDoc doc = loadText(dir, "a.xml", "<r><e full=\"x\" empty=\"\" escaped=\"a&amp;b&quot;c\"/></r>");
  Element e = findChild(doc.rootElement("r"), "e");
  EXPECT_EQ(getAttribute(e, "full"), "x");
  EXPECT_EQ(getAttribute(e, "escaped"), "a&b\"c");
  // The two reads are compared with each other, since callers cannot tell an empty attribute from
  // a missing one by its value. hasAttributeText follows the same rule and is false for both.
  EXPECT_EQ(getAttribute(e, "empty"), getAttribute(e, "absent"));
  EXPECT_FALSE(hasAttributeText(e, "empty"));
  EXPECT_FALSE(hasAttributeText(e, "absent"));
  EXPECT_EQ(getAttribute(e, "Full"), "");

  setAttribute(e, "full", "y");
  setAttribute(e, "added", "z");
  removeAttribute(e, "empty");
  std::map<std::string, std::string> attributes;
  ASSERT_TRUE(collectAttributes(e, attributes));
  EXPECT_EQ(attributes, (std::map<std::string, std::string>{{"full", "y"}, {"escaped", "a&b\"c"}, {"added", "z"}}));
}

TEST(Document, CollectAttributesEmptiesTheMapOnlyForAnElement) {
  TempDir dir;
  CXmlDoc doc = loadText(dir, "a.xml", "<r><bare/></r>");
  std::map<std::string, std::string> attributes{{"kept", "1"}};
  // With no element the map keeps what it held and the result is false. An element without
  // attributes gives true and an empty map, so one map can serve for several elements without
  // carrying values over.
  EXPECT_FALSE(collectAttributes(nullptr, attributes));
  EXPECT_EQ(attributes, (std::map<std::string, std::string>{{"kept", "1"}}));
  EXPECT_TRUE(collectAttributes(findChild(doc.rootElement("r"), "bare"), attributes));
  EXPECT_TRUE(attributes.empty());
}

TEST(Document, AppendAndRemoveElementsAcrossDocuments) {
  TempDir dir;
  CXmlDoc target = loadText(dir, "t.xml", "<mutdata><building_parts/></mutdata>");
  CXmlDoc source = loadText(dir, "s.xml", "<s><wall name=\"w\"><layers><layer material=\"m\"/></layers></wall></s>");
  Element parts = findChild(target.rootElement("mutdata"), "building_parts");
  // The copy takes the whole subtree along, down to the layer, and belongs to the target: its
  // document name is that of the parts, not that of the file it came from.
  Element copy = appendCopy(findChild(source.rootElement("s"), "wall"), parts);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(documentName(copy), documentName(parts));
  EXPECT_EQ(getAttribute(findChild(findChild(copy, "layers"), "layer"), "material"), "m");

  Element same = appendCopy(copy, parts);  // within one document
  Element added = appendNewChild(parts, "window");
  std::vector<std::string> names;
  for (Element e = firstChildElement(parts); e; e = nextSiblingElement(e)) names.push_back(elementName(e));
  EXPECT_EQ(names, (std::vector<std::string>{"wall", "wall", "window"}));

  // Both pointers are dead after their removal and are not used again. The first copy has to be
  // left as the only child.
  removeElement(same);
  removeElement(added);
  EXPECT_EQ(firstChildElement(parts), copy);
  EXPECT_EQ(nextSiblingElement(copy), nullptr);
  // The source is untouched.
  EXPECT_NE(findChild(source.rootElement("s"), "wall"), nullptr);
}

TEST(Document, DocumentNameIsTheFileAsRead) {
  // Parsed documents leave the name member unset; the path they were read
  // from stands for them in events.
  TempDir dir;
  test::ScopedCwd cwd(dir.path());
  CXmlDoc doc = loadText(dir, "geo.xml", "<vutdata><building/></vutdata>");
  CXmlDoc relative;
  // Both handles read the same file, one by its full path and one by a path relative to the
  // working folder. Each name comes back as it was given to load, not made absolute.
  relative.load("geo.xml");
  EXPECT_EQ(documentName(findChild(doc.rootElement("vutdata"), "building")), (dir / "geo.xml").string());
  EXPECT_EQ(documentName(relative.rootElement("vutdata")), "geo.xml");
}

TEST(Document, ApplyVariantSuffixRewritesPathsOrReports1064) {
  TestRun run;
  TempDir dir;
  CXmlDoc doc = loadText(dir, "z.xml", "<zutdata><io/></zutdata>");
  Element io = findChild(doc.rootElement("zutdata"), "io");
  struct Case {
    const char* value;  // null: attribute absent
    const char* result;
  } cases[] = {
      {"zone.xml", "zone_b.xml"},
      {"dir/zone.xml", "dir/zone_b.xml"},
      {"dir.v2/zone", "dir.v2/zone_b"},
      {"zone", "zone_b"},
      {"a.b.xml", "a.b_b.xml"},
      {"dir\\zone.xml", "dir\\zone_b.xml"},
      {"dir.v2\\zone", "dir_b.v2\\zone"},  // a backslash separates nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    setAttribute(io, "output", c.value);
    // The suffix goes before the last dot of the file name, or to the end when the name has none.
    // "a.b.xml" gives "a.b_b.xml", while in "dir.v2/zone" the dot stands before the last slash,
    // belongs to the folder and is passed over.
    EXPECT_TRUE(applyVariantSuffix(io, "output", "_b"));
    EXPECT_EQ(getAttribute(io, "output"), c.result);
  }
  EXPECT_TRUE(run.log().empty());

  setAttribute(io, "log", "");
  EXPECT_FALSE(applyVariantSuffix(io, "log", "_b"));
  // An absent attribute and a null element are refused like the empty value above, without an
  // event in the log.
  EXPECT_FALSE(applyVariantSuffix(io, "input", "_b"));
  EXPECT_FALSE(applyVariantSuffix(nullptr, "input", "_b"));
  EXPECT_EQ(getAttribute(io, "log"), "");
  EXPECT_TRUE(run.log().empty());
  std::map<std::string, std::string> attributes;
  collectAttributes(io, attributes);
  // The refused call must not have created the attribute. Only the collected names can show this,
  // because getAttribute gives an empty text in both cases.
  EXPECT_EQ(attributes.count("input"), 0u);
}

}  // namespace
}  // namespace qorbb
