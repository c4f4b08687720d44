/*
 * Turns the XML log of a run into a LogFile, taking the "evn" children of the root as events in
 * document order. Each failure sets problem and returns at once, so ok becomes true only after the
 * last node. Events read before a bad id stay in the result, so the list is complete only when ok
 * is set.
 */
#include "log_file.h"

#include <charconv>

#include <fmt/format.h>

#include "xml_read.h"

namespace qorbb::cli {

LogFile readLogFile(const std::string& path) {
  LogFile log;
  XmlDocPtr doc = readXmlFile(path);
  if (!doc) {
    log.problem = fmt::format("log file {} is missing or not well-formed XML", path);
    return log;
  }
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!hasName(root, "log")) {
    log.problem = fmt::format("{} is not a qorbb log file (its root is not \"log\")", path);
    return log;
  }
  for (xmlNode* node = root->children; node; node = node->next) {
    if (!hasName(node, "evn")) continue;
    std::string id = attribute(node, "id");
    LoggedEvent event;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), event.code);
    // The end check also rejects an id such as "12x", where from_chars reads 12 and stops at the
    // x.
    if (ec != std::errc() || end != id.data() + id.size()) {
      log.problem = fmt::format("log file {} holds an event with id \"{}\"", path, id);
      return log;
    }
    // data1, data2, ... stop at the first one missing.
    for (int i = 1;; ++i) {
      std::string name = fmt::format("data{}", i);
      if (!xmlHasProp(node, reinterpret_cast<const xmlChar*>(name.c_str()))) break;
      event.data.push_back(attribute(node, name.c_str()));
    }
    log.events.push_back(std::move(event));
  }
  log.ok = true;
  return log;
}

}  // namespace qorbb::cli
