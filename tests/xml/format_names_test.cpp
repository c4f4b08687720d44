// The format names against the files of the five formats that ship with the
// project: the example office, the installed settings and the test models.
// Every element and attribute those files carry is named for its format, and
// every name is carried by one of them, so a misspelt name shows up here
// instead of as a file that its reader and writer agree on but nobody else
// can read.
#include "xml/format_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "rules/vocabulary.h"
#include "xml/document.h"

namespace qorbb {
namespace {

namespace fs = std::filesystem;

struct Format {
  std::string_view root;
  std::span<const std::string_view> every;
};

const Format formats[] = {
    {names::job::root, names::job::every},           {names::settings::root, names::settings::every},
    {names::zone::root, names::zone::every},         {names::geometry::root, names::geometry::every},
    {names::material::root, names::material::every},
};

bool contains(std::span<const std::string_view> list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

bool contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// The files of the project in one of the five formats; the hostile inputs
// are left out, as they are about what a file must not do.
std::vector<fs::path> formatFiles() {
  std::vector<fs::path> files;
  for (const char* folder : {QORBB_EXAMPLES_DIR, QORBB_DATA_DIR, QORBB_FIXTURES_DIR}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      const fs::path& path = entry.path();
      if (path.extension() != ".xml" || path.string().find("hostile") != std::string::npos) continue;
      files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Where the settings name things themselves: an extension's element bears
// the name it extends, and a climate table's rows bear their class or row
// names, with the table's columns as attributes.
enum class Naming { byFormat, freeElement, tableRow };

Naming settingsNaming(Element element) {
  const std::string parent = elementName(parentElement(element));
  if (parent == names::settings::partNameExtensions) return Naming::freeElement;
  if (contains(climateTableNames(), parent)) return Naming::tableRow;
  return Naming::byFormat;
}

bool isTableColumn(std::string_view attribute) {
  return contains(climateColumnNames(), attribute) || attribute == names::settings::wwrBand ||
         attribute == names::settings::srrBand;
}

// The names as "root: name", each with the first file that shows it.
std::string listed(const std::map<std::string, std::string>& names) {
  std::string text;
  for (const auto& [name, where] : names) text += "\n  " + name + (where.empty() ? "" : " (" + where + ")");
  return text;
}

TEST(FormatNames, TheProjectsFilesCarryEveryNameAndNoOther) {
  std::set<std::string> carried;
  std::map<std::string, std::string> unnamed;
  for (const fs::path& path : formatFiles()) {
    CXmlDoc doc;
    doc.load(path.string());
    const Format* format = nullptr;
    for (const Format& f : formats) {
      if (doc.rootElement(f.root)) format = &f;
    }
    if (!format) continue;
    const bool settings = format->root == names::settings::root;
    auto check = [&](bool named, const std::string& name) {
      if (!named) unnamed.try_emplace(std::string(format->root) + ": " + name, path.filename().string());
      carried.insert(name);
    };
    for (Element e = doc.rootElement(format->root); e; e = nextElementInDocumentOrder(e)) {
      const std::string name = elementName(e);
      const Naming naming = settings ? settingsNaming(e) : Naming::byFormat;
      if (naming == Naming::byFormat && !(settings && contains(climateTableNames(), name))) {
        check(contains(format->every, name), name);
      }
      std::map<std::string, std::string> attributes;
      ASSERT_TRUE(collectAttributes(e, attributes));
      for (const auto& [attribute, value] : attributes) {
        check(naming == Naming::tableRow ? isTableColumn(attribute) : contains(format->every, attribute), attribute);
      }
    }
  }
  EXPECT_TRUE(unnamed.empty()) << "names the files carry that their format does not name:" << listed(unnamed);

  std::map<std::string, std::string> uncarried;
  for (const Format& format : formats) {
    for (std::string_view name : format.every) {
      if (!carried.contains(std::string(name)))
        uncarried.emplace(std::string(format.root) + ": " + std::string(name), "");
    }
  }
  EXPECT_TRUE(uncarried.empty()) << "names that no file carries:" << listed(uncarried);
}

}  // namespace
}  // namespace qorbb
