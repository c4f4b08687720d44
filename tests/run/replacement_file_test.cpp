// Files written in place of others: the target changes only on a complete
// commit, and no temporary file outlives a replacement.
#include "run/replacement_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/test_support.h"

namespace qorbb {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

std::vector<std::string> folderNames(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

enum class Ending { commit, dropped, failedWrite };

TEST(ReplacementFile, TargetChangesOnlyOnACompleteCommit) {
  struct Case {
    const char* name;
    bool earlier;  // the target exists before
    Ending ending;
    bool committed;
  };
  const Case cases[] = {
      {"new file", false, Ending::commit, true},
      {"over an earlier file", true, Ending::commit, true},
      {"dropped before commit, no earlier file", false, Ending::dropped, false},
      {"dropped before commit", true, Ending::dropped, false},
      {"a failed write", true, Ending::failedWrite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string target = (dir / "out.xml").string();
    if (c.earlier) writeFile(target, "earlier");
    bool committed = false;
    {
      ReplacementFile file(target);
      ASSERT_TRUE(file.good());
      EXPECT_TRUE(file.write("new ", 4));
      if (c.ending == Ending::failedWrite) file.fail();
      EXPECT_TRUE(file.write("text", 4) || c.ending == Ending::failedWrite);
      // Nothing shows at the target before the commit.
      EXPECT_EQ(std::filesystem::exists(target), c.earlier);
      if (c.ending != Ending::dropped) committed = file.commit();
    }
    EXPECT_EQ(committed, c.committed);
    std::vector<std::string> expectedNames;
    if (c.committed || c.earlier) expectedNames.push_back("out.xml");
    EXPECT_EQ(folderNames(dir), expectedNames);
    if (c.committed) EXPECT_EQ(readFile(target), "new text");
    else if (c.earlier) EXPECT_EQ(readFile(target), "earlier");
  }
}

TEST(ReplacementFile, KeepsTheEarlierFilesPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have no owner, group and other permission bits to keep";
#endif
  TempDir dir;
  std::string target = (dir / "out.xml").string();
  writeFile(target, "earlier");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ReplacementFile file(target);
  ASSERT_TRUE(file.write("new", 3));
  ASSERT_TRUE(file.commit());
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ReplacementFile, NoFileInAMissingFolderOrForAFolderPath) {
  TempDir dir;
  for (std::string target : {(dir / "absent" / "out.xml").string(), dir.path().string() + "/", std::string()}) {
    SCOPED_TRACE(target);
    ReplacementFile file(target);
    EXPECT_FALSE(file.good());
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(file.commit());
  }
  EXPECT_TRUE(folderNames(dir).empty());
}

}  // namespace
}  // namespace qorbb
