// Paths are UTF-8 text on every platform: a job file in a folder with
// non-ASCII letters, naming files with non-ASCII names, runs as any other,
// and its baseline files get names of the same letters.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include "support/test_support.h"

namespace qorbb::test {
namespace {

fs::path utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

void edit(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = readFile(file);
  std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  writeFile(file, text.replace(at, from.size(), to));
}

TEST(Paths, NonAsciiFoldersAndFileNamesRunAndNameTheirBaselines) {
  TempDir dir;
  const fs::path folder = dir.path() / utf8Path("B\xC3\xBCrogeb\xC3\xA4ude \xE2\x82\xAC");  // "Bürogebäude €"
  copyFolder(examplePath("office"), folder);
  // "zönen.xml", "lager_ß.xml" and "jöb.xml"
  fs::rename(folder / "zones.xml", folder / utf8Path("z\xC3\xB6nen.xml"));
  fs::rename(folder / "storage.xml", folder / utf8Path("lager_\xC3\x9F.xml"));
  fs::rename(folder / "job.xml", folder / utf8Path("j\xC3\xB6" "b.xml"));
  const fs::path job = folder / utf8Path("j\xC3\xB6" "b.xml");
  edit(job, "zutfile=\"zones.xml\"", "zutfile=\"z\xC3\xB6nen.xml\"");
  edit(folder / utf8Path("z\xC3\xB6nen.xml"), "input=\"storage.xml\"", "input=\"lager_\xC3\x9F.xml\"");

  ScopedCwd cwd(folder);
  // The job by its absolute path, the files it names relative to the folder.
  ASSERT_EQ(QORBB_run(utf8(job).c_str()), QORBB_OK);
  for (const char* suffix : {"_baseline_000", "_baseline_090", "_baseline_180", "_baseline_270"}) {
    EXPECT_TRUE(fs::exists(folder / utf8Path(std::string("z\xC3\xB6nen") + suffix + ".xml"))) << suffix;
    EXPECT_TRUE(fs::exists(folder / utf8Path(std::string("lager_\xC3\x9F") + suffix + ".xml"))) << suffix;
  }
  EXPECT_TRUE(readLog(folder / "baseline_log.xml").empty());
}

}  // namespace
}  // namespace qorbb::test
