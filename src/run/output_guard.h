// Saving output files without ever overwriting a file the run has read.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "run/platform.h"
#include "xml/document.h"

namespace qorbb {

// The files a run has read, by identity: no output may be saved over one.
using InputFiles = std::set<platform::FileId>;

// Enters a file the run has read among its input files.
void rememberInputFile(InputFiles& inputFiles, const std::string& path);
// True when path names (now) one of the input files.
bool isInputFile(const InputFiles& inputFiles, const std::string& path);
// The first two paths of the list that name one file once resolved
// (links followed, "." and ".." taken away); none when every path names a
// file of its own.
std::optional<std::pair<std::string, std::string>> sameFile(const std::vector<std::string>& paths);
// Whether the path resolves (links followed) to a file inside the folder
// of the job file at jobPath, or below it.
bool liesInJobFolder(const std::string& jobPath, const std::string& path);

// What the host asked of every run through the environment: QORBB_NO_CORE=1
// refuses every simulation core library, QORBB_CONFINE=1 keeps every output
// inside the job file's folder.
bool coresRefused();
bool outputsConfined();

// Saves the document at path unless that is one of the input files. False
// when refused or when the save failed.
bool saveOutput(const InputFiles& inputFiles, const CXmlDoc& doc, const std::string& path);

}  // namespace qorbb
