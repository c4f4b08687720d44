#include <dlfcn.h>
#include <sys/stat.h>

#include "run/platform.h"

namespace qorbb::platform {

std::optional<FileId> fileId(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

Library loadLibrary(const std::string& path) {
  // The job file names a file, like every other path it holds: a bare file
  // name is the file in the working folder, not a name for the loader to
  // search the library path for.
  std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // The core's own symbols stay out of the global namespace, so two cores
  // loaded one after the other never see each other's functions.
  return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findSymbol(Library library, const char* name) { return library ? ::dlsym(library, name) : nullptr; }

void unloadLibrary(Library library) {
  if (library) ::dlclose(library);
}

}  // namespace qorbb::platform
