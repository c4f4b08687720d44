#include "pdf.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "run/saved_files.h"

namespace qorbb::report {

namespace fs = std::filesystem;

#ifdef _WIN32
// The Windows build prints no PDF: Chromium is run the POSIX way only.
std::optional<fs::path> findProgram(std::string_view, std::string_view) { return std::nullopt; }

std::string printPdf(const std::string&, const std::string&) {
  return "cannot print the PDF: the Windows build of qorbb prints no PDF; open the HTML page in a browser and "
         "print it from there";
}
#else
namespace {

// Chromium prints a page of this kind in a second or two; a run that takes
// this long is stuck.
constexpr std::chrono::seconds printTimeout{120};

// A fresh folder for the page, Chromium's profile and the PDF, removed with
// everything in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "qorbb-pdf-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string lastLines(const fs::path& file, size_t count) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  std::string text;
  for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) text += "\n  " + lines[i];
  return text;
}

// The environment of this process with the home and the XDG folders in
// home, so that the browser keeps its crash-report settings and caches there
// rather than in the user's own home.
std::vector<std::string> environmentWithHome(const fs::path& home) {
  const std::string folders[][2] = {{"HOME", ""}, {"XDG_CONFIG_HOME", ".config"}, {"XDG_CACHE_HOME", ".cache"},
                                    {"XDG_DATA_HOME", ".local/share"}};
  std::vector<std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view variable(*entry);
    bool replaced = false;
    for (const auto& [name, folder] : folders) replaced |= variable.substr(0, name.size() + 1) == name + "=";
    if (!replaced) variables.emplace_back(variable);
  }
  for (const auto& [name, folder] : folders)
    variables.push_back(name + "=" + (folder.empty() ? home : home / folder).string());
  return variables;
}

// Runs the program with the arguments and the environment, its output going
// to log; the exit status, or -1 when it could not be started, ended by a
// signal or was stopped after the timeout (timedOut then set).
int runProgram(const fs::path& program, const std::vector<std::string>& args, std::vector<std::string> environment,
               const fs::path& log, bool& timedOut) {
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return -1;
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(out);
    return -1;
  }
  if (pid == 0) {
    // Its own process group, so that a stuck browser goes with all its helpers.
    ::setpgid(0, 0);
    int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out);
  ::setpgid(pid, pid);
  auto deadline = std::chrono::steady_clock::now() + printTimeout;
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      timedOut = true;
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::optional<fs::path> findProgram(std::string_view program, std::string_view path) {
  while (true) {
    size_t colon = path.find(':');
    std::string_view folder = path.substr(0, colon);
    // An empty entry of PATH stands for the current folder.
    fs::path candidate = fs::path(folder.empty() ? std::string_view(".") : folder) / program;
    if (::access(candidate.c_str(), X_OK) == 0) {
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec)) return fs::absolute(candidate, ec);
    }
    if (colon == std::string_view::npos) return std::nullopt;
    path.remove_prefix(colon + 1);
  }
}

#endif

std::string fileUrl(const fs::path& absolute) {
  std::string url = "file://";
  for (unsigned char c : absolute.string()) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/')
      url += static_cast<char>(c);
    else
      url += fmt::format("%{:02X}", c);
  }
  return url;
}

#ifndef _WIN32
std::string printPdf(const std::string& page, const std::string& pdf) {
  const char* pathVariable = std::getenv("PATH");
  std::optional<fs::path> chromium;
  for (std::string_view name : chromiumNames)
    if ((chromium = findProgram(name, pathVariable ? pathVariable : ""))) break;
  if (!chromium)
    return "cannot print the PDF: Chromium is not installed (no chromium or chromium-browser on the PATH; "
           "on Debian: apt-get install chromium)";

  ScratchFolder scratch;
  if (scratch.path().empty()) return fmt::format("cannot print the PDF: no scratch folder: {}", std::strerror(errno));
  fs::path html = scratch.path() / "report.html";
  fs::path printed = scratch.path() / "report.pdf";
  fs::path log = scratch.path() / "chromium.log";
  {
    std::ofstream file(html, std::ios::binary);
    file << page;
    file.close();
    if (!file) return fmt::format("cannot print the PDF: cannot write {}", html.string());
  }

  std::vector<std::string> args = {"--headless",
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--disable-dev-shm-usage",
                                   "--no-pdf-header-footer",
                                   "--user-data-dir=" + (scratch.path() / "profile").string(),
                                   "--print-to-pdf=" + printed.string()};
  // Chromium refuses to start its sandbox as root; for anyone else it stays on.
  if (::geteuid() == 0) args.insert(args.begin(), "--no-sandbox");
  args.push_back(fileUrl(html));

  bool timedOut = false;
  const fs::path home = scratch.path() / "home";
  std::error_code made;
  fs::create_directory(home, made);
  int status = runProgram(*chromium, args, environmentWithHome(home), log, timedOut);
  std::error_code ec;
  if (timedOut)
    return fmt::format("cannot print the PDF: {} did not finish within {} s", chromium->string(), printTimeout.count());
  if (status != 0 || !fs::is_regular_file(printed, ec) || fs::file_size(printed, ec) == 0)
    return fmt::format("cannot print the PDF: {} failed{}{}", chromium->string(),
                       status > 0 ? fmt::format(" (exit status {})", status) : std::string(), lastLines(log, 5));

  // Saved like every other output of the report: a reader never sees half a
  // PDF, and a failed save keeps the earlier one.
  const std::optional<std::string> bytes = readFileBytes(printed);
  if (!bytes) return fmt::format("cannot print the PDF: cannot read {}", printed.string());
  if (!saveFile(pdf, *bytes)) return fmt::format("cannot write {}", pdf);
  return {};
}

#endif

}  // namespace qorbb::report
