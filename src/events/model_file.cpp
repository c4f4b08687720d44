/*
 * Opens a model file, from a path or from text already in memory, and gives its root element. Both
 * ways report the kind's unreadable event and return nothing when no document results. A differing
 * version is reported too, but the root is still returned and reading can go on.
 */
#include "events/model_file.h"

#include <vector>

#include "xml/format_names.h"

namespace qorbb {

namespace {

// The root element of a document that was read, with its version checked.
Element checkedRoot(const CXmlDoc& doc, const std::string& path, const ModelFileKind& kind, EventSink& events) {
  Element root = doc.rootElement(kind.root);
  if (const std::optional<VersionCheck>& check = kind.version) {
    namespace common = names::common;
    if (getAttribute(findChild(root, common::version), common::value) != check->version) {
      // The arguments must match the event's catalogue row, which EventSink asserts: path and
      // expected version for a row of two, otherwise the version alone.
      std::vector<std::string> args;
      if (eventArgumentCount(check->differs) == 2) args.push_back(path);
      args.emplace_back(check->version);
      events.report(check->differs, std::move(args));
    }
  }
  return root;
}

}  // namespace

std::optional<Element> openModelFile(CXmlDoc& doc, const std::string& path, const ModelFileKind& kind,
                                     ModelFiles& files, EventSink& events) {
  const std::string opened = files.located(path);
  doc.load(opened, path);
  if (!doc.hasDocument()) {
    events.report(kind.unreadable, {path});
    return std::nullopt;
  }
  // Reached only once a document was read, so an unreadable file is never entered; events name the
  // path as given, not the located one.
  files.entered(opened);
  return checkedRoot(doc, path, kind, events);
}

std::optional<Element> parseModelFile(CXmlDoc& doc, std::string_view text, const std::string& path,
                                      const ModelFileKind& kind, EventSink& events) {
  doc.parse(text, path);
  if (!doc.hasDocument()) {
    events.report(kind.unreadable, {path});
    return std::nullopt;
  }
  return checkedRoot(doc, path, kind, events);
}

}  // namespace qorbb
