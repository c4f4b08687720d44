// Baseline window, door and skylight constructions: copies of the proposed
// "window" construction with the climate table's U-factor and SHGC.
#include "materials/materials.h"

#include <cmath>
#include <optional>
#include <set>

#include "rules/windows.h"
#include "settings/settings_file.h"
#include "xml/format_names.h"
#include "xml/number.h"

namespace qorbb {
namespace {

namespace materialFile = names::material;

}  // namespace

Status buildBaselineWindowParts(const Settings& settings, const ClimateTable& table, const FenestrationRows& rowOf,
                                MUTData& mut, const PartEntry& entry, EventSink& events) {
  const std::string& tableName = table.name;
  Element target = findChild(mut.rootElement(materialFile::root), materialFile::buildingParts);
  std::string baseName = getAttribute(entry.element, materialFile::name);
  // A construction no block names (only a border's) is glazed like the
  // blocks without a building area type.
  static const std::set<std::string> untypedOnly = {""};
  const std::set<std::string>& groups = entry.fenestrationGroups.empty() ? untypedOnly : entry.fenestrationGroups;
  Status status = Status::ok;

  for (const std::string& occupancy : entry.occupancies) {
    const std::string& uCol = uColumn(occupancy);
    const std::string& shgcCol = shgcColumn(occupancy);
    if (uCol.empty() || shgcCol.empty()) {
      events.report(Event::occupancyWithoutWindowColumns, {mut.path(), occupancy});
      return Status::failed;
    }
    for (AshraeType code : entry.ashraeTypes) {
      // One copy per table row that the groups of the construction's blocks
      // select: a single one unless the table glazes by band.
      std::set<std::string> rows;
      for (const std::string& group : groups) rows.insert(rowOf(code, group, occupancy));
      for (const std::string& row : rows) {
        if (row.empty()) {
          events.report(Event::windowClassWithoutRow);
          status = Status::failed;
          continue;
        }
        std::string u = table.value(row, uCol);
        // A value that reads as no finite number ("nan", "inf", "1e999") is
        // refused like a missing one.
        if (u.empty() || !std::isfinite(parseNumber(u))) {
          events.report(Event::climateValueMissing, {tableName, row, uCol});
          status = Status::failed;
          continue;
        }
        std::string shgc = table.value(row, shgcCol);
        std::optional<WindowTransmissions> baseline;
        if (!shgc.empty()) {
          std::string total = getAttribute(entry.element, materialFile::solarTransmissionTotal);
          baseline = baselineTransmissions(
              total.empty() ? std::nullopt : std::optional<double>(parseNumber(total)),
              parseNumber(getAttribute(entry.element, materialFile::solarTransmissionDirect)), parseNumber(shgc));
          if (baseline->outcome == WindowTransmissions::Outcome::nonFinite) {
            events.report(Event::climateValueMissing, {tableName, row, shgcCol});
            status = Status::failed;
            continue;
          }
        }

        // Without a "building_parts" element the copy has nowhere to go; the
        // element operations then do nothing.
        Element copy = appendCopy(entry.element, target);
        setAttribute(copy, materialFile::name, extendPartName(settings, baseName, occupancy, row, events));
        setAttribute(copy, materialFile::uValue, u);
        // Without a table SHGC the copy keeps the proposed transmissions.
        if (baseline) {
          setAttribute(copy, materialFile::solarTransmissionTotal, formatWholeNumber(baseline->total));
          setAttribute(copy, materialFile::solarTransmissionDirect, formatWholeNumber(baseline->direct));
        }
        removeAttribute(copy, materialFile::shading);
      }
    }
  }
  return status;
}

}  // namespace qorbb
