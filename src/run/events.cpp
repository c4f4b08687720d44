#include "run/events.h"

#include <libxml/xmlwriter.h>

#include "xml/number.h"

namespace qorbb {
namespace {

// The identity of an event as one string: each part carries its length so
// that no argument text can be mistaken for a separator.
std::string eventKey(const LogEvent& event) {
  std::string key = formatInteger(event.code);
  for (const std::string& arg : event.args) {
    key += '|';
    key += formatInteger(static_cast<long long>(arg.size()));
    key += ':';
    key += arg;
  }
  return key;
}

const xmlChar* xs(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

}  // namespace

EventLog& eventLog() {
  static EventLog log;
  return log;
}

void reportEvent(int code, std::vector<std::string> args) {
  EventLog& log = eventLog();
  LogEvent event{code, std::move(args)};
  log.index.insert(eventKey(event));
  log.events.push_back(std::move(event));
}

void reportEventOnce(int code, std::vector<std::string> args) {
  EventLog& log = eventLog();
  LogEvent event{code, std::move(args)};
  std::string key = eventKey(event);
  if (log.index.contains(key)) return;
  log.index.insert(std::move(key));
  log.events.push_back(std::move(event));
}

bool writeLogFile(const std::string& path) {
  if (path.empty()) return true;
  xmlTextWriterPtr writer = xmlNewTextWriterFilename(path.c_str(), 0);
  if (!writer) return true;
  if (xmlTextWriterSetIndent(writer, 1) < 0 || xmlTextWriterStartDocument(writer, nullptr, "UTF-8", nullptr) < 0) {
    xmlFreeTextWriter(writer);
    return true;
  }
  bool failed = false;
  auto check = [&failed](int rc) { failed = failed || rc < 0; };
  check(xmlTextWriterStartElement(writer, xs("log")));
  check(xmlTextWriterStartElement(writer, xs("qorbb")));
  check(xmlTextWriterWriteAttribute(writer, xs("version"), xs("4.6.17")));
  check(xmlTextWriterEndElement(writer));
  for (const LogEvent& event : eventLog().events) {
    check(xmlTextWriterStartElement(writer, xs("evn")));
    check(xmlTextWriterWriteAttribute(writer, xs("id"), xs(formatInteger(event.code).c_str())));
    for (std::size_t i = 0; i < event.args.size(); ++i) {
      std::string name = "data" + formatInteger(static_cast<long long>(i + 1));
      check(xmlTextWriterWriteAttribute(writer, xs(name.c_str()), xs(event.args[i].c_str())));
    }
    check(xmlTextWriterEndElement(writer));
  }
  check(xmlTextWriterEndElement(writer));
  // Freeing the writer flushes and closes the file; a failed flush shows in
  // the closing of the output buffer only, so flush first to see it.
  check(xmlTextWriterFlush(writer));
  xmlFreeTextWriter(writer);
  return failed;
}

}  // namespace qorbb
