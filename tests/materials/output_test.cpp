// Writing the baseline material files: what nothing refers to is removed,
// and every document is saved once under its name with the single suffix.
#include <gtest/gtest.h>

#include "materials/materials.h"
#include "run/events.h"
#include "support/test_run.h"
#include "support/test_support.h"

namespace qorbb::test {
namespace {

class MaterialOutput : public ::testing::Test {
 protected:
  TestRun run;

  void SetUp() override {
    run.job.singleSuffix = "_b";
  }
  MUTData& read(const std::string& file, const std::string& xml) {
    writeFile(dir / file, xml);
    int index = -1;
    EXPECT_EQ(run.readMaterialFile((dir / file).string(), index), Status::ok);
    return run.model.materialFiles.at(index);
  }
  TempDir dir;
};

// Element name and "name" of every child of "mutdata"/<list>.
std::vector<std::string> listed(const CXmlDoc& doc, const char* list) {
  std::vector<std::string> all;
  for (Element e = firstChildElement(findChild(doc.rootElement("mutdata"), list)); e; e = nextSiblingElement(e)) {
    all.push_back(elementName(e) + ":" + getAttribute(e, "name"));
  }
  return all;
}

TEST_F(MaterialOutput, PruneKeepsWhatTheWrittenFilesUseAndWhatHasNoName) {
  MUTData& mut = read("m.xml", R"(<mutdata><version value="5"/><materials>
    <material name="brick"/><material name="foam"/><material name="brick" source="template"/>
    <material/><material name="glue"/>
  </materials><building_parts>
    <wall name="kept"><layers><layer material="brick"/><layer material=""/></layers></wall>
    <wall name="dropped"><layers><layer material="foam"/></layers></wall>
    <wall><layers><layer material="glue"/></layers></wall>
    <window name="glass"/>
    <door name="old"/>
  </building_parts><notes keep="yes"/></mutdata>)");
  mut.usedPartNames = {"kept", "glass", "not_in_file"};
  pruneMaterialFiles(run.model.materialFiles);
  EXPECT_EQ(listed(mut, "building_parts"), (std::vector<std::string>{"wall:kept", "wall:", "window:glass"}));
  // Both materials named brick stay; glue is used by the nameless wall.
  EXPECT_EQ(listed(mut, "materials"),
            (std::vector<std::string>{"material:brick", "material:brick", "material:", "material:glue"}));
  EXPECT_TRUE(findChild(mut.rootElement("mutdata"), "notes"));
}

TEST_F(MaterialOutput, EveryFileIsSavedOnceEvenWhenOneFails) {
  const std::string doc = R"(<mutdata><version value="5"/><materials/><building_parts/></mutdata>)";
  read("a.xml", doc);
  read("plain", doc);
  read("c.xml", doc);
  // The target of the second file is taken by a folder.
  fs::create_directory(dir / "plain_b");
  EXPECT_EQ(run.saveMaterialFiles(), Status::failed);
  EXPECT_TRUE(fs::is_regular_file(dir / "a_b.xml"));
  EXPECT_TRUE(fs::is_regular_file(dir / "c_b.xml"));
  EXPECT_EQ(run.log(), (std::vector<LogEvent>{{1016, {(dir / "plain_b").string()}}}));

  fs::remove(dir / "plain_b");
  run.events.clear();
  EXPECT_EQ(run.saveMaterialFiles(), Status::ok);
  EXPECT_TRUE(fs::is_regular_file(dir / "plain_b"));
  EXPECT_TRUE(run.log().empty());
  // Written back with the two-space indentation of every model file.
  EXPECT_EQ(readFile(dir / "a_b.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mutdata>\n  <version value=\"5\"/>\n  <materials/>\n"
            "  <building_parts/>\n</mutdata>\n");
}

}  // namespace
}  // namespace qorbb::test
