// Opening a file of a run: the load, the event of a file that cannot be
// read, its entry among the files read and the check of its version, alike
// for the job, settings, zone, geometry and material files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "events/event_sink.h"
#include "xml/document.h"
#include "xml/model_files.h"

namespace qorbb {

// The "version" a kind of file is read as, and the event of a file whose
// version differs. The event names the file first when its row takes two
// texts; the expected version is its last text.
struct VersionCheck {
  std::string_view version;
  Event differs;
};

// What opening a kind of file checks: the name of its root element, the
// event of a file that cannot be read, and its version (none for a kind
// whose version is not checked).
struct ModelFileKind {
  std::string_view root;
  Event unreadable;
  std::optional<VersionCheck> version;
};

// Loads into doc the file that the model names path, opened where files
// locate it. A file that is missing or not well-formed XML gives none, after
// the kind's unreadable event (naming path). Otherwise the file is entered
// among the files read, a version other than the kind's is reported, and
// the result is the root element, null when the root has another name: the
// reader goes on and finds nothing below it.
[[nodiscard]] std::optional<Element> openModelFile(CXmlDoc& doc, const std::string& path,
                                                   const ModelFileKind& kind, ModelFiles& files, EventSink& events);
// The same for the text of a file that the caller read itself, named path:
// parsed into doc, entered nowhere.
[[nodiscard]] std::optional<Element> parseModelFile(CXmlDoc& doc, std::string_view text, const std::string& path,
                                                    const ModelFileKind& kind, EventSink& events);

}  // namespace qorbb
