// Whole files saved by the hosts' own commands (the report page and data,
// an imported model) the way a run saves its outputs: through
// ReplacementFile, so that a target is either its earlier file or the new
// complete one, and no temporary file outlives a save.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorbb {

// The bytes of the file at path; none when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// Saves bytes as the file at path (UTF-8 text), all or nothing. False when
// the file could not be saved; it is then as it was, absent or its earlier
// complete file.
[[nodiscard]] bool saveFile(const std::string& path, std::string_view bytes);

struct FileContent {
  std::string path;  // UTF-8 text
  std::string_view bytes;
};

// What saveFiles did. failed is empty when every file was saved.
struct FilesSaved {
  std::string failed;                // the path of the file that could not be saved
  std::vector<std::string> keptNew;  // files already replaced that could not be put back
};

// Saves the files as one: every new file is written and flushed to the disk
// beside its target before any of them takes its target's place, so that a
// failure while writing (a full disk, a file-size limit) leaves every target
// as it was. Should one file then fail to take its place (a folder or a file
// held open by another program in the way), the files already replaced get
// their earlier bytes back, or are removed when they are new; the few that
// cannot be put back are named in keptNew, each still a whole file.
FilesSaved saveFiles(const std::vector<FileContent>& files);

// What a host tells its user of a failed saveFiles: "cannot write PATH", and
// the files already replaced that could not be put back.
std::string failedSaveMessage(const FilesSaved& saved);

}  // namespace qorbb
