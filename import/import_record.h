// The import record: one JSON file, import_record.json, in the model folder
// that `qorbb import` wrote. It says where the model came from, so that
// `qorbb export` can go back to the same gbXML file and tell when that file
// changed or vanished since the import; which files the import wrote and
// which its runs and reports write, so that a later import over the folder
// tells them from the user's own; and what the import did to the building
// (its summary).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorbb::import {

inline constexpr const char* kImportRecordFile = "import_record.json";

// A file the import wrote: its name in the model folder, its size and the
// SHA-256 of its bytes, so that a file changed since is told apart.
struct RecordedFile {
  std::string name;
  std::uint64_t size = 0;
  std::string sha256;
};

struct ImportRecord {
  // The gbXML file read: its absolute path (UTF-8), its size in bytes and the
  // SHA-256 of its bytes, in lower-case hex.
  std::string sourcePath;
  std::uint64_t sourceSize = 0;
  std::string sourceSha256;
  // The files of the model, as written.
  std::vector<RecordedFile> files;
  // The names of the files that runs of the model's job and its report
  // write in the folder (baseline variants, material files, results, log,
  // the default report page).
  std::vector<std::string> runFiles;
  // What the import did, as JSON text (an object); empty: none recorded.
  std::string summaryJson;
};

// The record as the file holds it: a JSON object, keys in a fixed order,
// ending in a newline.
std::string importRecordText(const ImportRecord& record);

// The record of the file's text; nothing, with why in error, when the text
// is no import record.
std::optional<ImportRecord> parseImportRecord(std::string_view text, std::string& error);

// SHA-256 of the bytes, 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace qorbb::import
