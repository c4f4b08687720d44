// The I-P figures of the report: the conversion factors and the table values
// printed as the 90.1 tables print them.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "units.h"

namespace qorbb::test {
namespace {

using report::Quantity;
using report::TablePrint;
using report::UnitSystem;

// The factors the settings' SI values were converted with (seven digits).
TEST(Units, FactorsAreTheTablesConversions) {
  EXPECT_EQ(fmt::format("{:.6f}", units::uFactorSiPerIp), "5.678263");
  EXPECT_EQ(fmt::format("{:.6f}", units::fFactorSiPerIp), "1.730735");
  EXPECT_DOUBLE_EQ(report::inUnits(Quantity::area, 0.09290304, UnitSystem::ip), 1.0);
  EXPECT_DOUBLE_EQ(report::inUnits(Quantity::thickness, 0.0254, UnitSystem::ip), 1.0);
  for (Quantity q : {Quantity::area, Quantity::thickness, Quantity::uFactor, Quantity::fFactor})
    EXPECT_EQ(report::inUnits(q, 0.363, UnitSystem::si), 0.363);
}

// SI values of the 90.1-2007 zone tables (three decimals) back to the I-P
// figures the standard prints.
TEST(Units, TableValuesAsTheStandardPrintsThem) {
  struct Case {
    double si;
    Quantity quantity;
    TablePrint print;
    const char* ip;
  };
  const Case cases[] = {
      {0.363, Quantity::uFactor, TablePrint::opaque, "0.064"},        // steel-framed wall, zone 5
      {0.273, Quantity::uFactor, TablePrint::opaque, "0.048"},        // roof, insulation above deck
      {0.676, Quantity::uFactor, TablePrint::opaque, "0.119"},        // below-grade wall C-0.119
      {0.216, Quantity::uFactor, TablePrint::opaque, "0.038"},        // steel-joist floor
      {1.263, Quantity::fFactor, TablePrint::opaque, "0.730"},        // unheated slab, uninsulated
      {0.935, Quantity::fFactor, TablePrint::opaque, "0.540"},        // R-10 for 24 in.
      {3.975, Quantity::uFactor, TablePrint::opaque, "0.700"},        // swinging door
      {2.555, Quantity::uFactor, TablePrint::fenestration, "0.45"},   // curtain wall
      {6.644, Quantity::uFactor, TablePrint::fenestration, "1.17"},   // glass skylight with curb
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.si);
    EXPECT_EQ(report::ipTableFigure(c.si, c.quantity, c.print), c.ip);
  }
}

}  // namespace
}  // namespace qorbb::test
