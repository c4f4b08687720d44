/*
 * Parses the whole file, checks its root, then turns the "evn" elements into events in document
 * order. The first problem ends the reading, and events gathered before a bad id stay in the
 * result.
 */
#include "xml/log_reader.h"

#include <charconv>

#include "xml/document.h"
#include "xml/library_scope.h"
#include "xml/number.h"

namespace qorbb {

EventLogFile readEventLogFile(const std::string& path) {
  XmlLibraryScope scope;
  EventLogFile log;
  CXmlDoc doc;
  doc.load(path);
  if (!doc.hasDocument()) {
    log.problem = "log file " + path + " is missing or not well-formed XML";
    return log;
  }
  Element root = doc.rootElement("log");
  if (!root) {
    log.problem = path + " is not a qorbb log file (its root is not \"log\")";
    return log;
  }
  if (Element qorbb = findChild(root, "qorbb")) {
    log.hasVersion = true;
    log.version = getAttribute(qorbb, "version");
  }
  for (Element node = findChild(root, "evn"); node; node = findNextSibling(node, "evn")) {
    std::string id = getAttribute(node, "id");
    LogEvent event;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), event.code);
    // The whole text must be a number: "12" gives 12, while "12a", "+12" and an empty id are
    // refused.
    if (ec != std::errc() || end != id.data() + id.size()) {
      log.problem = "log file " + path + " holds an event with id \"" + id + "\"";
      return log;
    }
    for (int i = 1;; ++i) {
      std::string name = "data" + formatInteger(i);
      // Tests for presence, not text, so an empty argument is kept: data1="a", data2="" and
      // data4="b" give two arguments.
      if (!hasAttribute(node, name)) break;
      event.args.push_back(getAttribute(node, name));
    }
    log.events.push_back(std::move(event));
  }
  log.read = true;
  return log;
}

}  // namespace qorbb
