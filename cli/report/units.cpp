/*
 * Turns the report's SI figures into I-P by dividing by the SI size of one I-P unit, and names the
 * units; ipTableFigure builds on inUnits and adds the rounding of the printed tables.
 */
#include "units.h"

#include <fmt/format.h>

namespace qorbb::report {

double inUnits(Quantity quantity, double si, UnitSystem system) {
  if (system == UnitSystem::si) return si;
  switch (quantity) {
    case Quantity::area: return si / units::squareMetresPerSquareFoot;
    case Quantity::thickness: return si / units::metresPerInch;
    case Quantity::uFactor: return si / units::uFactorSiPerIp;
    case Quantity::fFactor: return si / units::fFactorSiPerIp;
  }
  return si;
}

const char* unitName(Quantity quantity, UnitSystem system) {
  bool si = system == UnitSystem::si;
  switch (quantity) {
    case Quantity::area: return si ? "m²" : "ft²";
    case Quantity::thickness: return si ? "m" : "in";
    case Quantity::uFactor: return si ? "W/(m²·K)" : "Btu/(h·ft²·°F)";
    case Quantity::fFactor: return si ? "W/(m·K)" : "Btu/(h·ft·°F)";
  }
  return "";
}

// A U-factor of 0.3634 W/(m²·K) divided by 5.678263 gives 0.0640, printed as 0.064 when opaque and
// 0.06 as fenestration.
std::string ipTableFigure(double si, Quantity quantity, TablePrint print) {
  double ip = inUnits(quantity, si, UnitSystem::ip);
  return print == TablePrint::opaque ? fmt::format("{:.3f}", ip) : fmt::format("{:.2f}", ip);
}

}  // namespace qorbb::report
