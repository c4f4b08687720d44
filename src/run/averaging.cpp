// Averaging the result files of the rotated variants: the k-th record of
// the first file gets the mean of the k-th records of all files.
#include <map>

#include "run/events.h"
#include "run/output_guard.h"
#include "run/phases.h"
#include "run/run_state.h"
#include "xml/number.h"

namespace qorbb {

const std::vector<std::string> excludedAttributeNames = {"period", "month", "day", "hour"};

namespace {

bool isRecordElement(xmlNodePtr node) {
  if (!node->name) return false;
  std::string_view name(reinterpret_cast<const char*>(node->name));
  return name == "values" || name == "gained" || name == "emitted" || name == "key_values";
}

// One step in document order: into the children, else on to the next
// sibling, else up to the nearest ancestor that has one.
xmlNodePtr nextInDocumentOrder(xmlNodePtr node) {
  if (node->children && node->type != XML_ENTITY_REF_NODE) return node->children;
  while (node) {
    if (node->next) return node->next;
    node = node->parent;
    if (node && node->type == XML_DOCUMENT_NODE) return nullptr;
  }
  return nullptr;
}

}  // namespace

bool advanceCursors(std::vector<Element>& cursors) {
  for (Element& cursor : cursors) {
    if (!cursor) return false;
    do {
      cursor = nextInDocumentOrder(cursor);
      if (!cursor) return false;
    } while (!isRecordElement(cursor));
  }
  return true;
}

bool averageResults() {
  const RunState& state = runState();
  if (state.averagedResultPath.empty() || state.resultFiles.size() < 2) return false;

  std::vector<CXmlDoc> files;
  files.reserve(state.resultFiles.size());
  for (const std::string& path : state.resultFiles) {
    CXmlDoc doc;
    doc.load(path);
    if (!doc.hasDocument()) {
      reportEvent(Event::resultFileUnreadable, {path});
      return true;
    }
    files.push_back(std::move(doc));
  }

  std::vector<Element> cursors;
  cursors.reserve(files.size());
  for (const CXmlDoc& doc : files) cursors.push_back(findChild(doc.rootElement("qordata"), "result"));

  std::vector<std::map<std::string, std::string>> values(files.size());
  const double count = static_cast<double>(files.size());
  while (advanceCursors(cursors)) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      collectAttributes(cursors[i], values[i]);
      for (const std::string& excluded : excludedAttributeNames) values[i].erase(excluded);
    }
    for (const auto& [name, firstValue] : values[0]) {
      double sum = 0;
      for (const auto& map : values) {
        auto found = map.find(name);
        if (found != map.end()) sum += parseNumber(found->second);
      }
      setAttribute(cursors[0], name, formatNumber(sum / count));
    }
  }

  // Refused like a failed save when it names one of the run's input files.
  if (!saveOutput(files.front(), state.averagedResultPath)) {
    reportEvent(Event::outputNotSaved, {state.averagedResultPath});
    return true;
  }
  return false;
}

}  // namespace qorbb
