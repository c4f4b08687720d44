// A long life in one process: a thousand runs, the example alternating with
// jobs that fail while reading and while writing, keep their memory flat and
// write the same log every time.
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <chrono>
#include <fstream>
#include <iostream>

#include "support/test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define QORBB_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORBB_TEST_UNDER_ASAN 1
#endif
#endif

namespace qorbb::test {
namespace {

constexpr int runCount = 1000;
#ifdef QORBB_TEST_UNDER_ASAN
// The sanitizer's allocator holds freed memory back (its quarantine), so
// resident memory says nothing there; LeakSanitizer checks the process at
// exit instead.
constexpr bool measureMemory = false;
#else
constexpr bool measureMemory = true;
#endif

std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no '" + from + "' in the example file");
  return text.replace(at, from.size(), to);
}

struct Job {
  const char* file;
  const char* log;
  int status;
  std::string firstLog;
};

TEST(Endurance, ThousandRunsKeepMemoryFlatAndLogsIdentical) {
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  const std::string job = readFile(dir / "job.xml");
  // Fails while reading: the storage hall names a construction its material
  // file lacks.
  writeFile(dir / "storage_bad.xml", replaceFirst(readFile(dir / "storage.xml"), "name=\"roof_storage\"", "name=\"roof_missing\""));
  writeFile(dir / "zones_bad.xml", replaceFirst(readFile(dir / "zones.xml"), "input=\"storage.xml\"", "input=\"storage_bad.xml\""));
  writeFile(dir / "job_reading.xml",
            replaceFirst(replaceFirst(job, "zutfile=\"zones.xml\"", "zutfile=\"zones_bad.xml\""), "log=\"baseline_log.xml\"", "log=\"reading_log.xml\""));
  // Fails while writing: a folder stands where one variant is to be saved.
  fs::create_directory(dir / "office_upper_blocked.xml");
  writeFile(dir / "job_writing.xml",
            replaceFirst(replaceFirst(job, "ext270=\"_baseline_270\"", "ext270=\"_blocked\""), "log=\"baseline_log.xml\"", "log=\"writing_log.xml\""));
  // Fails at once: no zone file.
  writeFile(dir / "job_missing.xml",
            replaceFirst(replaceFirst(job, "zutfile=\"zones.xml\"", "zutfile=\"absent.xml\""), "log=\"baseline_log.xml\"", "log=\"missing_log.xml\""));

  Job example{"job.xml", "baseline_log.xml", QORBB_OK, {}};
  Job failing[] = {{"job_reading.xml", "reading_log.xml", QORBB_FAILED, {}},
                   {"job_writing.xml", "writing_log.xml", QORBB_FAILED, {}},
                   {"job_missing.xml", "missing_log.xml", QORBB_FAILED, {}}};

  ScopedCwd cwd(dir.path());
  long residentAt100 = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int run = 1; run <= runCount; ++run) {
    Job& next = run % 2 ? example : failing[(run / 2) % 3];
    ASSERT_EQ(QORBB_run(next.file), next.status) << "run " << run << ", " << next.file;
    std::string log = readFile(next.log);
    if (next.firstLog.empty()) {
      ASSERT_FALSE(log.empty()) << next.log;
      next.firstLog = log;
    } else {
      ASSERT_EQ(log, next.firstLog) << "run " << run << ", " << next.file;
    }
    if (run == 100) residentAt100 = residentKb();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long residentAtEnd = residentKb();
  std::cout << runCount << " runs in " << seconds << " s; resident memory after run 100: " << residentAt100
            << " KiB, after run " << runCount << ": " << residentAtEnd << " KiB\n";
  RecordProperty("seconds", std::to_string(seconds));
  RecordProperty("residentKbAt100", std::to_string(residentAt100));
  RecordProperty("residentKbAtEnd", std::to_string(residentAtEnd));

  // A document or an event list kept per run would add tens of kilobytes a
  // run, megabytes over 900 runs.
  if (measureMemory) EXPECT_LE(residentAtEnd - residentAt100, 256) << "KiB grown between run 100 and run " << runCount;
}

}  // namespace
}  // namespace qorbb::test
