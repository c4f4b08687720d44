// What `qorbb import` did to the building, as its record in the model folder
// says: the gbXML file read, the surfaces and openings read by type, what
// the geometry reclassified, what was skipped, what stood in for missing
// data, and the warnings. The report shows it beside the baseline.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qorbb::report {

struct ImportSummary {
  std::string source;  // the gbXML file, as the record names it
  struct Read {
    std::string group;  // "surfaces" or "openings"
    std::string type;   // the gbXML type
    long long count = 0;
    double area = 0;  // m²
  };
  struct Reclassified {
    std::string id, type, as, rule;
  };
  struct Skipped {
    std::string kind, type, id, why;
    std::optional<double> area;  // m²; none when the record gives none
  };
  struct Warning {
    std::string id, text;
  };
  std::vector<Read> read;
  std::vector<Reclassified> reclassified;
  std::vector<Skipped> skipped;
  std::vector<std::string> standIns;
  std::vector<std::string> conversions;  // values written in another form
  std::vector<Warning> warnings;
  std::string json;  // the summary object as the record holds it
};

// The summary of the import record's text; nothing when the text is no
// import record or holds no summary. Fields the summary leaves out stay
// empty; a value of another type is taken as absent.
std::optional<ImportSummary> importSummaryOf(const std::string& recordText);

// The summary in one line for the terminal: "42 surfaces and 18 openings
// read from /abs/building.xml; 2 reclassified, 1 skipped, 0 stood in for,
// 3 warnings".
std::string importSummaryLine(const ImportSummary& summary);

}  // namespace qorbb::report
