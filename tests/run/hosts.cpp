// qorbb inside real hosts: a host that parses XML with libxml2 itself, and a
// host that calls QORBB_run from several threads at once. Linked against the
// shared library, as a host is; also built with ThreadSanitizer.
#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <qorbb/qorbb.h>
#include <fcntl.h>
#include <unistd.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include <atomic>
#include <chrono>
#include <functional>
#include <regex>
#include <thread>

#include "support/test_support.h"

namespace qorbb::test {
namespace {

void edit(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = readFile(file);
  std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no '" + from + "' in " + file.string());
  writeFile(file, text.replace(at, from.size(), to));
}

// The host's own document: blank text between elements, which libxml2's
// defaults keep, and a comment.
const char* hostDocument =
    "<?xml version=\"1.0\"?>\n<project>\n  <!-- own -->\n  <item a=\"1\">\n    <sub/>\n  </item>\n</project>\n";

// The tree as the host's libxml2 builds it with its defaults, saved again.
std::string hostTree(const fs::path& file) {
  xmlDocPtr doc = xmlParseFile(utf8(file).c_str());
  if (!doc) return "(no document)";
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpFormatMemory(doc, &text, &size, 1);
  std::string tree(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
  xmlFree(text);
  xmlFreeDoc(doc);
  return tree;
}

int hostMessages = 0;
void hostGenericHandler(void*, const char*, ...) { ++hostMessages; }
void hostStructuredHandler(void*, xmlErrorPtr) { ++hostMessages; }
// A host's guard against external entities: its loader refuses every load.
int hostLoads = 0;
xmlParserInputPtr hostLoader(const char*, const char*, xmlParserCtxtPtr) {
  ++hostLoads;
  return nullptr;
}

// Standard error of the process goes to a file for the life of the object.
class CapturedStderr {
 public:
  explicit CapturedStderr(const fs::path& file) : saved_(::dup(2)) {
    std::fflush(stderr);
    int fd = ::open(file.string().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~CapturedStderr() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST(HostLibxml2, SameTreesSameHandlersNoMessages) {
  TempDir dir;
  writeFile(dir / "own.xml", hostDocument);
  // Loading the library (this program links it) changed nothing yet.
  const std::string ownTree = hostTree(dir / "own.xml");
  EXPECT_NE(ownTree.find("<!-- own -->\n  <item a=\"1\">\n    <sub/>\n  </item>"), std::string::npos) << ownTree;

  // The reference: the example office run by a host with libxml2's defaults.
  fs::path reference = dir / "reference";
  copyFolder(examplePath("office"), reference);
  {
    ScopedCwd cwd(reference);
    ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  }

  // A host with handlers, output settings and an external entity loader of
  // its own.
  xmlSetGenericErrorFunc(&hostMessages, hostGenericHandler);
  xmlSetStructuredErrorFunc(&hostMessages, hostStructuredHandler);
  const xmlExternalEntityLoader defaultLoader = xmlGetExternalEntityLoader();
  xmlSetExternalEntityLoader(hostLoader);
  const int hostIndentOutput = xmlIndentTreeOutput;
  const char* const hostIndent = "\t";
  xmlTreeIndentString = hostIndent;
  xmlSaveNoEmptyTags = 1;
  const int keptBlanks = xmlKeepBlanksDefault(1);
  xmlKeepBlanksDefault(keptBlanks);

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    int status;
  };
  const Case cases[] = {
      {"a whole run", [](const fs::path&) {}, QORBB_OK},
      {"a missing settings file", [](const fs::path& d) { fs::remove(d / "settings.xml"); }, QORBB_FAILED},
      {"a malformed zone file", [](const fs::path& d) { writeFile(d / "zones.xml", "<zutdata><thermal"); },
       QORBB_FAILED},
      {"a geometry file with an undeclared entity", [](const fs::path& d) { edit(d / "storage.xml", "<vutdata", "&nothing;<vutdata"); },
       QORBB_FAILED},
      {"a log in a folder that does not exist", [](const fs::path& d) { edit(d / "job.xml", "log=\"", "log=\"absent/"); },
       QORBB_NO_LOG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path run = dir / "run";
    fs::remove_all(run);
    copyFolder(examplePath("office"), run);
    c.prepare(run);
    hostMessages = 0;
    hostLoads = 0;
    {
      CapturedStderr captured(dir / "stderr.txt");
      ScopedCwd cwd(run);
      EXPECT_EQ(QORBB_run("job.xml"), c.status);
    }
    EXPECT_EQ(readFile(dir / "stderr.txt"), "");
    EXPECT_EQ(hostMessages, 0);
    EXPECT_EQ(hostLoads, 0);
    EXPECT_EQ(xmlGetExternalEntityLoader(), hostLoader);
    EXPECT_EQ(xmlGenericError, hostGenericHandler);
    EXPECT_EQ(xmlGenericErrorContext, &hostMessages);
    EXPECT_EQ(xmlStructuredError, hostStructuredHandler);
    EXPECT_EQ(xmlStructuredErrorContext, &hostMessages);
    EXPECT_EQ(xmlIndentTreeOutput, hostIndentOutput);
    EXPECT_EQ(xmlTreeIndentString, hostIndent);
    EXPECT_EQ(xmlSaveNoEmptyTags, 1);
    if (c.status == QORBB_OK) EXPECT_EQ(snapshotFolder(run), snapshotFolder(reference));
  }
  xmlSetExternalEntityLoader(defaultLoader);
  xmlSaveNoEmptyTags = 0;
  xmlTreeIndentString = "  ";
  EXPECT_EQ(hostTree(dir / "own.xml"), ownTree);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

// A host that switched on libxml2's defaults for entity substitution, for
// loading external document types or for validation: the run still reads no
// file that an input names, through any of its readers, and the host finds
// its defaults as it left them.
TEST(HostLibxml2, HostDefaultsLoadNoExternalEntity) {
  struct Setting {
    const char* name;
    int* value;
    int on;
  };
  const Setting settings[] = {
      {"entity substitution", &xmlSubstituteEntitiesDefaultValue, 1},
      {"external document types", &xmlLoadExtDtdDefaultValue, XML_DETECT_IDS | XML_COMPLETE_ATTRS},
      {"validation", &xmlDoValidityCheckingDefaultValue, 1},
  };
  struct Input {
    const char* file;
    const char* root;
    const char* content;  // an element whose content takes the references
  };
  const Input inputs[] = {
      {"office_ground.xml", "vutdata", "<building_parts>"},
      {"settings.xml", "qorbbsettings", "<part_templates>"},
      {"zones.xml", "zutdata", "<thermal_blocks>"},
      {"materials_office.xml", "mutdata", "<materials>"},
  };
  TempDir dir;
  writeFile(dir / "secret.txt", "qorbb-secret-from-file");
  writeFile(dir / "secret.dtd", "<!ENTITY leaked \"qorbb-secret-from-dtd\">");
  const std::string secretUrl = "file://" + utf8(dir / "secret.txt");
  const std::string dtdUrl = "file://" + utf8(dir / "secret.dtd");
  for (const Setting& setting : settings) {
    for (const Input& input : inputs) {
      SCOPED_TRACE(std::string(setting.name) + ", " + input.file);
      fs::path run = dir / "run";
      fs::remove_all(run);
      copyFolder(examplePath("office"), run);
      // An external document type, an external parameter entity that
      // declares an entity and an external entity, used in element content.
      edit(run / input.file, "?>",
           std::string("?>\n<!DOCTYPE ") + input.root + " SYSTEM \"" + dtdUrl + "\" [<!ENTITY secret SYSTEM \"" + secretUrl +
               "\"><!ENTITY % remote SYSTEM \"" + dtdUrl + "\">%remote;]>");
      edit(run / input.file, input.content, std::string(input.content) + "&secret;&leaked;");
      const std::map<std::string, std::string> before = snapshotFolder(run);
      const int saved = *setting.value;
      *setting.value = setting.on;
      int status;
      {
        ScopedCwd cwd(run);
        status = QORBB_run("job.xml");
      }
      EXPECT_EQ(*setting.value, setting.on) << "the host's default was changed";
      *setting.value = saved;
      EXPECT_EQ(status, QORBB_OK);
      for (const auto& [name, content] : snapshotFolder(run)) {
        if (before.contains(name)) continue;
        EXPECT_EQ(content.find("qorbb-secret"), std::string::npos) << name << " holds a secret";
      }
    }
  }
}

// Every path in the model's files made absolute, so that runs of models in
// different folders can share one working folder.
void makePathsAbsolute(const fs::path& dir) {
  static const std::regex pathAttribute(R"re(\b(zutfile|settings|log|input|output|parts)="([^"/][^"]*)")re");
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string text = readFile(entry.path());
    writeFile(entry.path(), std::regex_replace(text, pathAttribute, "$1=\"" + dir.string() + "/$2\""));
  }
}

TEST(HostThreads, ConcurrentRunsEqualRunsAlone) {
  TempDir dir;
  struct Model {
    const char* name;
    std::function<void(const fs::path&)> prepare;
  };
  const Model models[] = {
      {"rotated", [](const fs::path&) {}},
      {"single", [](const fs::path& d) { edit(d / "job.xml", "rotate_building value=\"true\"", "rotate_building value=\"false\""); }},
      {"zone2", [](const fs::path& d) { edit(d / "job.xml", "zone5", "zone2"); }},
      {"zone7 failing", [](const fs::path& d) {
         edit(d / "job.xml", "zone5", "zone7");
         edit(d / "storage.xml", "parts=\"", "parts=\"absent_");
       }},
  };
  constexpr int modelCount = std::size(models);
  std::vector<fs::path> folders;
  std::vector<int> aloneStatus;
  std::vector<std::map<std::string, std::string>> alone;
  for (const Model& model : models) {
    fs::path folder = dir / model.name;
    copyFolder(examplePath("office"), folder);
    model.prepare(folder);
    makePathsAbsolute(folder);
    folders.push_back(folder);
    aloneStatus.push_back(QORBB_run(utf8(folder / "job.xml").c_str()));
    alone.push_back(snapshotFolder(folder));
  }
  EXPECT_EQ(aloneStatus, (std::vector<int>{QORBB_OK, QORBB_OK, QORBB_OK, QORBB_FAILED}));

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const fs::path& folder : folders) fs::remove(folder / "baseline_log.xml");
    std::vector<int> status(modelCount, -1);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < modelCount; ++i) {
      threads.emplace_back([&, i] {
        // All threads call at once.
        ++ready;
        while (ready < modelCount) std::this_thread::yield();
        status[i] = QORBB_run(utf8(folders[i] / "job.xml").c_str());
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(status, aloneStatus);
    for (int i = 0; i < modelCount; ++i) EXPECT_EQ(snapshotFolder(folders[i]), alone[i]) << models[i].name;
  }
}

#ifndef _WIN32
// A host that forks while another of its threads is inside QORBB_run (as
// Python's multiprocessing does beside a worker thread): the child's own
// call runs, every time.
TEST(HostThreads, AForkedChildRunsWhileAnotherThreadIsInsideARun) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer's allocator holds a lock of its own that a fork inherits from the "
                  "other thread; the normal and the ThreadSanitizer builds run this test";
#endif
  TempDir dir;
  const fs::path busy = dir / "busy", child = dir / "child";
  for (const fs::path& folder : {busy, child}) {
    copyFolder(examplePath("office"), folder);
    makePathsAbsolute(folder);
  }
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    while (!stop) QORBB_run(utf8(busy / "job.xml").c_str());
  });
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(QORBB_run(utf8(child / "job.xml").c_str()));
    int status = -1;
    // A child that has not ended after 30 s waits for a lock it will never get.
    for (int tenths = 0; tenths < 300 && ::waitpid(pid, &status, WNOHANG) == 0; ++tenths) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (status == -1) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == QORBB_OK) << "the child did not run (status " << status << ")";
  }
  stop = true;
  worker.join();
}
#endif

}  // namespace
}  // namespace qorbb::test
