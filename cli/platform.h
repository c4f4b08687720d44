// The operating-system calls of the command line, one file per platform
// (platform_posix.cpp, platform_win32.cpp); the running of jobs in processes
// of their own, runJobs, is there too.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qorbb::cli {

// The program's arguments as UTF-8 text, the program's name first. On
// Windows they are read from the wide command line (argv holds them in the
// ANSI code page there), and standard output and error are switched to
// write bytes as they are, "\n" without "\r", as on Linux.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Sets a variable of this process's environment, which the library reads
// and the processes started for jobs inherit.
void setEnvironment(const char* name, const char* value);

// The file of the running program; empty when it cannot be told.
std::filesystem::path programFile();

}  // namespace qorbb::cli
