// What the command line needs to know of a job file: where its run writes.
#pragma once

#include <string>

namespace qorbb::cli {

struct JobFile {
  bool readable = false;  // the file exists and is well-formed XML
  std::string logPath;    // "results" "log", as written (relative to the working folder)
};

JobFile readJobFile(const std::string& path);

}  // namespace qorbb::cli
