// qorbb_bench: times QORBB_run against the XML floor on synthetic models of
// growing size, rotation on and off. Every measurement runs in a fresh child
// process, so its peak resident memory is its own; the run and the floor
// alternate, and medians are printed. Then runs at once: jobs per second of
// four jobs on one, two and four host threads.
#include <qorbb/qorbb.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "floor.h"
#include "generator.h"

namespace fs = std::filesystem;
using namespace qorbb::bench;

namespace {

// One child's figures. status and seconds come from the line childMain prints; the other two come
// from the resource usage that wait4 returns for that child.
struct Sample {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the child
  // Linux gives ru_maxrss in KiB, so the tables divide by 1024 to print MiB.
  long maxRssKiB = 0;
  int status = -1;
};

// Child side: does one measured piece of work in the job's folder and prints
// "status seconds" on its standard output.
int childMain(const std::string& what, const std::string& jobPath) {
  fs::path job(jobPath);
  // The paths inside a generated model are relative to its folder, so the child moves there first
  // and then uses the bare file name. A job path without a folder part stays where it is. The 90
  // is a non-zero exit, which measure turns into an exception.
  if (job.has_parent_path() && chdir(job.parent_path().c_str()) != 0) return 90;
  std::string name = job.filename().string();
  // The clock starts after the folder change, so seconds leaves out process start and exec, while
  // cpuSeconds covers the whole child.
  auto start = std::chrono::steady_clock::now();
  int status = 0;
  if (what == "run") {
    status = QORBB_run(name.c_str());
  } else {
    std::string error;
    if (!runFloor(name, error)) {
      std::cerr << "floor: " << error << '\n';
      status = 1;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The result travels in this line and the exit code stays 0 even for a failed run. That lets
  // measure tell a run that reported failure, as the flood model must, from a child that crashed.
  std::printf("%d %.9f\n", status, seconds);
  return 0;
}

// The link names the running binary whatever argv[0] or the working folder is. It exists on Linux
// only.
std::string selfPath() { return fs::read_symlink("/proc/self/exe").string(); }

// Starts this program again as "--child WHAT JOB", collects its output through a pipe and reaps
// it. A status other than 0 is handed back for the caller to judge; a child that dies, exits
// non-zero or prints no result throws.
Sample measure(const std::string& what, const fs::path& job) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  // Both strings are built before the fork, so the child allocates nothing between fork and exec.
  std::string self = selfPath(), jobText = job.string();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execl(self.c_str(), self.c_str(), "--child", what.c_str(), jobText.c_str(), static_cast<char*>(nullptr));
    // _exit skips the exit handlers and the flushing of output buffers copied from the parent,
    // which would otherwise print pending text twice. It is reached only when execl fails.
    _exit(127);
  }
  // The parent has to drop its own write end before reading: read reports the end only once no
  // write end is open, so the loop below would otherwise wait forever.
  close(pipeFds[1]);
  std::string out;
  char buffer[256];
  // Reading to the end comes before wait4, because a child blocked on a full pipe would never
  // exit.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int waitStatus = 0;
  rusage usage{};
  // wait4 reports the usage of this one child. The totals for all children would give the largest
  // peak of any child so far, not that of this measurement.
  if (wait4(pid, &waitStatus, 0, &usage) != pid) throw std::runtime_error("wait4 failed");
  Sample sample;
  sample.maxRssKiB = usage.ru_maxrss;
  // Seconds and microseconds are summed apart and then joined: 1 s 700000 us of user time and 0 s
  // 600000 us of system time give 1 + 1.3 = 2.3 s.
  sample.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  std::istringstream in(out);
  // The classic locale reads the decimal point the same way whatever the global locale is.
  in.imbue(std::locale::classic());
  if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0 || !(in >> sample.status >> sample.seconds))
    throw std::runtime_error("child '" + what + "' on " + jobText + " ended abnormally");
  return sample;
}

// Takes a copy, so sorting leaves the caller's order of repetitions alone. Needs at least one
// value. An even count gives the mean of the middle two: 1, 2, 3, 4 gives 2.5.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Blocks grow with the square root of the size, so that both the number of
// files and the parts of each file grow.
ModelShape shapeFor(long long parts, int partsPerBlock, std::uint64_t seed) {
  ModelShape shape;
  shape.seed = seed;
  // A fixed block size wins over the square root rule. The division rounds down: 10500 parts at
  // 1000 per block become 10 blocks, thus 10000 parts, which is why the tables show the model's
  // count and not the requested size.
  if (partsPerBlock > 0) {
    shape.partsPerBlock = partsPerBlock;
    shape.blocks = static_cast<int>(std::max<long long>(1, parts / partsPerBlock));
  } else {
    // 10000 parts give 100 / 10 = 10 blocks of 1000; 100000 give 31.6, rounded to 32 blocks of
    // 3125; 1000000 give 100 blocks of 10000.
    shape.blocks = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(parts)) / 10)));
    shape.partsPerBlock = static_cast<int>(std::max<long long>(1, parts / shape.blocks));
  }
  return shape;
}

// The stamp text that prepare compares, for example "10 1000 10 1 0". mixedBorders is left out
// because the shapes that reach prepare come from shapeFor, which leaves it off. A shape field
// that starts to vary there must be added here, or a model of another shape would be reused.
std::string describe(const ModelShape& s) {
  std::ostringstream o;
  o << s.blocks << ' ' << s.partsPerBlock << ' ' << s.blocksPerMaterialFile << ' ' << s.seed << ' '
    << s.missingConstructions;
  return o.str();
}

// Generates the model unless the folder already holds one of the same shape.
GeneratedModel prepare(const fs::path& folder, const ModelShape& shape) {
  fs::path stamp = folder / "shape.txt";
  std::string wanted = describe(shape);
  // Without a stamp file the line read stays empty, which never equals a description, so the model
  // is generated.
  std::ifstream in(stamp);
  std::string have;
  std::getline(in, have);
  if (have == wanted) {
    // The part count is worked out from the shape without opening any file. materialFiles stays 0
    // here, so callers of prepare must not rely on it. Only the shape is compared: after a change
    // to the generator the folder has to be removed for the change to show.
    GeneratedModel model{folder, static_cast<long long>(shape.blocks) * shape.partsPerBlock, 0};
    return model;
  }
  auto start = std::chrono::steady_clock::now();
  GeneratedModel model = generateModel(folder, shape, defaultSettingsFile());
  // The stamp comes last: generateModel throws on a write failure, so a half-written model never
  // gets the stamp of its shape.
  std::ofstream(stamp) << wanted << '\n';
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "generated %lld parts (%d blocks x %d) in %s in %.1f s\n", model.parts, shape.blocks,
               shape.partsPerBlock, folder.c_str(), seconds);
  return model;
}

// The figures of one model with one rotation setting. Each vector holds one value per repetition,
// and the same index in a run and a floor vector means the same repetition. Memory is in KiB.
struct Row {
  long long parts = 0;
  bool rotate = false;
  std::vector<double> run, floor;
  std::vector<double> runCpu, floorCpu;
  std::vector<double> runRss, floorRss;
};

void printTable(const std::vector<Row>& rows) {
  std::printf("\n%9s %4s %4s %9s %9s %9s %9s %11s %11s %9s %9s %9s\n", "parts", "rot", "reps", "run s", "floor s",
              "run/floor", "cpu ratio", "run us/part", "flr us/part", "run MiB", "floor MiB", "mem ratio");
  for (const Row& r : rows) {
    double run = median(r.run), floor = median(r.floor);
    double runMiB = median(r.runRss) / 1024, floorMiB = median(r.floorRss) / 1024;
    // Ratios are taken between medians, not as the median of the ratios of single repetitions.
    double cpuRatio = median(r.runCpu) / median(r.floorCpu);
    std::printf("%9lld %4s %4zu %9.3f %9.3f %9.3f %9.3f %11.3f %11.3f %9.1f %9.1f %9.3f\n", r.parts,
                r.rotate ? "on" : "off", r.run.size(), run, floor, run / floor, cpuRatio, run / r.parts * 1e6,
                floor / r.parts * 1e6, runMiB, floorMiB, runMiB / floorMiB);
  }
  // Scaling: time per part of the largest size against the smallest one.
  for (bool rotate : {true, false}) {
    // Finds the smallest and the largest size among the rows of this rotation setting. The strict
    // comparisons keep the first of equal sizes.
    const Row *small = nullptr, *large = nullptr;
    for (const Row& r : rows) {
      if (r.rotate != rotate) continue;
      if (!small || r.parts < small->parts) small = &r;
      if (!large || r.parts > large->parts) large = &r;
    }
    // Nothing to compare when this rotation was not measured or when there is only one size.
    if (!small || small == large) continue;
    // 1 means that time grows in step with size. A run of 0.02 s for 10000 parts takes 2 us per
    // part and one of 3 s for 1000000 takes 3 us, which prints 1.500.
    double s = median(small->run) / small->parts, l = median(large->run) / large->parts;
    std::printf("time per part of a run, rotation %s: %lld parts / %lld parts = %.3f\n", rotate ? "on" : "off",
                large->parts, small->parts, l / s);
  }
}

// A model whose parts all miss their construction: the run fails at
// reading with one event per part. Time per part must not grow with size.
void floodRows(const fs::path& dir, const std::vector<long long>& sizes, int reps, std::uint64_t seed) {
  std::printf("\nall parts missing their construction (one event per part, run fails at reading):\n");
  std::printf("%9s %4s %9s %11s %9s\n", "parts", "reps", "run s", "run us/part", "run MiB");
  for (long long parts : sizes) {
    if (parts > 100000) continue;
    // The 0 asks for the square root rule, so --ppb has no effect on the flood models.
    ModelShape shape = shapeFor(parts, 0, seed);
    shape.missingConstructions = true;
    // A folder of its own keeps the flood model from replacing the normal model of the same size,
    // which would make both be generated again on every start.
    GeneratedModel model = prepare(dir / ("flood_" + std::to_string(parts)), shape);
    std::vector<double> t, rss;
    for (int rep = 0; rep < reps; ++rep) {
      Sample s = measure("run", model.folder / "job_single.xml");
      // Failure is the expected result here, so any other status stops the benchmark: its time
      // would not be that of reporting the events.
      if (s.status != QORBB_FAILED) throw std::runtime_error("flood run did not fail as expected");
      t.push_back(s.seconds);
      rss.push_back(static_cast<double>(s.maxRssKiB));
    }
    std::printf("%9lld %4d %9.3f %11.3f %9.1f\n", model.parts, reps, median(t), median(t) / model.parts * 1e6,
                median(rss) / 1024);
  }
}

// Runs at once: four jobs of a model each (same shape, other seeds), their
// paths made absolute so that host threads sharing one working folder can
// run them, on one, two and four threads that take the next job as they
// finish one. Measured in this process; the medians of the repetitions.
void threadRows(const fs::path& dir, long long parts, int reps, std::uint64_t seed) {
  constexpr int jobCount = 4;
  // Matches the listed attributes when the value is not empty and does not start with a slash. A
  // path that is already absolute is passed over, so a reused folder is not prefixed twice. The
  // raw string needs its "re" delimiter because the pattern itself holds a parenthesis followed by
  // a quote.
  static const std::regex relativePath(R"re(\b(zutfile|settings|log|input|output|parts)="([^"/][^"]*)")re");
  std::vector<std::string> jobs;
  for (int k = 0; k < jobCount; ++k) {
    GeneratedModel model =
        prepare(dir / ("threads_" + std::to_string(parts) + "_" + std::to_string(k)), shapeFor(parts, 0, seed + k));
    const fs::path folder = fs::absolute(model.folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      // Leaves out files that are not XML, such as the stamp, and what lies in a "results" folder.
      if (entry.path().extension() != ".xml" || entry.path().parent_path().filename() == "results") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      in.close();
      // With the model in /tmp/m, input="geometry/a.xml" becomes input="/tmp/m/geometry/a.xml".
      // The files are changed in place, so these models have folders apart from those the timed
      // child runs use.
      const std::string absolute = std::regex_replace(text.str(), relativePath, "$1=\"" + folder.string() + "/$2\"");
      if (absolute != text.str()) std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << absolute;
    }
    fs::create_directories(folder / "results");
    jobs.push_back((folder / "job_rotate.xml").string());
  }
  // hardware_concurrency may return 0 when the count is unknown; the line then shows 1.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::printf("\nruns at once: %d jobs of %lld parts, rotation on, on host threads (%u cores)\n", jobCount, parts,
              cores);
  std::printf("%8s %4s %9s %9s %9s\n", "threads", "reps", "wall s", "jobs/s", "speed-up");
  // Rate of the one-thread pass, by which the speed-ups are divided. The list of thread counts
  // must therefore begin with 1.
  double single = 0;
  for (int threads : {1, 2, 4}) {
    std::vector<double> t;
    for (int rep = 0; rep < reps; ++rep) {
      std::atomic<int> next{0}, failed{0};
      auto start = std::chrono::steady_clock::now();
      std::vector<std::thread> pool;
      for (int i = 0; i < threads; ++i) {
        pool.emplace_back([&] {
          // The atomic counter hands each job index to one thread. A thread leaves once it draws
          // an index of 4 or more, so a quick thread takes more jobs and none is run twice in a
          // repetition.
          for (int job = next++; job < jobCount; job = next++)
            if (QORBB_run(jobs[static_cast<std::size_t>(job)].c_str()) != QORBB_OK) ++failed;
        });
      }
      // Joining comes before the clock is read, so the wall time covers the slowest thread. It
      // also comes before the throw below, since destroying a thread that is still joinable ends
      // the program.
      for (std::thread& thread : pool) thread.join();
      t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (failed) throw std::runtime_error("a job run on host threads failed");
    }
    // Four jobs in a median of 2 s are 2 jobs per second.
    const double jobsPerSecond = jobCount / median(t);
    if (threads == 1) single = jobsPerSecond;
    std::printf("%8d %4d %9.3f %9.2f %9.2f\n", threads, reps, median(t), jobsPerSecond, jobsPerSecond / single);
  }
}

// Returns the bytes unchanged; a file that cannot be opened gives an empty string.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

// Counts matches that do not overlap: "aa" occurs twice in "aaaa". The searched text must not be
// empty, or the position would never advance.
std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size())) ++n;
  return n;
}

// Generator, floor and one run on a tiny model: the run writes every file
// the floor writes, reports no error, and the flood model fails with one
// event per part.
int smoke(const fs::path& dir) {
  // Deletes the given folder with all its content, so it must not be one that holds anything else.
  fs::remove_all(dir);
  ModelShape shape;
  shape.blocks = 3;
  shape.partsPerBlock = 60;
  shape.blocksPerMaterialFile = 2;
  GeneratedModel model = generateModel(dir / "model", shape, defaultSettingsFile());
  int failures = 0;
  // Records a failed check and carries on, so one smoke run shows all the checks that fail.
  auto check = [&failures](bool ok, const std::string& what) {
    if (!ok) {
      std::cerr << "FAILED: " << what << '\n';
      ++failures;
    }
  };
  // 3 blocks of 60 parts make 180, and 3 blocks at 2 per material file need 2 files.
  check(model.parts == 180 && model.materialFiles == 2, "model size");

  for (const char* jobName : {"job_rotate.xml", "job_single.xml"}) {
    const fs::path job = model.folder / jobName;
    std::vector<std::string> written;
    std::string error;
    {
      // runFloor works from the working folder of this process, so it is switched for the call. It
      // has to be put back before measure, since the job path may be relative to the original
      // folder.
      fs::path cwd = fs::current_path();
      fs::current_path(model.folder);
      bool ok = runFloor(jobName, error, &written);
      fs::current_path(cwd);
      check(ok, std::string("floor on ") + jobName + ": " + error);
    }
    // With rotation there are four variants: 4 x 3 geometry files, 4 zone files and 2 material
    // files, 18 in all. Without it there are 3 + 1 + 2 = 6.
    const std::size_t expected = std::string(jobName) == "job_rotate.xml" ? 4 * 3 + 4 + 2 : 3 + 1 + 2;
    check(written.size() == expected, std::string("floor file count on ") + jobName);
    for (const std::string& f : written) fs::remove(model.folder / f);

    Sample floorSample = measure("floor", job);
    check(floorSample.status == 0 && floorSample.maxRssKiB > 0, std::string("floor child on ") + jobName);
    // The floor's files go before the run starts, so that the existence checks below can only be
    // met by files the run wrote itself.
    for (const std::string& f : written) fs::remove(model.folder / f);

    Sample run = measure("run", job);
    check(run.status == QORBB_OK, std::string("run status on ") + jobName);
    for (const std::string& f : written) check(fs::exists(model.folder / f), "run wrote " + f);
    std::string log = readText(model.folder / (std::string(jobName) == "job_rotate.xml" ? "baseline_log_rotate.xml"
                                                                                        : "baseline_log_single.xml"));
    // The text has no closing quote, so it matches every id that begins with 1, such as 1065.
    check(countOf(log, "id=\"1") == 0, std::string("no error event in ") + jobName);
  }

  // The shape is otherwise kept, so the flood model has 180 parts too, the number of events
  // expected below.
  shape.missingConstructions = true;
  GeneratedModel flood = generateModel(dir / "flood", shape, defaultSettingsFile());
  Sample run = measure("run", flood.folder / "job_single.xml");
  check(run.status == QORBB_FAILED, "flood run fails");
  std::string log = readText(flood.folder / "baseline_log_single.xml");
  check(countOf(log, "id=\"1065\"") == 180, "one event 1065 per part of the flood model");

  std::cout << (failures ? "smoke test failed\n" : "smoke test passed\n");
  return failures ? 1 : 0;
}

// "10000,100000" gives two sizes. An item that does not start with a number makes stoll throw,
// which main reports with exit status 1.
std::vector<long long> parseSizes(const std::string& text) {
  std::vector<long long> sizes;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) sizes.push_back(std::stoll(item));
  return sizes;
}

void usage() {
  std::cout << "usage: qorbb_bench [--quick] [--sizes N,N,...] [--reps N] [--reps-large N] [--ppb N]\n"
               "                   [--seed N] [--dir FOLDER] [--no-flood] [--no-threads] [--rotation on|off|both]\n"
               "       qorbb_bench --generate FOLDER --blocks N --ppb N [--seed N] [--missing] [--mixed-borders]\n"
               "       qorbb_bench --smoke FOLDER\n"
               "Default: sizes 10000,100000,1000000; 5 repetitions (3 for a million parts or more).\n"
               "--quick: sizes 10000,100000, 3 repetitions.\n"
               "Last, jobs per second of four 10,000-part jobs on 1, 2 and 4 host threads (--no-threads: not).\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The form in which measure starts a child; it is tested before the options, as it is not one of
  // them.
  if (args.size() == 3 && args[0] == "--child") return childMain(args[1], args[2]);
  try {
    std::vector<long long> sizes = {10000, 100000, 1000000};
    int reps = 5, repsLarge = 3, ppb = 0, blocks = 0;
    std::uint64_t seed = 1;
    fs::path dir = fs::temp_directory_path() / "qorbb_bench";
    bool flood = true, threads = true, missing = false, mixedBorders = false;
    std::string rotation = "both", generate;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      // Moves i on to the option's value, so the loop does not read that value as an option. a
      // still refers to the option itself, which keeps its name right in the message.
      auto value = [&]() -> const std::string& {
        if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
        return args[++i];
      };
      if (a == "--quick") {
        sizes = {10000, 100000};
        // Options apply in the order given: "--quick --reps 5" measures 5 repetitions, "--reps 5
        // --quick" measures 3.
        reps = repsLarge = 3;
      } else if (a == "--sizes") {
        sizes = parseSizes(value());
      } else if (a == "--reps") {
        reps = std::stoi(value());
      } else if (a == "--reps-large") {
        repsLarge = std::stoi(value());
      } else if (a == "--ppb") {
        ppb = std::stoi(value());
      } else if (a == "--blocks") {
        blocks = std::stoi(value());
      } else if (a == "--seed") {
        seed = std::stoull(value());
      } else if (a == "--dir") {
        dir = value();
      } else if (a == "--no-flood") {
        flood = false;
      } else if (a == "--no-threads") {
        threads = false;
      } else if (a == "--missing") {
        missing = true;
      } else if (a == "--mixed-borders") {
        mixedBorders = true;
      } else if (a == "--rotation") {
        rotation = value();
      } else if (a == "--generate") {
        generate = value();
      } else if (a == "--smoke") {
        // Runs as soon as it is read, so options after the folder are not looked at.
        return smoke(value());
      } else {
        usage();
        return a == "--help" ? 0 : 2;
      }
    }
    if (!generate.empty()) {
      ModelShape shape;
      // Zero or less stands for "not given" and selects the default. --blocks has an effect only
      // together with --generate.
      shape.blocks = blocks > 0 ? blocks : 10;
      shape.partsPerBlock = ppb > 0 ? ppb : 1000;
      shape.seed = seed;
      shape.missingConstructions = missing;
      shape.mixedBorders = mixedBorders;
      GeneratedModel model = generateModel(generate, shape, defaultSettingsFile());
      std::cout << model.parts << " parts, " << shape.blocks << " blocks, " << model.materialFiles
                << " material files in " << model.folder.string() << '\n';
      return 0;
    }

    std::vector<bool> rotations;
    // "both" passes this test and the next, giving rotation on first and then off.
    if (rotation != "off") rotations.push_back(true);
    if (rotation != "on") rotations.push_back(false);
    std::vector<Row> rows;
    for (long long parts : sizes) {
      ModelShape shape = shapeFor(parts, ppb, seed);
      GeneratedModel model = prepare(dir / ("model_" + std::to_string(parts)), shape);
      // Decided by the parts the model really has: a size of 999999 becomes 100 blocks of 9999,
      // thus 999900 parts, and gets the normal number of repetitions.
      const int n = model.parts >= 1000000 ? repsLarge : reps;
      for (bool rotate : rotations) {
        Row row;
        row.parts = model.parts;
        row.rotate = rotate;
        const fs::path job = model.folder / (rotate ? "job_rotate.xml" : "job_single.xml");
        for (int rep = 0; rep < n; ++rep) {
          // Alternate which of the two goes first, so that a drift of the
          // machine's load falls on both alike.
          for (int k = 0; k < 2; ++k) {
            // Repetition 0 measures the run and then the floor, repetition 1 the floor and then
            // the run. Each repetition adds one value of either kind.
            bool runNow = (rep + k) % 2 == 0;
            Sample s = measure(runNow ? "run" : "floor", job);
            if (s.status != 0) throw std::runtime_error(std::string(runNow ? "run" : "floor") + " failed on " +
                                                        job.string());
            (runNow ? row.run : row.floor).push_back(s.seconds);
            (runNow ? row.runCpu : row.floorCpu).push_back(s.cpuSeconds);
            (runNow ? row.runRss : row.floorRss).push_back(static_cast<double>(s.maxRssKiB));
          }
          // Progress goes to standard error, so redirected standard output holds just the tables.
          std::fprintf(stderr, "  %lld parts rotation %s rep %d: run %.3f s floor %.3f s\n", model.parts,
                       rotate ? "on" : "off", rep + 1, row.run.back(), row.floor.back());
        }
        rows.push_back(std::move(row));
      }
    }
    printTable(rows);
    if (flood) floodRows(dir, sizes, reps, seed);
    if (threads) threadRows(dir, 10000, reps, seed);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "qorbb_bench: " << e.what() << '\n';
    return 1;
  }
}
