// One fuzz target per input format (QORBB_FUZZ_FORMAT): the fuzzed bytes
// become that file of the example office, the example's other files lie
// beside it unchanged, and the whole job runs, from the job file to the log.
//
// After every run that succeeds, every name of the written geometry and zone
// files must be a construction of the written material file it refers to,
// unless the proposed model already named nothing there: a run never turns a
// name that resolves into one that does not.
//
// Every input starts from a scratch folder that holds only the example, so no
// output of an earlier input is read by a later one. Inputs that would make
// the run read or write outside that folder (a path with a slash) or load a
// library (a core path) are passed over: the run must stay in its sandbox.
// After each run no written file may be larger than the entity budget
// allows, and no written file may hold a non-finite number ("nan", "inf")
// that the inputs did not already hold as the same text.
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <string>
#include <string_view>
#include <vector>

#include "name_check.h"
#include "run/entry.h"
#include "run/job.h"
#include "xml/document.h"
#include "xml/format_names.h"

namespace {

namespace fs = std::filesystem;
namespace jobFile = qorbb::names::job;

struct Format {
  std::string_view name;
  const char* file;                        // the file the fuzzed bytes replace
  std::vector<std::string_view> pathAttributes;  // attributes naming files to read or write
};

const Format& format() {
  static const std::vector<Format> formats = {
      {"job", "job.xml",
       {jobFile::zoneFile, jobFile::settings, jobFile::corePath, jobFile::log, jobFile::singleSuffix,
        jobFile::rotatedSuffixes[0], jobFile::rotatedSuffixes[1], jobFile::rotatedSuffixes[2],
        jobFile::rotatedSuffixes[3]}},
      {"settings", "settings.xml", {}},
      {"zone", "zones.xml", {qorbb::names::zone::input}},
      {"geometry", "office_ground.xml", {qorbb::names::geometry::parts}},
      {"material", "materials_office.xml", {}},
      {"result", "building_results_baseline_000.xml", {}},
  };
  for (const Format& f : formats) {
    if (f.name == QORBB_FUZZ_FORMAT) return f;
  }
  std::abort();
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeAll(const fs::path& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

void replaceOnce(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) std::abort();
  text.replace(at, from.size(), to);
}

struct Sandbox {
  fs::path dir;
  std::map<std::string, std::string> companions;  // file name to content
};

void removeSandbox();

Sandbox& sandbox() {
  static Sandbox box = [] {
    Sandbox made;
    char pattern[] = "/tmp/qorbb-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    made.dir = pattern;
    for (const auto& entry : fs::directory_iterator(QORBB_FUZZ_EXAMPLE_DIR)) {
      if (entry.path().extension() == ".xml") made.companions[entry.path().filename().string()] = readAll(entry.path());
    }
    if (format().name == "result") {
      // The core runs (and leaves the result files as they are); the four
      // variants' results are averaged, the fuzzed one first.
      std::string& job = made.companions["job.xml"];
      replaceOnce(job, R"(<call_qorcore value="false"/>)", R"(<call_qorcore value="true"/>)");
      replaceOnce(job, R"(settings="settings.xml")", std::string(R"(settings="settings.xml" corepath=")") + QORBB_FUZZ_CORE + "\"");
      std::string seed = readAll(QORBB_FUZZ_RESULT_SEED);
      for (const char* other : {"090", "180", "270"}) made.companions[std::string("building_results_baseline_") + other + ".xml"] = seed;
    }
    return made;
  }();
  return box;
}

void removeSandbox() {
  std::error_code ignored;
  fs::remove_all(sandbox().dir, ignored);
}

void silence(void*, const char*, ...) {}

// True when an attribute that names a file would lead out of the sandbox, or
// the job would load a library. The document is read as the run reads it.
bool leavesSandbox(const fs::path& file) {
  const std::vector<std::string_view>& names = format().pathAttributes;
  if (names.empty()) return false;
  qorbb::CXmlDoc doc;
  doc.load(file.string());
  if (!doc.hasDocument()) return false;
  for (qorbb::Element e = qorbb::Element::of(xmlDocGetRootElement(doc.document())); e;
       e = qorbb::nextElementInDocumentOrder(e)) {
    for (std::string_view name : names) {
      std::string value = qorbb::getAttribute(e, name);
      if (value.find('/') != std::string::npos) return true;
      if (name == jobFile::corePath && !value.empty()) return true;
    }
  }
  return false;
}

// What an unresolved name is, independent of the file name of the variant:
// a part by its block and name, a border by its position and the block whose
// material file lacks the name.
using NameKey = std::tuple<std::string, std::string, std::size_t, std::string>;

NameKey keyOf(const qorbb::check::UnresolvedName& n) {
  if (n.kind == qorbb::names::zone::border) return {n.kind, n.block, n.position, ""};
  return {n.kind, n.block, 0, n.name};
}

void checkWrittenNames() {
  std::vector<std::string> written = qorbb::check::writtenZoneFiles(".", "job.xml");
  qorbb::check::NameCheck baseline = qorbb::check::checkNames(".", written);
  if (baseline.passed()) return;
  std::set<NameKey> proposed;
  std::string zoneFile = qorbb::readJob("job.xml").zonePath;
  for (const auto& n : qorbb::check::checkNames(".", {zoneFile}).unresolved) proposed.insert(keyOf(n));
  for (const std::string& file : baseline.unreadableFiles) {
    std::fprintf(stderr, "the run succeeded, but the written model names %s, which cannot be read\n", file.c_str());
    std::abort();
  }
  for (const auto& n : baseline.unresolved) {
    if (proposed.count(keyOf(n))) continue;
    std::fprintf(stderr, "the run succeeded, but %s names %s (%s %zu of block %s), which %s does not hold\n",
                 n.file.c_str(), n.name.c_str(), n.kind.c_str(), n.position, n.block.c_str(), n.materialFile.c_str());
    std::abort();
  }
}

// Calls visit(value) for every attribute value of the file, references
// expanded as the run reads them. False when the file does not parse.
template <typename Visit>
bool forEachAttributeValue(const fs::path& file, Visit visit) {
  qorbb::CXmlDoc doc;
  doc.load(file.string());
  if (!doc.hasDocument()) return false;
  std::map<std::string, std::string> attributes;
  for (qorbb::Element e = qorbb::Element::of(xmlDocGetRootElement(doc.document())); e;
       e = qorbb::nextElementInDocumentOrder(e)) {
    qorbb::collectAttributes(e, attributes);
    for (const auto& [name, value] : attributes) visit(value);
  }
  return true;
}

// A text that is a whole number literal whose value is not finite: "nan",
// "-inf", "1e999" and the like.
bool isNonFiniteNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && !std::isfinite(value);
}

// After a run, no file it wrote holds a non-finite number that was not
// already, as the same text, a value of one of the input files.
void checkOutputsHoldOnlyFiniteNumbers(const Sandbox& box, const fs::path& target) {
  std::set<std::string> inputTexts;
  auto collect = [&inputTexts](const std::string& value) {
    if (isNonFiniteNumber(value)) inputTexts.insert(value);
  };
  for (const auto& [name, content] : box.companions) forEachAttributeValue(box.dir / name, collect);
  forEachAttributeValue(target, collect);
  for (const auto& entry : fs::directory_iterator(box.dir)) {
    std::string name = entry.path().filename().string();
    if (box.companions.contains(name) || entry.path() == target) continue;
    forEachAttributeValue(entry.path(), [&](const std::string& value) {
      if (isNonFiniteNumber(value) && !inputTexts.contains(value)) {
        std::fprintf(stderr, "non-finite number \"%s\" written to %s\n", value.c_str(), name.c_str());
        std::abort();
      }
    });
  }
}

// After a run, no file it wrote is larger than what its inputs can give:
// the entity budget of a file (10 MB of expanded text) with every character
// escaped, plus the inputs themselves with every line indented as deep as
// nesting may go. An expansion that escapes the budget gives far more.
void checkOutputsWithinTheEntityBudget(const Sandbox& box, const fs::path& target) {
  std::uintmax_t inputs = fs::file_size(target);
  for (const auto& [name, content] : box.companions) inputs += content.size();
  const std::uintmax_t most = 4 * 10'000'000ull + 600 * inputs;
  for (const auto& entry : fs::directory_iterator(box.dir)) {
    std::string name = entry.path().filename().string();
    if (box.companions.contains(name) || entry.path() == target || !entry.is_regular_file()) continue;
    if (entry.file_size() > most) {
      std::fprintf(stderr, "%s holds %ju bytes, more than the entity budget allows\n", name.c_str(),
                   static_cast<std::uintmax_t>(entry.file_size()));
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Parser messages of malformed inputs would drown the fuzzer's own output.
  xmlSetGenericErrorFunc(nullptr, silence);
  Sandbox& box = sandbox();
  if (::chdir(box.dir.c_str()) != 0) std::abort();
  std::atexit(removeSandbox);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Sandbox& box = sandbox();
  for (const auto& entry : fs::directory_iterator(box.dir)) {
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
  for (const auto& [name, content] : box.companions) writeAll(box.dir / name, content.data(), content.size());
  fs::path target = box.dir / format().file;
  writeAll(target, reinterpret_cast<const char*>(data), size);
  if (leavesSandbox(target)) return -1;
  int status = qorbb::runJob("job.xml");
  checkOutputsHoldOnlyFiniteNumbers(box, target);
  checkOutputsWithinTheEntityBudget(box, target);
  if (status == 0) checkWrittenNames();
  return 0;
}
