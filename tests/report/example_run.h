// The example office copied to a scratch folder, optionally edited, and run
// through the library as a host runs it; the report then reads that folder.
#pragma once

#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace qorbb::test {

// Replaces the one occurrence of from in the named file of the folder.
struct Edit {
  std::string file, from, to;
};

inline void runExample(const TempDir& dir, const std::vector<Edit>& edits = {}, const std::string& job = "job.xml") {
  copyFolder(examplePath("office"), dir.path());
  for (const Edit& e : edits) {
    std::string text = readFile(dir / e.file);
    size_t at = text.find(e.from);
    ASSERT_NE(at, std::string::npos) << e.from << " not in " << e.file;
    ASSERT_EQ(text.find(e.from, at + 1), std::string::npos) << e.from << " twice in " << e.file;
    writeFile(dir / e.file, text.replace(at, e.from.size(), e.to));
  }
  ScopedCwd cwd(dir.path());
  ASSERT_EQ(QORBB_run(job.c_str()), QORBB_OK);
}

}  // namespace qorbb::test
