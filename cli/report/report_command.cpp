#include "report_command.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <filesystem>
#include <fstream>

namespace qorbb::report {

int runReportCommand(const ReportOptions& options, std::ostream& out, std::ostream& err,
                     const EventText& eventText) {
  namespace fs = std::filesystem;
  std::string error;
  std::optional<BaselineReport> report = readBaselineReport(options.folder, options.job, error);
  if (!report) {
    fmt::print(err, "qorbb report: {}\n", error);
    return 1;
  }
  writeTextSummary(out, *report, eventText);

  fs::path page(options.output);
  if (page.is_relative() && !options.folder.empty()) page = fs::path(options.folder) / page;
  std::ofstream file(page, std::ios::binary | std::ios::trunc);
  file << renderPage(*report, eventText);
  file.close();
  if (!file) {
    fmt::print(err, "qorbb report: cannot write {}\n", page.string());
    return 1;
  }
  fmt::print(out, "\nReport page: {}\n", page.string());
  return 0;
}

}  // namespace qorbb::report
