// Sizing the baseline insulation layer: the thickness that makes an opaque
// template meet the climate table's U-factor, and for unheated slabs the
// R-value of the F-factor table that gives the table's F-factor.
#pragma once

#include <span>
#include <string_view>

namespace qorbb {

// Surface resistances of the settings, m2K/W.
struct SurfaceResistances {
  double wallExt = 0, wallInt = 0;
  double roofExt = 0, roofInt = 0;
  double floorExt = 0, floorInt = 0;
};

// The resistance of a template's layers plus its exterior and then its
// interior surface resistance: walls_steel_framed, roofs_ins_above_deck and
// floors_steel_joist have them, every other template none.
double withSurfaceResistances(double layers, const SurfaceResistances& surfaces, std::string_view templateName);

// A material conductivity that a layer's resistance can be taken from.
bool isUsableConductivity(double conductivity);

enum class InsulationOutcome {
  notNeeded,       // nothing (or less than the tolerance) is missing: no layer
  sized,           // thickness is the layer's thickness
  surplus,         // the other layers give more than required, beyond the tolerance: no layer
  noRequirement,   // the U-factor (or F-factor) is no usable requirement: no layer
  noConductivity,  // insulation is needed, but its conductivity gives no thickness: no layer
};

struct InsulationSizing {
  InsulationOutcome outcome = InsulationOutcome::notNeeded;
  double thickness = 0;  // m, for sized
  double required = 0;   // resistance that the U-factor asks, for surplus
};

// The insulation of conductivity k that makes a template whose other layers
// and surfaces give otherResistance meet uFactor. A U-factor is a
// requirement above 0.001, when finite.
InsulationSizing sizeInsulation(double uFactor, double otherResistance, double conductivity);

// The insulation of conductivity k with the R-value of the F-factor table;
// a resistance below zero beyond the tolerance is a surplus.
InsulationSizing sizeSlabInsulation(double resistance, double conductivity);

// An F-factor (W/mK) is a requirement from 0.001 up, when finite.
bool isUsableFFactor(double fFactor);

// One pair of the F-factor table: an F-factor and the R-value of slab
// insulation that gives it.
struct FFactorPair {
  double f = 0;
  double r = 0;
};

struct SlabResistance {
  enum class Outcome {
    inside,        // interpolated between the pairs next to the F-factor
    outsideTable,  // beyond the table's ends (or an empty table): the R-value of the nearer end, or 0
  };
  Outcome outcome = Outcome::inside;
  double resistance = 0;
};

// The R-value for the F-factor, interpolated linearly between the pair with
// the greatest F-factor not above it and the pair with the smallest not
// below it (the first in table order among equal F-factors). Pairs less
// than 0.001 apart count as one point: the mean of their R-values.
SlabResistance slabInsulationResistance(double fFactor, std::span<const FFactorPair> table);

}  // namespace qorbb
