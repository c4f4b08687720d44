// The two unit systems of the report. The model is SI throughout (m², m,
// W/(m²·K), W/(m·K)); the I-P figures are turned from it here and nowhere else.
#pragma once

#include <string>

namespace qorbb::report {

enum class UnitSystem { si, ip };

namespace units {

// Base factors, all exact by definition. Source: NIST Special Publication 811
// (2008 edition), "Guide for the Use of the International System of Units",
// Appendix B.8 and B.9: foot = 0.3048 m, inch = 0.0254 m, British thermal
// unit (International Table) = 1055.05585262 J, degree Fahrenheit interval =
// 5/9 kelvin.
inline constexpr double metresPerFoot = 0.3048;
inline constexpr double metresPerInch = 0.0254;
inline constexpr double joulesPerBtu = 1055.05585262;
inline constexpr double kelvinPerFahrenheitDegree = 5.0 / 9.0;

inline constexpr double wattsPerBtuPerHour = joulesPerBtu / 3600.0;
inline constexpr double squareMetresPerSquareFoot = metresPerFoot * metresPerFoot;

// A U-factor (and a C-factor) of 1 Btu/(h·ft²·°F) in W/(m²·K): 5.678263.
inline constexpr double uFactorSiPerIp = wattsPerBtuPerHour / (squareMetresPerSquareFoot * kelvinPerFahrenheitDegree);
// An F-factor (heat loss per length of slab edge) of 1 Btu/(h·ft·°F) in W/(m·K): 1.730735.
inline constexpr double fFactorSiPerIp = wattsPerBtuPerHour / (metresPerFoot * kelvinPerFahrenheitDegree);

}  // namespace units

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
