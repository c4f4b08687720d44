// The operating-system calls of the library on Windows. Every path the
// library is given is UTF-8 text, as on Linux; it is turned into the wide
// text of Windows' own calls here and nowhere else.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <system_error>

#include "run/platform.h"

namespace qorbb::platform {
namespace {

// The UTF-16 text of a UTF-8 path; empty for an empty path or one that is no
// valid UTF-8.
std::wstring widePath(const std::string& path) {
  if (path.empty() || path.size() > static_cast<size_t>(INT_MAX)) return {};
  int size = static_cast<int>(path.size());
  int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length) != length)
    return {};
  // A path holding a zero character would name another file than its text.
  if (wide.find(L'\0') != std::wstring::npos) return {};
  return wide;
}

std::wstring fullPath(const std::wstring& path) {
  DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return {};
  std::wstring full(length, L'\0');
  DWORD written = ::GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return {};
  full.resize(written);
  return full;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

std::optional<FileId> fileId(const std::string& path) {
  std::wstring wide = widePath(path);
  if (wide.empty()) return std::nullopt;
  // Opened for no access at all, shared with everyone, folders included:
  // only the file's identity is read.
  Handle file(::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  // The volume and the file's index on it: the same for every path text,
  // letter case, short name or hard link of the file.
  return FileId{info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::string resolvedPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path given(std::u8string(path.begin(), path.end()));
  std::filesystem::path absolute = std::filesystem::absolute(given, error);
  if (error) return path;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  if (error) resolved = absolute.lexically_normal();
  // Windows file names are one file in any letter case.
  std::wstring wide = resolved.wstring();
  if (!wide.empty()) ::CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  std::u8string text = std::filesystem::path(wide).u8string();
  return std::string(text.begin(), text.end());
}

LibraryHandle loadLibrary(const std::string& path) {
  std::wstring wide = widePath(path);
  if (wide.empty()) return nullptr;
  // The job file names a file, like every other path it holds: a bare file
  // name is the file in the working folder, not a name for the loader to
  // search the DLL search path for.
  if (wide.find_first_of(L"/\\:") == std::wstring::npos) wide = L".\\" + wide;
  // The full path with backslashes; the libraries the core itself needs are
  // then looked for beside it first.
  std::wstring full = fullPath(wide);
  if (full.empty()) return nullptr;
  // A library that cannot be loaded is reported in the log, never in a
  // message box.
  DWORD previous = 0;
  ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
  HMODULE library = ::LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ::SetThreadErrorMode(previous, nullptr);
  return library;
}

void* findSymbol(LibraryHandle library, const char* name) {
  return library ? reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name)) : nullptr;
}

void unloadLibrary(LibraryHandle library) {
  if (library) ::FreeLibrary(static_cast<HMODULE>(library));
}

// Symbolic links are not followed on Windows: a save replaces the file
// that the path itself names.
std::string saveTarget(const std::string& path) {
  std::wstring wide = widePath(path);
  if (wide.empty()) return path;
  // Nothing there (the file to create) or a file on a disk: the path itself.
  // A folder or a device ("NUL", "CON", a named pipe) is not replaced.
  Handle file(::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) return path;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(file.get()) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::string();
  return path;
}

FileHandle createTemporaryFile(const std::string& target, std::string& temporaryPath) {
  if (target.empty() || target.back() == '/' || target.back() == '\\') return noFile;
  std::string::size_type slash = target.find_last_of("/\\");
  std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // The process id keeps two processes apart, the counter two files of one
  // process; a name left behind by a killed run is passed over.
  static std::atomic<unsigned long long> counter{0};
  std::string stem = folder + "." + name + "." + std::to_string(::GetCurrentProcessId()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = stem + std::to_string(counter++) + ".part";
    std::wstring wide = widePath(candidate);
    if (wide.empty()) return noFile;
    // Not inherited by processes the host starts; others may read it, and
    // it may be renamed while open.
    HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      return noFile;
    }
    temporaryPath = std::move(candidate);
    return reinterpret_cast<FileHandle>(file);
  }
  return noFile;
}

bool writeFile(FileHandle file, const char* data, std::size_t size) {
  if (file == noFile) return false;
  HANDLE handle = reinterpret_cast<HANDLE>(file);
  while (size > 0) {
    DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(handle, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool syncAndCloseFile(FileHandle file) {
  if (file == noFile) return false;
  HANDLE handle = reinterpret_cast<HANDLE>(file);
  bool flushed = ::FlushFileBuffers(handle) != 0;
  bool closed = ::CloseHandle(handle) != 0;
  return flushed && closed;
}

void closeFile(FileHandle file) {
  if (file != noFile) ::CloseHandle(reinterpret_cast<HANDLE>(file));
}

bool replaceFile(const std::string& from, const std::string& target) {
  std::wstring wideFrom = widePath(from);
  std::wstring wideTarget = widePath(target);
  if (wideFrom.empty() || wideTarget.empty()) return false;
  // One rename over the target; it returns once the new name is on the disk.
  return ::MoveFileExW(wideFrom.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool removeFile(const std::string& path) {
  std::wstring wide = widePath(path);
  return !wide.empty() && ::DeleteFileW(wide.c_str()) != 0;
}

}  // namespace qorbb::platform
