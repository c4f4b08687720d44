#include "report_command.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <filesystem>
#include <fstream>

#include "pdf.h"

namespace qorbb::report {

namespace {

namespace fs = std::filesystem;

fs::path inFolder(const ReportOptions& options, const std::string& path) {
  fs::path p(path);
  return p.is_relative() && !options.folder.empty() ? fs::path(options.folder) / p : p;
}

bool writeText(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  return static_cast<bool>(file);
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
  // JSON on standard output stands alone there, for a pipe.
  const bool jsonOut = options.json == "-";
  if (!jsonOut) writeTextSummary(out, *report, eventText, options.units);

  fs::path page = inFolder(options, options.output);
  std::string html = renderPage(*report, eventText, options.units);
  if (!writeText(page, html)) {
    fmt::print(err, "qorbb report: cannot write {}\n", page.string());
    return 1;
  }
  if (!jsonOut) fmt::print(out, "\nReport page: {}\n", page.string());

  if (jsonOut) {
    out << renderJson(*report, describe);
    out.flush();
    if (!out) {
      fmt::print(err, "qorbb report: cannot write the JSON to standard output\n");
      return 1;
    }
  } else if (!options.json.empty()) {
    fs::path json = inFolder(options, options.json);
    if (!writeText(json, renderJson(*report, describe))) {
      fmt::print(err, "qorbb report: cannot write {}\n", json.string());
      return 1;
    }
    fmt::print(out, "Report data: {}\n", json.string());
  }

  if (!options.pdf.empty()) {
    fs::path pdf = inFolder(options, options.pdf);
    std::string problem = printPdf(html, pdf);
    if (!problem.empty()) {
      fmt::print(err, "qorbb report: {}\n", problem);
      return 1;
    }
    if (!jsonOut) fmt::print(out, "Report PDF: {}\n", pdf.string());
  }
  return 0;
}

}  // namespace qorbb::report
