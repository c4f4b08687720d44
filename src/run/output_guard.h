// Saving output files without ever overwriting a file the run has read.
#pragma once

#include <set>
#include <string>

#include "run/platform.h"
#include "xml/document.h"

namespace qorbb {

// The files a run has read, by identity: no output may be saved over one.
using InputFiles = std::set<platform::FileId>;

// Enters a file the run has read among its input files.
void rememberInputFile(InputFiles& inputFiles, const std::string& path);
// True when path names (now) one of the input files.
bool isInputFile(const InputFiles& inputFiles, const std::string& path);
// Saves the document at path unless that is one of the input files. False
// when refused or when the save failed.
bool saveOutput(const InputFiles& inputFiles, const CXmlDoc& doc, const std::string& path);

}  // namespace qorbb
