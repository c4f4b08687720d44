// `qorbb import FILE -o DIR --climate-zone ZONE`: a gbXML building as a qorbb model.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "command.h"
#include "import.h"

namespace qorbb::cli {
namespace {

constexpr const char* kBundledSettings = "settings-90.1-2007-si.xml";

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path executableFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

// The bundled settings lie in share/qorbb beside the bin folder of an
// installed qorbb, and in <build>/share/qorbb for the command of a build tree.
std::filesystem::path bundledSettings(const std::string& fileName) {
  std::filesystem::path folder = executableFolder();
  if (folder.empty()) return {};
  for (const char* relative : {QORBB_DATA_FROM_BIN, "../share/qorbb"}) {
    std::filesystem::path candidate = folder / relative / fileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.lexically_normal();
  }
  return {};
}

struct Options {
  std::string input, output, climateZone, unconditioned = "as-conditioned", settings;
  bool noRotate = false;
};

int runImport(const Options& o) {
  import::ImportOptions options;
  options.input = o.input;
  options.outputFolder = o.output;
  options.climateZone = o.climateZone;
  options.unconditionedAsSemiheated = o.unconditioned == "semiheated";
  options.rotate = !o.noRotate;
  if (o.settings.empty()) {
    options.settings = bundledSettings(kBundledSettings);
    if (options.settings.empty()) {
      fmt::print(stderr, "qorbb import: the bundled settings {} are not installed beside qorbb; "
                         "name a settings file with --settings\n", kBundledSettings);
      return 1;
    }
  } else {
    options.settings = o.settings;
  }
  import::ImportResult result = import::importGbxml(options);
  if (result.status != 0) {
    fmt::print(stderr, "qorbb import: {}\n", result.message);
    return result.status;
  }
  fmt::print("{}", import::summaryText(options, result.model));
  return 0;
}

}  // namespace

void addImportCommand(CLI::App& app, Dispatch& dispatch) {
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "import",
      "Turn a gbXML building into a qorbb model in DIR: job.xml, settings.xml, zones.xml, one "
      "geometry file per thermal block and materials.xml; then run it with qorbb run -C DIR job.xml. "
      "Exit status 1 when the building cannot be imported, 65 when the file is not gbXML; nothing is "
      "written then.");
  sub->add_option("gbxml-file", o->input, "The gbXML file")->required()->type_name("FILE");
  sub->add_option("-o,--output", o->output, "Folder to write the model into (created when missing)")
      ->required()
      ->type_name("DIR");
  sub->add_option("--climate-zone", o->climateZone, "ASHRAE climate zone of the building")
      ->required()
      ->check(CLI::IsMember({"zone1", "zone2", "zone3", "zone4", "zone5", "zone6", "zone7", "zone8"}))
      ->type_name("ZONE");
  sub->add_option("--unconditioned", o->unconditioned,
                  "Unconditioned spaces as conditioned (default) or as semiheated blocks")
      ->check(CLI::IsMember({"as-conditioned", "semiheated"}))
      ->type_name("MODE");
  sub->add_flag("--no-rotate", o->noRotate, "Write a job without the four rotated variants");
  sub->add_option("--settings", o->settings,
                  "Settings file to copy (default: the bundled ASHRAE 90.1-2007 tables)")
      ->type_name("FILE");
  sub->callback([o, &dispatch] { dispatch.action = [o] { return runImport(*o); }; });
}

}  // namespace qorbb::cli
