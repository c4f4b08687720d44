#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "xml/log_reader.h"

namespace qorbb::test {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "qorbb-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only folders behind; make them writable first.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

ScopedCwd::ScopedCwd(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }

ScopedCwd::~ScopedCwd() {
  std::error_code ec;
  fs::current_path(previous_, ec);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void copyFolder(const fs::path& source, const fs::path& target) {
  fs::create_directories(target);
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), target / entry.path().filename(),
                                               fs::copy_options::overwrite_existing);
  }
}

std::map<std::string, std::string> snapshotFolder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = readFile(entry.path());
  }
  return files;
}

fs::path fixturePath(const std::string& name) { return fs::path(QORBB_FIXTURES_DIR) / name; }
fs::path examplePath(const std::string& name) { return fs::path(QORBB_EXAMPLES_DIR) / name; }
fs::path dataPath(const std::string& name) { return fs::path(QORBB_DATA_DIR) / name; }

std::vector<LogEvent> readLog(const fs::path& path) {
  EventLogFile log = readEventLogFile(path.string());
  if (!log.read) {
    ADD_FAILURE() << log.problem;
    return {};
  }
  EXPECT_TRUE(log.hasVersion) << "log file " << path << " has no qorbb element";
  return log.events;
}

std::vector<int> logCodes(const fs::path& path) {
  std::vector<int> codes;
  for (const LogEvent& e : readLog(path)) codes.push_back(e.code);
  return codes;
}

}  // namespace qorbb::test

namespace qorbb {

std::ostream& operator<<(std::ostream& out, const LogEvent& event) {
  out << event.code;
  for (const std::string& arg : event.args) out << " \"" << arg << '"';
  return out;
}

}  // namespace qorbb
