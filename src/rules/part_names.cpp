/*
 * Builds a construction name from a base and two looked-up extensions. A key without an extension
 * stands in for itself and is flagged, so the name is still complete and the caller can tell which
 * lookup failed.
 */
#include "rules/part_names.h"

namespace qorbb {

PartNameExtension partNameExtension(const PartNameExtensions& extensions, std::string_view key) {
  auto it = extensions.find(key);
  if (it == extensions.end() || it->second.empty()) return {std::string(key), true};
  return {it->second, false};
}

ExtendedPartName extendPartName(const PartNameExtensions& extensions, std::string_view base, std::string_view first,
                                std::string_view second) {
  PartNameExtension firstExt = partNameExtension(extensions, first);
  PartNameExtension secondExt = partNameExtension(extensions, second);
  ExtendedPartName extended;
  extended.name.reserve(base.size() + firstExt.text.size() + secondExt.text.size());
  // With "x" for first and "y" for second, base "W" becomes "Wyx".
  extended.name.append(base).append(secondExt.text).append(firstExt.text);
  extended.firstMissing = firstExt.missing;
  extended.secondMissing = secondExt.missing;
  return extended;
}

}  // namespace qorbb
