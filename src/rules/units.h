// Factors between the SI units of the model (m, m², kg/m³, W/(m²·K),
// W/(m·K), m²·K/W, J/(kg·K)) and the inch-pound units that tables, gbXML
// files and reviewers use. Each is the number of SI units in one I-P unit:
// multiply an I-P value by it to get SI, divide an SI value by it to get I-P.
#pragma once

namespace qorbb::units {

// Base factors, all exact by definition. Source: NIST Special Publication 811
// (2008 edition), "Guide for the Use of the International System of Units",
// Appendix B.8 and B.9: foot = 0.3048 m, inch = 0.0254 m, yard = 0.9144 m,
// mile = 1609.344 m, pound (avoirdupois) = 0.45359237 kg, British thermal
// unit (International Table) = 1055.05585262 J, degree Fahrenheit interval =
// 5/9 kelvin.
inline constexpr double metresPerFoot = 0.3048;
inline constexpr double metresPerInch = 0.0254;
inline constexpr double metresPerYard = 0.9144;
inline constexpr double metresPerMile = 1609.344;
inline constexpr double kilogramsPerPound = 0.45359237;
inline constexpr double joulesPerBtu = 1055.05585262;
inline constexpr double kelvinPerFahrenheitDegree = 5.0 / 9.0;

inline constexpr double wattsPerBtuPerHour = joulesPerBtu / 3600.0;
inline constexpr double squareMetresPerSquareFoot = metresPerFoot * metresPerFoot;

// A U-factor (and a C-factor) of 1 Btu/(h·ft²·°F) in W/(m²·K): 5.678263.
inline constexpr double uFactorSiPerIp = wattsPerBtuPerHour / (squareMetresPerSquareFoot * kelvinPerFahrenheitDegree);
// An F-factor (heat loss per length of slab edge) of 1 Btu/(h·ft·°F) in W/(m·K),
// and a conductivity of 1 Btu/(h·ft·°F) in W/(m·K): 1.730735.
inline constexpr double fFactorSiPerIp = wattsPerBtuPerHour / (metresPerFoot * kelvinPerFahrenheitDegree);
// A specific heat of 1 Btu/(lb·°F) in J/(kg·K): 4186.8, exactly (the
// International Table's Btu per pound is 2326 J/kg).
inline constexpr double specificHeatSiPerIp = joulesPerBtu / kilogramsPerPound / kelvinPerFahrenheitDegree;
static_assert(specificHeatSiPerIp == 4186.8);

// Rounded figures of the same factors, as the gbXML import converts with
// them. The written files carry ten significant digits, which show the
// difference to the exact factor above; the import's files stay as they have
// always been written.
namespace rounded {
// 1 h·ft²·°F/Btu in m²·K/W, to seven digits (exactly 1 / uFactorSiPerIp,
// 0.17611018368...), for an R-value that a gbXML file gives in I-P.
inline constexpr double rValueSiPerIp = 0.1761102;
// The same to ten digits as the import's check of a material's name prints
// it: an I-P R-value in a material's name ("R11 batt") turned into SI, and
// the test of whether its SI R-value is nearer the name's I-P or SI figure.
// Its last digit is one above the exact factor's (0.1761101837).
inline constexpr double namedRValueSiPerIp = 0.1761101838;
// 1 Btu/(h·ft²·°F) in W/(m²·K), to seven digits: uFactorSiPerIp.
inline constexpr double uFactorSiPerIp = 5.678263;
// 1 Btu/(h·ft·°F) in W/(m·K), to seven digits: fFactorSiPerIp.
inline constexpr double conductivitySiPerIp = 1.730735;
// 1 Btu·in/(h·ft²·°F) in W/(m·K), to seven digits: fFactorSiPerIp / 12.
inline constexpr double conductivitySiPerIpInch = 0.1442279;
// 1 lb/ft³ and 1 lb/in³ in kg/m³, to ten digits.
inline constexpr double densitySiPerIp = 16.01846337;
inline constexpr double densitySiPerIpInch = 27679.90471;
}  // namespace rounded

}  // namespace qorbb::units
