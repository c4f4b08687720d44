/*
 * Streams the events through a libxml2 text writer into the sink and commits only after every step
 * has succeeded. The library scope is declared before the writer, so the writer is also freed
 * under the scope's settings on an early return.
 */
#include "xml/log_writer.h"

#include <libxml/xmlwriter.h>

#include <memory>
#include <new>

#include "xml/library_scope.h"
#include "xml/libxml.h"
#include "xml/number.h"

namespace qorbb {
namespace {

const xmlChar* xs(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

struct WriterDeleter {
  void operator()(xmlTextWriterPtr writer) const { xmlFreeTextWriter(writer); }
};
using Writer = std::unique_ptr<xmlTextWriter, WriterDeleter>;

}  // namespace

bool writeEventLog(OutputSink& file, const std::vector<LogEvent>& events) {
  XmlLibraryScope scope;
  if (!file.good()) return false;
  xmlOutputBufferPtr out = sinkOutput(file, nullptr);
  if (!out) throw std::bad_alloc();
  Writer writer(xmlNewTextWriter(out));
  if (!writer) {
    // The writer owns the buffer only once it has been created; until then the buffer must be
    // closed here.
    xmlOutputBufferClose(out);
    throw std::bad_alloc();
  }
  if (xmlTextWriterSetIndent(writer.get(), 1) < 0 ||
      xmlTextWriterStartDocument(writer.get(), nullptr, "UTF-8", nullptr) < 0) {
    return false;
  }
  bool failed = false;
  // A failure sticks: later calls still run, but the sink is not committed.
  auto check = [&failed](int rc) { failed = failed || rc < 0; };
  check(xmlTextWriterStartElement(writer.get(), xs("log")));
  check(xmlTextWriterStartElement(writer.get(), xs("qorbb")));
  check(xmlTextWriterWriteAttribute(writer.get(), xs("version"), xs(QORBB_VERSION)));
  check(xmlTextWriterEndElement(writer.get()));
  for (const LogEvent& event : events) {
    check(xmlTextWriterStartElement(writer.get(), xs("evn")));
    check(xmlTextWriterWriteAttribute(writer.get(), xs("id"), xs(formatInteger(event.code).c_str())));
    for (std::size_t i = 0; i < event.args.size(); ++i) {
      // Argument names count from 1: code 12 with arguments "a" and "b" gives id="12" data1="a"
      // data2="b".
      std::string name = "data" + formatInteger(static_cast<long long>(i + 1));
      check(xmlTextWriterWriteAttribute(writer.get(), xs(name.c_str()), xs(event.args[i].c_str())));
    }
    check(xmlTextWriterEndElement(writer.get()));
  }
  check(xmlTextWriterEndElement(writer.get()));
  // Freeing the writer closes its buffer without telling whether the last
  // bytes went out: flush first to see it.
  check(xmlTextWriterFlush(writer.get()));
  // Closes the buffer before the commit, so nothing is written to the sink after it.
  writer.reset();
  if (failed) return false;
  return file.commit();
}

}  // namespace qorbb
