// Baseline construction names: a base name followed by the part-name
// extensions of the settings for a table row and an occupancy.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace qorbb {

// The "ext" text of every name key (an occupancy, class, row or input class
// name) that the settings give one for.
using PartNameExtensions = std::map<std::string, std::string, std::less<>>;

struct PartNameExtension {
  std::string text;      // the extension; the key itself when missing
  bool missing = false;  // the settings give no extension (or an empty one) for the key
};

PartNameExtension partNameExtension(const PartNameExtensions& extensions, std::string_view key);

struct ExtendedPartName {
  std::string name;
  bool firstMissing = false;
  bool secondMissing = false;
};

// base + extension(second) + extension(first): for a window copy the
// proposed name, the row's extension and the occupancy's.
ExtendedPartName extendPartName(const PartNameExtensions& extensions, std::string_view base, std::string_view first,
                                std::string_view second);

}  // namespace qorbb
