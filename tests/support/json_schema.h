// Checking a JSON file against one of the schemas in docs/, with Debian's
// python3-jsonschema (the system's python3, which has it).
#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace qorbb::test {

// Adds a failure naming every violation unless the file (with lines: each of
// its lines) is valid against docs/<schema>.
inline void expectMatchesSchema(const std::string& schema, const fs::path& file, bool lines = false) {
#ifdef _WIN32
  (void)lines;
  GTEST_SKIP() << "the check of " << file.filename().string() << " against " << schema
               << " runs in the Linux suite: the schema validator is Debian's python3-jsonschema";
#else
  TempDir capture;
  std::string command = std::string("'") + QORBB_PYTHON + "' '" + QORBB_JSON_VALIDATOR + "' '" + QORBB_DOCS_DIR +
                        "/" + schema + "' '" + file.string() + "'" + (lines ? " --lines" : "") + " 2>'" +
                        (capture / "err").string() + "'";
  int raw = std::system(command.c_str());
  int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  EXPECT_EQ(status, 0) << file.string() << " against " << schema << ":\n" << readFile(capture / "err");
#endif
}

}  // namespace qorbb::test
