// The import record: one JSON file, import_record.json, in the model folder
// that `qorbb import` wrote. It says where the model came from, so that
// `qorbb export` can go back to the same gbXML file and tell when that file
// changed or vanished since the import.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qorbb::import {

inline constexpr const char* kImportRecordFile = "import_record.json";

struct ImportRecord {
  // The gbXML file read: its absolute path (UTF-8), its size in bytes and the
  // SHA-256 of its bytes, in lower-case hex.
  std::string sourcePath;
  std::uint64_t sourceSize = 0;
  std::string sourceSha256;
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
