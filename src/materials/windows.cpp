// Baseline window, door and skylight constructions: copies of the proposed
// "window" construction with the climate table's U-factor and SHGC.
#include "materials/materials.h"
#include "rules/settings.h"
#include "run/events.h"
#include "run/run_state.h"
#include "xml/number.h"

namespace qorbb {

double directTransmissionRatio(Element window) {
  std::string totalText = getAttribute(window, "solar_transmission_total");
  if (totalText.empty()) return 1;
  double total = parseNumber(totalText);
  double direct = parseNumber(getAttribute(window, "solar_transmission_direct"));
  double ratio = 1;
  if (total > 1e-10) {
    ratio = direct / total;
    if (ratio < 0) ratio = 1;
  }
  // A NaN ratio (a "nan" transmission) counts as the whole transmission.
  if (!(ratio <= 1)) return 1;
  return ratio;
}

bool buildBaselineWindowParts(MUTData& mut, const PartEntry& entry) {
  Element table = climateTable();
  std::string tableName = elementName(table);
  Element target = findChild(mut.rootElement("mutdata"), "building_parts");
  std::string baseName = getAttribute(entry.element, "name");
  bool failed = false;

  for (const std::string& occupancy : entry.occupancies) {
    const std::string& uCol = uColumn(occupancy);
    const std::string& shgcCol = shgcColumn(occupancy);
    if (uCol.empty() || shgcCol.empty()) {
      reportEvent(Event::occupancyWithoutWindowColumns, {mut.path(), occupancy});
      return true;
    }
    for (AshraeType code : entry.ashraeTypes) {
      const std::string& row = rowName(code);
      if (row.empty()) {
        reportEvent(Event::windowClassWithoutRow);
        failed = true;
        continue;
      }
      Element rowElement = findChild(table, row);
      std::string u = getAttribute(rowElement, uCol);
      if (u.empty()) {
        reportEvent(Event::climateValueMissing, {tableName, row, uCol});
        failed = true;
        continue;
      }
      std::string shgc = getAttribute(rowElement, shgcCol);
      double shgc100 = parseNumber(shgc) * 100;

      // Without a "building_parts" element the copy has nowhere to go; the
      // element operations then do nothing.
      Element copy = appendCopy(entry.element, target);
      setAttribute(copy, "name", extendPartName(baseName, occupancy, row));
      setAttribute(copy, "u_value", u);
      if (!shgc.empty()) {
        double ratio = directTransmissionRatio(copy);
        setAttribute(copy, "solar_transmission_total", formatWholeNumber(shgc100));
        setAttribute(copy, "solar_transmission_direct", formatWholeNumber(ratio * shgc100));
      }
      removeAttribute(copy, "shading");
    }
  }
  return failed;
}

}  // namespace qorbb
