// The tests' own reader of written XML files: what the checks of the other
// tests rely on it to give, so that a reader that gives too little cannot
// let them pass on nothing.
#include "support/xml_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace qorbb::test {
namespace {

TEST(XmlReader, GivesElementsAttributesAndTextInDocumentOrder) {
  TempDir dir;
  writeFile(dir / "m.xml",
            "<?xml version=\"1.0\"?>\n"
            "<mutdata b=\"2\" a=\"1 &amp; &#233;\">\n"
            "  <parts><wall name=\"w1\"/><window name=\"g\"/><wall name=\"w2\"><x>text<![CDATA[<cdata>]]></x></wall>"
            "</parts>\n"
            "  <wall name=\"outer\"/>\n"
            "</mutdata>\n");
  std::optional<XmlElement> root = readXml(dir / "m.xml");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name, "mutdata");
  // The list is compared in the order of the file, b before a, which a map would hide. In the
  // value of a, &amp; comes back as & and &#233; as the two UTF-8 bytes C3 A9.
  EXPECT_EQ(root->attributes, (std::vector<std::pair<std::string, std::string>>{{"b", "2"}, {"a", "1 & \xC3\xA9"}}));
  EXPECT_TRUE(root->hasAttribute("a"));
  EXPECT_FALSE(root->hasAttribute("c"));
  EXPECT_EQ(root->attribute("c"), "");
  // A path takes the first match at each step and does not go back: parts/wall settles on w1, so
  // the x inside w2 is not reached this way.
  EXPECT_EQ(root->find("parts/wall/x"), nullptr) << "the first wall has no x";
  ASSERT_NE(root->find("parts/window"), nullptr);
  EXPECT_EQ(root->find("parts/window")->attribute("name"), "g");
  EXPECT_EQ(root->find("nothing/window"), nullptr);

  std::vector<std::string> walls;
  for (const XmlElement* w : root->descendants("wall")) walls.push_back(w->attribute("name"));
  EXPECT_EQ(walls, (std::vector<std::string>{"w1", "w2", "outer"}));
  std::vector<std::string> names;
  for (const XmlElement* e : root->allElements()) names.push_back(e->name);
  EXPECT_EQ(names, (std::vector<std::string>{"mutdata", "parts", "wall", "window", "wall", "x", "wall"}));
  ASSERT_EQ(root->find("parts")->childrenNamed("wall").size(), 2u);
  EXPECT_EQ(root->find("parts")->childrenNamed("wall")[1]->child("x")->text, "text<cdata>");

  XmlElement copy = *root;
  EXPECT_EQ(copy, *root);
  // The copy holds its whole subtree by value, so taking the attribute from its window leaves the
  // window under root alone. The comparison has to go two levels below the root to see the
  // difference.
  copy.child("parts")->child("window")->removeAttribute("name");
  EXPECT_NE(copy, *root);
  EXPECT_TRUE(copy.find("parts/window")->attributes.empty());
}

TEST(XmlReader, RefusesWhatIsNoWellFormedFile) {
  TempDir dir;
  std::string deep;
  // 300 open elements pass libxml2's ordinary depth limit of 256, while the text itself is
  // well-formed.
  for (int i = 0; i < 300; ++i) deep += "<n>";
  for (int i = 0; i < 300; ++i) deep += "</n>";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"cut short", "<mutdata><parts>"},
      {"unquoted attribute", "<mutdata a=1/>"},
      {"empty", ""},
      {"two roots", "<a/><b/>"},
      {"deeper than libxml2's ordinary limit", deep},
  };
  for (const Case& c : cases) {
    writeFile(dir / "bad.xml", c.text);
    EXPECT_FALSE(readXml(dir / "bad.xml")) << c.what;
    EXPECT_FALSE(isWellFormedXml(dir / "bad.xml")) << c.what;
    EXPECT_FALSE(parseXml(c.text)) << c.what;
  }
  // The file still holds the text of the last case, so the deep one has to stay at the end of the
  // table; the cases before it are malformed under either limit.
  EXPECT_TRUE(isWellFormedXml(dir / "bad.xml", XmlLimits::huge)) << "the deep file within the huge limits";
  EXPECT_TRUE(readXml(dir / "bad.xml", XmlLimits::huge));
  EXPECT_FALSE(readXml(dir / "missing.xml"));
  EXPECT_FALSE(isWellFormedXml(dir / "missing.xml"));
}

}  // namespace
}  // namespace qorbb::test
