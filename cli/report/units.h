// The two unit systems of the report. The model is SI throughout (m², m,
// W/(m²·K), W/(m·K)); the I-P figures are turned from it here, with the
// library's unit factors, and nowhere else.
#pragma once

#include <string>

#include "rules/units.h"

namespace qorbb::report {

enum class UnitSystem { si, ip };

// What a figure is, for turning and naming it.
enum class Quantity { area, thickness, uFactor, fFactor };

// The SI value in the given system.
double inUnits(Quantity quantity, double si, UnitSystem system);

// The unit's short name in the given system: "m²", "ft²", "in", "W/(m²·K)" ...
const char* unitName(Quantity quantity, UnitSystem system);

// A requirement in I-P as the 90.1 tables print it, from its SI value:
// opaque assemblies and doors with three decimals (U-0.064, F-0.730,
// U-0.700), glazing and skylights with two (U-0.45). Only the figure: the
// letter in front is the caller's.
enum class TablePrint { opaque, fenestration };
std::string ipTableFigure(double si, Quantity quantity, TablePrint print);

}  // namespace qorbb::report
