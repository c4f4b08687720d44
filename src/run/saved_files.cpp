#include "run/saved_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "run/platform.h"
#include "run/replacement_file.h"

namespace qorbb {
namespace {

// What a target held before its save: nothing, or a file, with its bytes
// when they could be read.
struct Earlier {
  bool present = false;
  std::optional<std::string> bytes;
};

Earlier earlierFile(const std::string& path) {
  Earlier earlier;
  std::filesystem::path file(std::u8string(path.begin(), path.end()));
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(file, ec);
  // A target whose state cannot be told is taken as present: it is never
  // removed on the way back.
  earlier.present = status.type() != std::filesystem::file_type::not_found;
  if (std::filesystem::is_regular_file(status)) earlier.bytes = readFileBytes(file);
  return earlier;
}

bool written(ReplacementFile& file, std::string_view bytes) {
  return file.write(bytes.data(), bytes.size()) && file.finish();
}

}  // namespace

std::optional<std::string> readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool saveFile(const std::string& path, std::string_view bytes) {
  ReplacementFile file(path);
  return file.write(bytes.data(), bytes.size()) && file.commit();
}

FilesSaved saveFiles(const std::vector<FileContent>& files) {
  FilesSaved saved;
  // Every file complete on the disk first; a replacement that goes without
  // its commit removes its temporary file.
  std::vector<std::unique_ptr<ReplacementFile>> replacements;
  for (const FileContent& file : files) {
    replacements.push_back(std::make_unique<ReplacementFile>(file.path));
    if (!written(*replacements.back(), file.bytes)) {
      saved.failed = file.path;
      return saved;
    }
  }
  // What each target holds now, to put it back should a later file fail to
  // take its place.
  std::vector<Earlier> earlier;
  for (const auto& replacement : replacements) earlier.push_back(earlierFile(replacement->target()));
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    if (replacements[i]->commit()) continue;
    saved.failed = files[i].path;
    for (std::size_t done = 0; done < i; ++done) {
      const std::string& target = replacements[done]->target();
      const Earlier& was = earlier[done];
      bool putBack = !was.present ? platform::removeFile(target) : was.bytes && saveFile(target, *was.bytes);
      if (!putBack) saved.keptNew.push_back(files[done].path);
    }
    break;
  }
  return saved;
}

std::string failedSaveMessage(const FilesSaved& saved) {
  std::string message = "cannot write " + saved.failed;
  for (std::size_t i = 0; i < saved.keptNew.size(); ++i)
    message += (i == 0 ? "; already replaced and not put back: " : ", ") + saved.keptNew[i];
  return message;
}

}  // namespace qorbb
