#include "report_command.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <filesystem>

#include "pdf.h"
#include "staleness.h"
#include "run/saved_files.h"

namespace qorbb::report {

namespace {

namespace fs = std::filesystem;

// The path of an output as UTF-8 text, relative to the folder unless it is
// absolute.
std::string inFolder(const ReportOptions& options, const std::string& path) {
  auto utf8Path = [](const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); };
  fs::path p = utf8Path(path);
  if (p.is_relative() && !options.folder.empty()) p = utf8Path(options.folder) / p;
  std::u8string text = p.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

int runReportCommand(const ReportOptions& options, std::ostream& out, std::ostream& err,
                     const EventText& eventText, const EventDescriber& describe) {
  std::string error;
  std::optional<BaselineReport> report = readBaselineReport(options.folder, options.job, error);
  if (!report) {
    fmt::print(err, "qorbb report: {}\n", error);
    return 1;
  }
  report->staleReasons = staleReasons(fs::path(std::u8string(options.folder.begin(), options.folder.end())), *report);
  // JSON on standard output stands alone there, for a pipe.
  const bool jsonOut = options.json == "-";
  // The files to write; empty for data or a PDF not asked for.
  const std::string page = inFolder(options, options.output);
  const std::string json = options.json.empty() || jsonOut ? std::string() : inFolder(options, options.json);
  const std::string pdf = options.pdf.empty() ? std::string() : inFolder(options, options.pdf);
  const std::string csv = options.csv.empty() ? std::string() : inFolder(options, options.csv);
  // A report never replaces a file of the model or the run's log.
  for (const std::string* path : {&page, &json, &pdf, &csv}) {
    if (!path->empty() && isInputFile(report->readFiles, *path)) {
      fmt::print(err, "qorbb report: {} is a file of the model or the run's log; name another file\n", *path);
      return 1;
    }
  }
  if (!jsonOut) writeTextSummary(out, *report, eventText, options.units);

  // Each file is saved whole or not at all: a save that fails keeps the
  // earlier report.
  const BuildingDrawings drawings =
      drawBuilding(fs::path(std::u8string(options.folder.begin(), options.folder.end())), *report);
  std::string html = renderPage(*report, eventText, options.units, &drawings);
  if (!saveFile(page, html)) {
    fmt::print(err, "qorbb report: cannot write {}\n", page);
    return 1;
  }
  if (!jsonOut) fmt::print(out, "\nReport page: {}\n", page);

  if (jsonOut) {
    out << renderJson(*report, describe, &drawings);
    out.flush();
    if (!out) {
      fmt::print(err, "qorbb report: cannot write the JSON to standard output\n");
      return 1;
    }
  } else if (!json.empty()) {
    if (!saveFile(json, renderJson(*report, describe, &drawings))) {
      fmt::print(err, "qorbb report: cannot write {}\n", json);
      return 1;
    }
    fmt::print(out, "Report data: {}\n", json);
  }

  if (!csv.empty()) {
    if (!saveFile(csv, renderOpeningsCsv(*report))) {
      fmt::print(err, "qorbb report: cannot write {}\n", csv);
      return 1;
    }
    if (!jsonOut) fmt::print(out, "Report CSV: {}\n", csv);
  }

  if (!pdf.empty()) {
    std::string problem = printPdf(html, pdf);
    if (!problem.empty()) {
      fmt::print(err, "qorbb report: {}\n", problem);
      return 1;
    }
    if (!jsonOut) fmt::print(out, "Report PDF: {}\n", pdf);
  }
  if (!report->staleReasons.empty() && !options.allowStale) {
    fmt::print(err,
               "qorbb report: the written baseline is stale: {}; run the job again (qorbb run), or give "
               "--allow-stale to report it as it is\n",
               report->staleReasons.front());
    return 1;
  }
  return 0;
}

}  // namespace qorbb::report
