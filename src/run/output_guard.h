// Saving output files without ever overwriting a file the run has read.
#pragma once

#include <string>

#include "xml/document.h"

namespace qorbb {

// Remembers a file the run has read, so no output is ever saved over it.
void rememberInputFile(const std::string& path);
// True when path names (now) one of the files the run has read.
bool isInputFile(const std::string& path);
// Saves the document at path unless that is one of the run's input files.
// False when refused or when the save failed.
bool saveOutput(const CXmlDoc& doc, const std::string& path);

}  // namespace qorbb
