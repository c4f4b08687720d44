// `qorbb run JOB.xml... [-C DIR] [-j N]`: runs jobs and prints their logs in words.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "command.h"
#include "job_runner.h"
#include "platform.h"

namespace qorbb::cli {
namespace {

struct RunOptions {
  std::vector<std::string> jobs;
  std::string directory;
  int parallel = 1;
  bool json = false;
  bool noCore = false;
  bool confine = false;
  bool jobProcess = false;
};

int run(const RunOptions& options) {
  // Paths in a job file are relative to the working folder, so the folder
  // is changed before any job file is looked at.
  if (!options.directory.empty()) {
    std::error_code error;
    std::filesystem::current_path(std::u8string(options.directory.begin(), options.directory.end()), error);
    if (error) {
      fmt::print(stderr, "qorbb run: cannot change to folder {}: {}\n", options.directory, error.message());
      return kUsageError;
    }
  }
  // What a job may make the run do is limited for every job, through the
  // environment the library reads.
  if (options.noCore) setEnvironment("QORBB_NO_CORE", "1");
  if (options.confine) setEnvironment("QORBB_CONFINE", "1");
  OutcomeFormat format = options.json ? OutcomeFormat::json : OutcomeFormat::words;
  // Without -C each job runs in its own file's folder, where its files lie.
  const JobFolder folder = options.directory.empty() ? JobFolder::own : JobFolder::working;
  // The process of one job that another qorbb run started (Windows): its
  // outcome, then the mark that says the outcome is whole.
  if (options.jobProcess && options.jobs.size() == 1) {
    JobOutcome outcome = runJob(options.jobs.front(), format, folder);
    fmt::print("{}{}", outcome.text, kOutcomeEnd);
    return outcome.result;
  }
  // Every job, a single one too, runs in a process of its own, so that a
  // core that crashes or ends the process takes only its job with it.
  return runJobs(
      options.jobs, options.parallel,
      [](const JobOutcome& outcome) {
        fmt::print("{}", outcome.text);
        std::fflush(stdout);
      },
      format, folder);
}

}  // namespace

void addRunCommand(CLI::App& app, Dispatch& dispatch) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* sub = app.add_subcommand(
      "run",
      "Run each job file and print the events of its log in words, errors first. Without -C "
      "each job runs in its own file's folder, so the paths in it are relative to that folder; "
      "with -C DIR every job runs in DIR. Each job, a single one too, runs in a process of its own "
      "and its output is printed in job order, as a whole, when it and the jobs before it have ended.");
  sub->footer("Exit status: the worst run result (0 done, 1 a phase failed, 2 no log written); "
              "64 for a wrong command line.");
  sub->add_option("job-files", options->jobs, "Job files (relative to DIR with -C)")
      ->required()
      ->type_name("JOB.xml");
  sub->add_option("-C,--directory", options->directory,
                  "Change to DIR before reading the job files, as make -C does, and run every job "
                  "there: paths in the job files are then relative to DIR")
      ->type_name("DIR");
  sub->add_option("-j,--jobs", options->parallel, "Run up to N jobs at once (default 1)")
      ->type_name("N")
      ->check(CLI::Range(1, 1024));
  sub->add_flag("--json", options->json,
                "Print one JSON object per job on a line of its own (job, result, log, problem, "
                "events with code, name, severity, arguments and text) instead of the words");
  sub->add_flag("--job-process", options->jobProcess,
                "Run the one job in this process, as the process of a qorbb run that started it")
      ->group("");
  sub->add_flag("--no-core", options->noCore,
                "Load no simulation core library, whatever the job files name: the baseline is "
                "written, nothing is simulated, and one event says so");
  sub->add_flag("--confine", options->confine,
                "Refuse a job, before it writes anything, unless every output and the log lie "
                "(links followed) inside the job file's folder");
  sub->callback([options, &dispatch] { dispatch.action = [options] { return run(*options); }; });
}

}  // namespace qorbb::cli
