/*
 * Finds the thickness of the insulation layer that closes the gap between required and existing
 * resistance. For slabs, slabInsulationResistance gives an R-value from the F-factor table that
 * sizeSlabInsulation can turn into a thickness; for other templates sizeInsulation derives the gap
 * from the U-factor. Both end in supply, which decides between no layer, a sized one and an
 * unusable conductivity.
 */
#include "rules/insulation.h"

#include <cmath>

namespace qorbb {
namespace {

constexpr double tolerance = 0.001;  // smallest requirement, missing resistance and point distance
constexpr double smallestConductivity = 0.00001;

// The insulation that supplies the missing resistance.
InsulationSizing supply(double missing, double conductivity) {
  if (!(missing > tolerance)) return {};
  // The product is tested as well, because a finite but huge conductivity can still overflow to an
  // infinite thickness.
  if (isUsableConductivity(conductivity) && std::isfinite(conductivity * missing)) {
    return {InsulationOutcome::sized, conductivity * missing, 0};
  }
  return {InsulationOutcome::noConductivity, 0, 0};
}

}  // namespace

double withSurfaceResistances(double layers, const SurfaceResistances& s, std::string_view templateName) {
  double sum = layers;
  if (templateName == "walls_steel_framed") {
    sum += s.wallExt;
    sum += s.wallInt;
  } else if (templateName == "roofs_ins_above_deck") {
    sum += s.roofExt;
    sum += s.roofInt;
  } else if (templateName == "floors_steel_joist") {
    sum += s.floorExt;
    sum += s.floorInt;
  }
  return sum;
}

bool isUsableConductivity(double conductivity) { return conductivity >= smallestConductivity; }

InsulationSizing sizeInsulation(double uFactor, double otherResistance, double conductivity) {
  // Written as a negated test so that NaN is no requirement either.
  if (!(uFactor > tolerance) || !std::isfinite(uFactor)) return {InsulationOutcome::noRequirement, 0, 0};
  double required = 1 / uFactor;
  // A U-factor of 0.5 requires 2; with 0.5 from the other layers 1.5 is missing, and a
  // conductivity of 0.04 gives 0.06 m.
  double missing = required - otherResistance;
  if (missing < -tolerance) return {InsulationOutcome::surplus, 0, required};
  return supply(missing, conductivity);
}

InsulationSizing sizeSlabInsulation(double resistance, double conductivity) {
  if (resistance < -tolerance) return {InsulationOutcome::surplus, 0, 0};
  return supply(resistance, conductivity);
}

bool isUsableFFactor(double fFactor) { return fFactor >= tolerance && std::isfinite(fFactor); }

SlabResistance slabInsulationResistance(double fFactor, std::span<const FFactorPair> table) {
  const FFactorPair* lower = nullptr;
  const FFactorPair* upper = nullptr;
  for (const FFactorPair& pair : table) {
    // Both tests include equality, so an exact match makes lower and upper the same pair. The
    // strict comparisons between pairs keep the first of equal F-factors.
    if (fFactor >= pair.f && (!lower || pair.f > lower->f)) lower = &pair;
    if (pair.f >= fFactor && (!upper || pair.f < upper->f)) upper = &pair;
  }
  if (!lower || !upper) {
    const FFactorPair* end = lower ? lower : upper;
    return {SlabResistance::Outcome::outsideTable, end ? end->r : 0};
  }
  double span = upper->f - lower->f;
  // This also keeps a zero span, as after an exact match, out of the division below.
  if (!(std::fabs(span) >= tolerance)) return {SlabResistance::Outcome::inside, (upper->r + lower->r) * 0.5};
  // Between the pairs (1.0, 2.0) and (1.2, 1.0) an F-factor of 1.1 gives 2.0 - 1.0 * 0.1 / 0.2 =
  // 1.5.
  return {SlabResistance::Outcome::inside, lower->r + (upper->r - lower->r) * (fFactor - lower->f) / span};
}

}  // namespace qorbb
