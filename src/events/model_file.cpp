#include "events/model_file.h"

#include <vector>

#include "xml/format_names.h"

namespace qorbb {

std::optional<Element> openModelFile(CXmlDoc& doc, const std::string& path, const ModelFileKind& kind,
                                     ModelFiles& files, EventSink& events) {
  const std::string opened = files.located(path);
  doc.load(opened, path);
  if (!doc.hasDocument()) {
    events.report(kind.unreadable, {path});
    return std::nullopt;
  }
  files.entered(opened);
  Element root = doc.rootElement(kind.root);
  if (const std::optional<VersionCheck>& check = kind.version) {
    namespace common = names::common;
    if (getAttribute(findChild(root, common::version), common::value) != check->version) {
      std::vector<std::string> args;
      if (eventArgumentCount(check->differs) == 2) args.push_back(path);
      args.emplace_back(check->version);
      events.report(check->differs, std::move(args));
    }
  }
  return root;
}

}  // namespace qorbb
