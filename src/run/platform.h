// The few operating-system calls of the library: loading the simulation core
// at run time and telling whether two paths name the same file.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace qorbb::platform {

// Identity of an existing file: device and inode.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileId&) const = default;
};

std::optional<FileId> fileId(const std::string& path);

// A loaded library, or null.
using Library = void*;
Library loadLibrary(const std::string& path);
void* findSymbol(Library library, const char* name);
void unloadLibrary(Library library);

}  // namespace qorbb::platform
