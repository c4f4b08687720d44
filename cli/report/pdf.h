// Printing the report page to PDF through a headless Chromium found on the
// PATH. Nothing of the page is fetched: it is a self-contained file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorbb::report {

// The programs tried, in order, on every folder of PATH.
inline constexpr std::string_view chromiumNames[] = {"chromium", "chromium-browser"};

// The first executable file named program in a folder of path (a PATH value).
std::optional<std::filesystem::path> findProgram(std::string_view program, std::string_view path);

// A file:// URL of an absolute path, every byte but the unreserved ones and
// "/" percent-encoded.
std::string fileUrl(const std::filesystem::path& absolute);

// Prints page (an HTML text) to pdf (a path in UTF-8 text). Returns empty
// text on success, else a sentence saying what went wrong (no Chromium on the
// PATH, Chromium failed or timed out, the PDF could not be written). pdf is
// replaced only on success, and then whole.
std::string printPdf(const std::string& page, const std::string& pdf);

}  // namespace qorbb::report
