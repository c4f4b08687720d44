// The few operating-system calls of the library: loading the simulation core
// at run time, telling whether two paths name the same file, and writing a
// file so that it takes the place of its target only once it is complete.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace qorbb::platform {

// Identity of an existing file: device and inode.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileId&) const = default;
};

std::optional<FileId> fileId(const std::string& path);

// The path as the file system resolves it: absolute, links followed as far
// as they lead, "." and ".." taken away; on Windows in one letter case. Two
// paths of one result name the same file (or the same file to create).
std::string resolvedPath(const std::string& path);

// The handle of a loaded library, or null.
using LibraryHandle = void*;
LibraryHandle loadLibrary(const std::string& path);
void* findSymbol(LibraryHandle library, const char* name);
void unloadLibrary(LibraryHandle library);

// A library loaded at run time, unloaded when its owner goes; move-only.
class Library {
 public:
  Library() noexcept = default;
  // Loads the library at path; the object is empty when that fails.
  explicit Library(const std::string& path) : handle_(loadLibrary(path)) {}
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  Library(Library&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Library& operator=(Library&& other) noexcept {
    if (this != &other) {
      unload();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  ~Library() { unload(); }

  explicit operator bool() const noexcept { return handle_ != nullptr; }
  // The address of the exported symbol; null when there is none.
  void* symbol(const char* name) const { return findSymbol(handle_, name); }

 private:
  void unload() noexcept {
    if (handle_) unloadLibrary(std::exchange(handle_, nullptr));
  }
  LibraryHandle handle_ = nullptr;
};

// An open file written by the library (a descriptor, or a handle cast to an
// integer), or noFile.
using FileHandle = std::intptr_t;
inline constexpr FileHandle noFile = -1;

// The file a save to path finally replaces: path itself, or, when path is a
// symbolic link, the file at the end of its chain of links (a relative link
// read from the link's own folder; a dangling link names the file to
// create), so that the link stays and the file it names is replaced. Empty
// when the chain cannot be followed (a loop, a link that cannot be read) or
// ends at something other than a regular file (a FIFO, a device, a folder):
// a save replaces nothing else.
std::string saveTarget(const std::string& path);

// Creates a new, empty file in the folder of target, under a name that
// starts with "." and the target's file name and ends in ".part", so that
// no run takes it for one of its outputs and no reader for a model file.
// Its path goes to temporaryPath. A target that exists lends the new file
// its permissions. noFile when the file cannot be created.
FileHandle createTemporaryFile(const std::string& target, std::string& temporaryPath);

// Writes every byte. False on any error: a full disk, a file-size limit.
[[nodiscard]] bool writeFile(FileHandle file, const char* data, std::size_t size);

// Flushes the file's contents to the disk and closes it. False when the
// flush or the close fails; the file is closed in every case.
[[nodiscard]] bool syncAndCloseFile(FileHandle file);

// Closes the file without flushing it (a write given up).
void closeFile(FileHandle file);

// Puts the file at from in the place of target in one step: a reader sees
// either the earlier target or the new file, never a mix. False when the
// rename fails, and then both files are as they were.
[[nodiscard]] bool replaceFile(const std::string& from, const std::string& target);

// Removes a file. False when it could not be removed.
[[nodiscard]] bool removeFile(const std::string& path);

}  // namespace qorbb::platform
