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
namespace fs = std::filesystem;

// Names are sorted because a directory iterator gives entries in no fixed order, and the tests
// compare the whole list. Only the top level is listed, subfolders included, so a stray temporary
// file beside out.xml shows up as an extra name.
std::vector<std::string> folderNames(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// How a case leaves its ReplacementFile: commit and finishThenCommit differ in whether finish
// comes first, dropped and finishedOnly destroy the object without a commit, and failedWrite calls
// fail between two writes and then still tries to commit.
enum class Ending { commit, finishThenCommit, dropped, finishedOnly, failedWrite };

// Each case writes "new " and "text" in two calls, ends in its own way, and then checks the folder
// once the object is gone.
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
      {"finished, then committed", true, Ending::finishThenCommit, true},
      {"finished on the disk, dropped before commit", true, Ending::finishedOnly, false},
      {"a failed write", true, Ending::failedWrite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string target = (dir / "out.xml").string();
    if (c.earlier) writeFile(target, "earlier");
    // Stays false for the endings that never call commit, so one comparison with the case's
    // expected value serves them all.
    bool committed = false;
    {
      // The object lives in an inner block so that its destructor has run before the folder is
      // listed; a temporary file it should have removed would otherwise still be there.
      ReplacementFile file(target);
      ASSERT_TRUE(file.good());
      EXPECT_TRUE(file.write("new ", 4));
      // Failing after the first four bytes makes this a half-written file, not an empty one.
      if (c.ending == Ending::failedWrite) file.fail();
      // After fail the result of a write is left open; what counts in that case is that commit
      // refuses.
      EXPECT_TRUE(file.write("text", 4) || c.ending == Ending::failedWrite);
      // Nothing shows at the target before the commit.
      EXPECT_EQ(std::filesystem::exists(target), c.earlier);
      if (c.ending == Ending::finishThenCommit || c.ending == Ending::finishedOnly) {
        // Finishing ends the writing but publishes nothing: a further write is refused, and the
        // target still exists only if it did before.
        EXPECT_TRUE(file.finish());
        EXPECT_FALSE(file.write("more", 4)) << "a write after finish";
        EXPECT_EQ(std::filesystem::exists(target), c.earlier);
      }
      // The failedWrite case gets here too, and its commit has to return false.
      if (c.ending != Ending::dropped && c.ending != Ending::finishedOnly) committed = file.commit();
    }
    EXPECT_EQ(committed, c.committed);
    std::vector<std::string> expectedNames;
    // The name is expected if either the new or the earlier file should be there. The lists must
    // match exactly, so any leftover name fails the case.
    if (c.committed || c.earlier) expectedNames.push_back("out.xml");
    EXPECT_EQ(folderNames(dir), expectedNames);
    if (c.committed) EXPECT_EQ(readFile(target), "new text");
    else if (c.earlier) EXPECT_EQ(readFile(target), "earlier");
  }
}

// The mode is read while the object still exists, so it must already be right when commit returns.
TEST(ReplacementFile, KeepsTheEarlierFilesPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have no owner, group and other permission bits to keep";
#endif
  TempDir dir;
  std::string target = (dir / "out.xml").string();
  writeFile(target, "earlier");
  // 0640 is neither the common 0644 of a new file nor the 0600 of a private temporary file, so a
  // mode that was not carried over would show.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ReplacementFile file(target);
  ASSERT_TRUE(file.write("new", 3));
  ASSERT_TRUE(file.commit());
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds and keeps the permission, set-id and
  // sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The targets are a file in a folder that does not exist, a path ending in a slash, and an empty
// path. Write and commit must still be callable on such an object and return false.
TEST(ReplacementFile, NoFileInAMissingFolderOrForAFolderPath) {
  TempDir dir;
  for (std::string target : {(dir / "absent" / "out.xml").string(), dir.path().string() + "/", std::string()}) {
    SCOPED_TRACE(target);
    ReplacementFile file(target);
    EXPECT_FALSE(file.good());
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(file.commit());
  }
  // Also shows that the missing folder "absent" was not created on the way.
  EXPECT_TRUE(folderNames(dir).empty());
}

#ifdef _WIN32
// The test keeps its name on this platform and is reported as skipped instead of vanishing from
// the results.
TEST(ReplacementFile, ThroughSymbolicLinksTheLinkedFileIsReplaced) {
  GTEST_SKIP() << "saves on Windows replace the path itself; MinGW's standard library makes no symbolic links";
}
TEST(ReplacementFile, AFailedSaveThroughALinkChangesNothing) {
  GTEST_SKIP() << "made with fork and a file-size limit, which Windows lacks";
}
#else
// Every .part file under the folder, in any depth.
std::vector<std::string> partFiles(const fs::path& dir) {
  std::vector<std::string> names;
  // Recursive iteration does not follow links to folders by default, so a linked folder's files
  // are met once, under their real path.
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().extension() == ".part") names.push_back(entry.path().string());
  }
  return names;
}

// A host's output folder out/ whose file model.xml is a symbolic link, and
// other folders the links lead to.
struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> folders;  // folder links: path, link text
  std::vector<std::pair<std::string, std::string>> links;    // file links: path, link text; "@" is the scratch folder
  const char* linked;   // the file at the end of the links, relative to the scratch folder; null: none
  bool earlier;         // the linked file exists before
};

TEST(ReplacementFile, ThroughSymbolicLinksTheLinkedFileIsReplaced) {
  const LinkCase cases[] = {
      {"a link to a file beside it", {}, {{"out/model.xml", "real.xml"}}, "out/real.xml", true},
      {"a relative link into another folder", {}, {{"out/model.xml", "../share/real.xml"}}, "share/real.xml", true},
      {"a dangling link", {}, {{"out/model.xml", "../share/new.xml"}}, "share/new.xml", false},
      {"a chain of two links, the second absolute",
       {},
       {{"out/model.xml", "../share/mid.xml"}, {"share/mid.xml", "@/deep/inner/real.xml"}},
       "deep/inner/real.xml",
       true},
      // out/inner/.. is deep/, not out/: the link's text is read the way the
      // kernel reads it, not tidied to out/real.xml.
      {"a '..' after a linked folder",
       {{"out/inner", "../deep/inner"}},
       {{"out/model.xml", "inner/../real.xml"}},
       "deep/real.xml",
       true},
      {"a loop of links", {}, {{"out/model.xml", "other.xml"}, {"out/other.xml", "model.xml"}}, nullptr, false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const char* folder : {"out", "share", "deep/inner"}) fs::create_directories(dir / folder);
    auto text = [&](std::string linkText) {
      return linkText.starts_with("@") ? dir.path().string() + linkText.substr(1) : linkText;
    };
    for (const auto& [path, linkText] : c.folders) fs::create_directory_symlink(text(linkText), dir / path);
    for (const auto& [path, linkText] : c.links) fs::create_symlink(text(linkText), dir / path);
    if (c.earlier) {
      writeFile(dir / c.linked, "earlier");
      // The linked file lends the new one its permissions.
      ASSERT_EQ(::chmod((dir / c.linked).c_str(), 0640), 0);
    }

    std::string target = (dir / "out/model.xml").string();
    bool committed = false;
    {
      ReplacementFile file(target);
      // A write that failed shows in the commit.
      (void)file.write("new text", 8);
      committed = file.commit();
    }
    EXPECT_EQ(committed, c.linked != nullptr);
    // Every link is still the link it was.
    for (const auto& [path, linkText] : c.folders) EXPECT_EQ(fs::read_symlink(dir / path).string(), text(linkText));
    for (const auto& [path, linkText] : c.links) {
      if (!fs::is_symlink(fs::symlink_status(dir / path))) {
        ADD_FAILURE() << path << " is no link any more";
        continue;
      }
      EXPECT_EQ(fs::read_symlink(dir / path).string(), text(linkText));
    }
    if (c.linked) {
      EXPECT_EQ(readFile(dir / c.linked), "new text");
      EXPECT_EQ(readFile(target), "new text");
      struct stat info;
      ASSERT_EQ(::stat((dir / c.linked).c_str(), &info), 0);
      if (c.earlier) EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(partFiles(dir.path()), std::vector<std::string>());
  }
}

TEST(ReplacementFile, AFailedSaveThroughALinkChangesNothing) {
  TempDir dir;
  for (const char* folder : {"out", "share"}) fs::create_directories(dir / folder);
  fs::create_symlink("../share/real.xml", dir / "out/model.xml");
  writeFile(dir / "share/real.xml", "earlier");
  std::string target = (dir / "out/model.xml").string();
  // Under a file-size limit of four bytes the write fails and the commit
  // must refuse.
  test::Ran ran = test::underFileSizeLimit(4, [&](std::string&) {
    // The exit status tells the outcomes apart: 2 if no file could be opened, 1 if write or commit
    // claimed success, 0 if both refused.
    ReplacementFile file(target);
    if (!file.good()) return 2;
    bool written = file.write("new text", 8);
    // Called even though the write failed, because a caller that ignores the write's result must
    // still be stopped here.
    bool committed = file.commit();
    return written || committed ? 1 : 0;
  });
  ASSERT_EQ(ran.status, 0) << "1: the save went through; 2: no temporary file; 77: no limit";
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
  EXPECT_EQ(fs::read_symlink(target).string(), "../share/real.xml");
  EXPECT_EQ(readFile(dir / "share/real.xml"), "earlier");
  // This list covers only the top level; the search below it looks inside out and share.
  EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"out", "share"}));
  EXPECT_EQ(partFiles(dir.path()), std::vector<std::string>());
}
#endif

}  // namespace
}  // namespace qorbb
