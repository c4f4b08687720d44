// Averaging the result files of the rotated variants: the k-th record of
// the first file gets the mean of the k-th records of all files.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "run/output_guard.h"
#include "run/phases.h"
#include "xml/number.h"

namespace qorbb {
namespace {

// Time-step attributes of result records, copied and never averaged.
const std::vector<std::string> excludedAttributeNames = {"period", "month", "day", "hour"};

bool isRecordElement(Element element) {
  return elementNameIs(element, "values") || elementNameIs(element, "gained") || elementNameIs(element, "emitted") ||
         elementNameIs(element, "key_values");
}

// Walks every cursor on to its next record element in document order; true
// when every file has one.
bool advanceCursors(std::vector<Element>& cursors) {
  for (Element& cursor : cursors) {
    if (!cursor) return false;
    do {
      cursor = nextElementInDocumentOrder(cursor);
      if (!cursor) return false;
    } while (!isRecordElement(cursor));
  }
  return true;
}

}  // namespace

Status averageResults(RunContext& run) {
  const RunOutputs& state = run.outputs;
  EventSink& events = run.events;
  if (state.averagedResultPath.empty() || state.resultFiles.size() < 2) return Status::ok;

  std::vector<CXmlDoc> files;
  files.reserve(state.resultFiles.size());
  for (const std::string& path : state.resultFiles) {
    CXmlDoc doc;
    doc.load(path);
    if (!doc.hasDocument()) {
      events.report(Event::resultFileUnreadable, {path});
      return Status::failed;
    }
    // A file read is an input of the run: neither the averaged file nor the
    // log is saved over it.
    run.files.entered(path);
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
      double sumOfShares = 0;  // the same average where the plain sum overflows
      for (const auto& map : values) {
        auto found = map.find(name);
        if (found == map.end()) continue;
        // A value that is no finite number counts like an absent one.
        double value = parseNumber(found->second);
        if (!std::isfinite(value)) continue;
        sum += value;
        sumOfShares += value / count;
      }
      double average = sum / count;
      setAttribute(cursors[0], name, formatNumber(std::isfinite(average) ? average : sumOfShares));
    }
  }

  // Refused like a failed save when it names one of the run's input files.
  if (!run.files.save(files.front(), state.averagedResultPath)) {
    events.report(Event::outputNotSaved, {state.averagedResultPath});
    return Status::failed;
  }
  return Status::ok;
}

}  // namespace qorbb
