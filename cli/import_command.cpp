// `qorbb import FILE -o DIR --climate-zone ZONE`: a gbXML building as a qorbb model.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "command.h"
#include "import.h"
#include "platform.h"
#include "rules/vocabulary.h"

namespace qorbb::cli {
namespace {

// The bundled settings file of an edition of ASHRAE 90.1.
std::string bundledSettingsName(const std::string& edition) { return "settings-90.1-" + edition + "-si.xml"; }

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path executableFolder() { return programFile().parent_path(); }

// The bundled settings lie in share/qorbb beside the bin folder of an
// installed qorbb, and in <build>/share/qorbb for the command of a build tree.
std::filesystem::path bundledSettings(const std::string& fileName) {
  std::filesystem::path folder = executableFolder();
  // Without this return, ../share/qorbb would be looked up from the working folder instead of
  // beside the program.
  if (folder.empty()) return {};
  // The first folder that holds the file wins; runImport takes an empty result to mean that
  // neither does.
  for (const char* relative : {QORBB_DATA_FROM_BIN, "../share/qorbb"}) {
    std::filesystem::path candidate = folder / relative / fileName;
    std::error_code ec;
    // lexically_normal only shortens the text: /opt/qorbb/bin/../share/qorbb/F becomes
    // /opt/qorbb/share/qorbb/F. Symbolic links are not resolved.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.lexically_normal();
  }
  return {};
}

// The editions whose settings are installed beside qorbb, in order of their
// year: the files settings-90.1-YEAR-si.xml of the bundled settings folder.
std::vector<std::string> installedEditions() {
  std::vector<std::string> editions;
  std::filesystem::path folder = executableFolder();
  if (folder.empty()) return editions;
  const std::string prefix = "settings-90.1-", suffix = "-si.xml";
  for (const char* relative : {QORBB_DATA_FROM_BIN, "../share/qorbb"}) {
    std::error_code ec;
    // A missing folder sets ec and the loop body never runs; a failure while listing ends the loop
    // with the names found so far. Neither throws.
    for (std::filesystem::directory_iterator it(folder / relative, ec), end; !ec && it != end; it.increment(ec)) {
      const std::u8string file = it->path().filename().u8string();
      const std::string name(file.begin(), file.end());
      // The name must be longer than the 14 characters of the prefix and the 7 of the suffix
      // together, so at least one is left for the year and the substr length below cannot wrap.
      // settings-90.1-2007-si.xml has 25, and 25 - 14 - 7 leaves the 4 of 2007.
      if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      const std::string year = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
      // Only digits count as a year, so a file such as settings-90.1-2007-draft-si.xml is not
      // offered as an edition.
      if (year.find_first_not_of("0123456789") == std::string::npos) editions.push_back(year);
    }
    // One folder with editions is enough. Reading on could list a year twice when both relative
    // paths lead to the same folder.
    if (!editions.empty()) break;
  }
  // The order of a directory listing is unspecified. Text order is the order of the years as long
  // as they have the same number of digits.
  std::sort(editions.begin(), editions.end());
  return editions;
}

// Filled by the parser through the options that addImportCommand binds to these fields. The
// initial values of unconditioned and edition hold when those options are not given; an empty
// settings makes runImport look up the edition's bundled file.
struct Options {
  std::string input, output, climateZone, unconditioned = "as-conditioned", settings, edition = "2007",
      buildingType;
  bool noRotate = false;
  bool force = false;
  bool strict = false;
};

int runImport(const Options& o) {
  import::ImportOptions options;
  options.input = o.input;
  options.outputFolder = o.output;
  options.climateZone = o.climateZone;
  // The option's check admits only as-conditioned and semiheated, so false here stands for
  // as-conditioned.
  options.unconditionedAsSemiheated = o.unconditioned == "semiheated";
  options.rotate = !o.noRotate;
  options.buildingAreaType = o.buildingType;
  options.force = o.force;
  options.strict = o.strict;
  // A settings file named by the user is passed on as it is. The bundled one is looked up before
  // the import starts, so a missing one ends the command with nothing imported.
  if (o.settings.empty()) {
    const std::string name = bundledSettingsName(o.edition);
    options.settings = bundledSettings(name);
    if (options.settings.empty()) {
      fmt::print(stderr, "qorbb import: the bundled settings {} are not installed beside qorbb; "
                         "name a settings file with --settings\n", name);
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
  fmt::print("{}", import::summaryText(options, result.model, result.folder));
  return 0;
}

}  // namespace

void addImportCommand(CLI::App& app, Dispatch& dispatch) {
  // Parsing happens after this function has returned, and the bound options write into *o then.
  // The callback and the action each hold a share of it, which keeps it alive until runImport has
  // read it.
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "import",
      "Turn a gbXML building into a qorbb model in DIR: job.xml, settings.xml, zones.xml, one "
      "geometry file per thermal block and materials.xml; then run it with qorbb run -C DIR job.xml.");
  sub->footer("Exit status: 0 done; 1 when the building cannot be imported, 65 when the file is not gbXML "
              "(nothing is written then); 64 for a wrong command line.");
  sub->add_option("gbxml-file", o->input, "The gbXML file")->required()->type_name("FILE");
  sub->add_option("-o,--output", o->output, "Folder to write the model into: new, empty, or one an earlier import wrote (created when "
                  "missing; see --force)")
      ->required()
      ->type_name("DIR");
  sub->add_option("--climate-zone", o->climateZone,
                  "ASHRAE climate zone of the building as the standard writes it, in any letter case, with or "
                  "without \"zone\" (4A, 5b, \"zone 3c\", zone4); it takes the table of the edition that fits, "
                  "zone 3's regimes where the edition tells them apart")
      ->required()
      ->check(CLI::Validator(
          [](const std::string& text) {
            // A CLI11 validator accepts by returning an empty string; any other text is the error
            // message, here with the accepted spellings joined by commas.
            if (readClimateZone(text)) return std::string();
            std::string zones;
            for (const std::string& zone : climateZoneSpellings(climateZoneNames()))
              zones += (zones.empty() ? "" : ", ") + zone;
            return fmt::format("{} is not a climate zone as the standard writes it: one of {}, in any letter "
                               "case, with or without \"zone\"",
                               text, zones);
          },
          "", "climate zone"))
      ->type_name("ZONE");
  sub->add_option("--unconditioned", o->unconditioned,
                  "Unconditioned spaces as conditioned (default) or as semiheated blocks")
      ->check(CLI::IsMember({"as-conditioned", "semiheated"}))
      ->type_name("MODE");
  sub->add_flag("--no-rotate", o->noRotate, "Write a job without the four rotated variants");
  sub->add_flag("--strict", o->strict,
                "Make the plausibility warnings errors: a U-value, R-value or SHGC no building assembly has, a "
                "loop wound the wrong way; nothing is written then");
  sub->add_flag("--force", o->force,
                "Import into a folder that holds files this import did not write: remove what an earlier "
                "import and its runs wrote there (as its import_record.json lists them) and nothing else, "
                "and write the model over any file of its names");
  // The editions offered are those whose settings are installed; without
  // any, the import says that the bundled settings are missing.
  const std::vector<std::string> editions = installedEditions();
  // Joined for the help text, as in 2007|2019 for two installed editions.
  std::string editionNames;
  for (const std::string& name : editions) editionNames += (editionNames.empty() ? "" : "|") + name;
  CLI::Option* edition =
      sub->add_option("--edition", o->edition,
                      "Edition of ASHRAE 90.1 the building is rated against: its bundled settings are copied "
                      "(default 2007; 2019 and 2022 are the Appendix G stable baseline)")
          ->type_name(editions.empty() ? "YEAR" : editionNames);
  if (!editions.empty()) edition->check(CLI::IsMember(editions));
  // Giving both --settings and --edition is a command line error. The default of 2007 does not
  // count as giving --edition, so --settings works alone.
  sub->add_option("--settings", o->settings,
                  "Settings file to copy instead of an edition's bundled one")
      ->type_name("FILE")
      ->excludes(edition);
  sub->add_option("--building-type", o->buildingType,
                  "Building area type of every block, as the settings' table names it (ignoring case), "
                  "e.g. \"Office 5,000 to 50,000 sq ft\"; it sets the baseline window-to-wall ratio")
      ->type_name("TYPE");
  sub->callback([o, &dispatch] { dispatch.action = [o] { return runImport(*o); }; });
}

}  // namespace qorbb::cli
