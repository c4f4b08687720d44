// `qorbb export -C DIR JOB.xml [-o OUTDIR]`: every written baseline variant of
// an imported model as a gbXML file.
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "command.h"
#include "gbxml_export.h"

namespace qorbb::cli {
namespace {

// Registers the export command and, when it is chosen, turns its text options into paths and hands
// them to exporter::exportBaseline. Parsing fills one Options object, and the command's callback
// only stores an action. runExport does its work when that action is called, and its return value
// is the command's exit status.
struct Options {
  std::string folder, job, output;
};

int runExport(const Options& o) {
  exporter::ExportOptions options;
  // The option text is UTF-8. Going through u8string makes path read it that way on every
  // platform; on Windows a plain string would be taken in the ANSI code page.
  options.folder = std::filesystem::path(std::u8string(o.folder.begin(), o.folder.end()));
  options.job = o.job;
  options.output = std::filesystem::path(std::u8string(o.output.begin(), o.output.end()));
  std::error_code ec;
  // Without -C the folder is empty and goes unchecked. With ec, a failed lookup counts as not a
  // folder instead of throwing.
  if (!o.folder.empty() && !std::filesystem::is_directory(options.folder, ec)) {
    fmt::print(stderr, "qorbb export: {} is not a folder\n", o.folder);
    return kUsageError;
  }
  const exporter::ExportResult result = exporter::exportBaseline(options);
  if (result.status != 0) {
    fmt::print(stderr, "qorbb export: {}\n", result.message);
    return result.status;
  }
  for (const std::filesystem::path& file : result.written) {
    const std::u8string text = file.u8string();
    fmt::print("wrote {}\n", std::string(text.begin(), text.end()));
  }
  return 0;
}

}  // namespace

void addExportCommand(CLI::App& app, Dispatch& dispatch) {
  // The options bound below write into *o after this function has returned, so the callback and
  // the action share its ownership.
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "export",
      "After qorbb run on a model that qorbb import made: write every written baseline variant as a gbXML "
      "file, <source>_baseline_000.xml ... _270.xml (one file without rotation), from the gbXML file the model "
      "was imported from.");
  sub->footer("Exit status: 0 every file written; 1 nothing written (a model not made by qorbb import, a "
              "variant not written, a source gbXML file changed or gone, an opening that cannot be placed); "
              "64 for a wrong command line.");
  sub->add_option("job-file", o->job, "Job file of the baseline run (relative to DIR)")->required()->type_name("JOB.xml");
  sub->add_option("-C,--directory", o->folder, "Take every path relative to DIR, as qorbb run -C DIR does")
      ->type_name("DIR");
  sub->add_option("-o,--output", o->output, "Folder to write the gbXML files into (default: the job's folder)")
      ->type_name("OUTDIR");
  sub->callback([o, &dispatch] { dispatch.action = [o] { return runExport(*o); }; });
}

}  // namespace qorbb::cli
