// A report whose saves fail: each file it writes is afterwards its earlier
// complete file or the new one, never a part of one; no temporary file is
// left, and the command names the file it could not write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "example_run.h"
#include "report_command.h"

namespace qorbb::test {
namespace {

using Files = std::map<std::string, std::string>;

const char* const kPage = "report.html";
const char* const kData = "report.json";

// The folder holds exactly these files, all of one time, as a backup restores
// them: the baseline is not older than the inputs of its run.
void restore(const fs::path& dir, const Files& files) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!files.contains(entry.path().filename().string()) || !entry.is_regular_file()) fs::remove_all(entry.path());
  }
  const fs::file_time_type now = fs::file_time_type::clock::now();
  for (const auto& [name, text] : files) {
    writeFile(dir / name, text);
    fs::last_write_time(dir / name, now);
  }
}

TEST(ReportSaveFails, TheEarlierReportStaysWhole) {
  TempDir dir;
  runExample(dir);
  report::ReportOptions options;
  options.job = "job.xml";
  options.folder = utf8(dir.path());
  options.json = kData;
  auto reportNow = [&](std::string& error) {
    std::ostringstream out, err;
    int status = report::runReportCommand(options, out, err);
    error = err.str();
    return status;
  };
  std::string error;
  ASSERT_EQ(reportNow(error), 0) << error;
  // The new report, and an earlier one told apart from it.
  const Files fresh = snapshotFolder(dir.path());
  Files earlier = fresh;
  earlier[kPage] += "<!-- an earlier report -->\n";
  earlier[kData] += "\n";
  const std::size_t pageSize = fresh.at(kPage).size();
  const std::size_t largest = std::max(pageSize, fresh.at(kData).size());

  struct Case {
    const char* what;
    std::size_t limit;      // file-size limit in bytes; 0: none
    bool folderForData;     // a folder stands where the data goes
    const char* unwritten;  // the file the command cannot write; null: none
  };
  const Case cases[] = {
      {"the page past the limit at its first byte", 1, false, kPage},
      {"the page cut in its middle", pageSize / 2, false, kPage},
      {"the page one byte short", pageSize - 1, false, kPage},
      {"a folder where the data goes", 0, true, kData},
      {"every file within the limit", largest, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore(dir.path(), earlier);
    if (c.folderForData) {
      fs::remove(dir / kData);
      fs::create_directory(dir / kData);
    }
    int status = -1;
    if (c.limit == 0) {
      status = reportNow(error);
    } else {
#ifdef _WIN32
      std::printf("%s: skipped, made with fork and a file-size limit, which Windows lacks\n", c.what);
      continue;
#else
      Ran ran = underFileSizeLimit(c.limit, reportNow);
      ASSERT_NE(ran.status, noFileSizeLimit) << "no file-size limit could be set";
      status = ran.status;
      error = ran.out;
#endif
    }
    const bool pageNew = c.unwritten != kPage;
    const bool dataNew = c.unwritten == nullptr;
    EXPECT_EQ(status, dataNew ? 0 : 1);
    if (c.unwritten) EXPECT_NE(error.find("cannot write " + utf8(dir / c.unwritten)), std::string::npos) << error;
    else EXPECT_EQ(error, "");

    Files expected = earlier;
    if (pageNew) expected[kPage] = fresh.at(kPage);
    if (dataNew) expected[kData] = fresh.at(kData);
    if (c.folderForData) expected.erase(kData);
    // Byte for byte, and no other file: no temporary file is left.
    const Files after = snapshotFolder(dir.path());
    EXPECT_TRUE(after == expected);
    for (const auto& [name, text] : after) {
      if (!expected.contains(name)) ADD_FAILURE() << "a file left behind: " << name;
      else if (text != expected.at(name)) ADD_FAILURE() << name << " is not the file expected";
    }
    EXPECT_EQ(fs::is_directory(dir / kData), c.folderForData);
  }
}

}  // namespace
}  // namespace qorbb::test
