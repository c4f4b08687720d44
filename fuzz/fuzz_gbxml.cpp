// The gbXML import under fuzzing: the fuzzed bytes are the gbXML file, and
// the import writes its model into a scratch folder. An import either refuses
// the input with a message, or writes a model whose numbers are all finite,
// whose areas are not negative and whose parts and borders all name one of
// its constructions.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "import.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "import invariant broken: %s\n", what);
    std::abort();
  }
}

const fs::path& scratch() {
  static const fs::path dir = [] {
    char pattern[] = "/tmp/qorbb-fuzz-gbxml-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    fs::path d(made);
    std::ofstream(d / "settings-source.xml") << "<qorbbsettings/>\n";
    return d;
  }();
  return dir;
}

// A run that ends normally leaves no scratch folder behind.
void removeScratch() {
  std::error_code ignored;
  fs::remove_all(scratch(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)scratch();
  std::atexit(removeScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path input = scratch() / "building.xml";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  qorbb::import::ImportOptions options;
  options.input = input;
  options.outputFolder = scratch() / "model";
  options.climateZone = "zone5";
  options.unconditionedAsSemiheated = size > 0 && (data[size - 1] & 1);
  options.settings = scratch() / "settings-source.xml";
  qorbb::import::ImportResult r = qorbb::import::importGbxml(options);
  if (r.status != 0) {
    check(!r.message.empty(), "a refused input has a message");
    return 0;
  }
  const auto& m = r.model;
  const int constructions = static_cast<int>(m.constructions.size());
  for (const auto& block : m.blocks)
    for (const auto& p : block.parts) {
      check(std::isfinite(p.area) && p.area >= 0, "part area finite and not negative");
      check(std::isfinite(p.lowestLevel) && std::isfinite(p.highestLevel), "levels finite");
      check(!p.rotate || (*p.rotate >= 0 && *p.rotate < 45), "rotate in [0, 45)");
      check(!p.tilt || (*p.tilt >= -90 && *p.tilt <= 90), "tilt in [-90, 90]");
      check(p.constructionIndex >= 0 && p.constructionIndex < constructions, "part names a construction");
    }
  for (const auto& b : m.borders)
    check(b.constructionIndex >= 0 && b.constructionIndex < constructions, "border names a construction");
  for (const auto& mat : m.materials)
    check(std::isfinite(mat.conductivity) && mat.conductivity > 0, "conductivity finite and positive");
  for (const auto& c : m.constructions) {
    check(std::isfinite(c.uValue) && std::isfinite(c.totalTransmission), "window values finite");
    for (const auto& l : c.layers) check(std::isfinite(l.thickness) && l.thickness > 0, "layer thickness");
  }
  (void)qorbb::import::summaryText(options, m);
  return 0;
}
