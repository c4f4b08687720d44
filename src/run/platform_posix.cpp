#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "run/platform.h"

namespace qorbb::platform {

std::optional<FileId> fileId(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::string resolvedPath(const std::string& path) {
  // A dangling link at the end names the file a save would create.
  std::string target = saveTarget(path);
  if (target.empty()) target = path;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(target, error);
  if (error) return path;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal().string() : resolved.string();
}

LibraryHandle loadLibrary(const std::string& path) {
  // The job file names a file, like every other path it holds: a bare file
  // name is the file in the working folder, not a name for the loader to
  // search the library path for.
  std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // The core's own symbols stay out of the global namespace, so two cores
  // loaded one after the other never see each other's functions.
  return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findSymbol(LibraryHandle library, const char* name) { return library ? ::dlsym(library, name) : nullptr; }

void unloadLibrary(LibraryHandle library) {
  if (library) ::dlclose(library);
}

namespace {

std::string decimal(unsigned long long value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
    value /= 10;
  } while (value);
  return digits;
}

// The text of the symbolic link at path; false when it cannot be read.
bool readLink(const std::string& path, std::size_t sizeHint, std::string& text) {
  for (std::size_t size = sizeHint > 0 ? sizeHint + 1 : 256; size <= 65536; size *= 2) {
    text.assign(size, '\0');
    ssize_t length = ::readlink(path.c_str(), text.data(), size);
    if (length <= 0) return false;
    // A full buffer may have cut the text: read it again with more room.
    if (static_cast<std::size_t>(length) < size) {
      text.resize(static_cast<std::size_t>(length));
      return true;
    }
  }
  return false;
}

}  // namespace

std::string saveTarget(const std::string& path) {
  std::string target = path;
  // As many links as the kernel itself follows in one path.
  for (int links = 0; links <= 40; ++links) {
    struct stat info;
    // Nothing there (the file to create) or a regular file: the end of the
    // chain. Anything else (a FIFO, a device, a socket, a folder) is not
    // replaced by a save.
    if (target.empty() || ::lstat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return target;
    if (!S_ISLNK(info.st_mode)) break;
    if (links == 40) break;
    std::string named;
    if (!readLink(target, static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0), named)) break;
    if (named.front() == '/') {
      target = std::move(named);
    } else {
      // Relative to the link's folder. The texts are joined, not tidied, so
      // that a ".." after a linked folder goes where the kernel takes it.
      std::string::size_type slash = target.rfind('/');
      target = slash == std::string::npos ? std::move(named) : target.substr(0, slash + 1) + named;
    }
  }
  return std::string();
}

FileHandle createTemporaryFile(const std::string& target, std::string& temporaryPath) {
  if (target.empty() || target.back() == '/') return noFile;
  std::string::size_type slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // The process id keeps two processes apart, the counter two files of one
  // process; a name left behind by a killed run is passed over.
  static std::atomic<unsigned long long> counter{0};
  std::string stem = folder + "." + name + "." + decimal(static_cast<unsigned long long>(::getpid())) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = stem + decimal(counter++) + ".part";
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST || errno == EINTR) continue;
      return noFile;
    }
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) (void)::fchmod(fd, info.st_mode & 07777);
    temporaryPath = std::move(candidate);
    return fd;
  }
  return noFile;
}

bool writeFile(FileHandle file, const char* data, std::size_t size) {
  if (file == noFile) return false;
  int fd = static_cast<int>(file);
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool syncAndCloseFile(FileHandle file) {
  if (file == noFile) return false;
  int fd = static_cast<int>(file);
  bool synced = ::fsync(fd) == 0;
  // A close that fails (a network file system reporting a late write
  // error) is a failed write too; the descriptor is gone either way.
  bool closed = ::close(fd) == 0;
  return synced && closed;
}

void closeFile(FileHandle file) {
  if (file != noFile) ::close(static_cast<int>(file));
}

bool replaceFile(const std::string& from, const std::string& target) {
  // The folder itself is not synced: after a power loss the target is its
  // earlier file or the new one, each complete, and a sync of the folder per
  // file would double the cost of a run's saves.
  return ::rename(from.c_str(), target.c_str()) == 0;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace qorbb::platform
