// Sizing the baseline insulation as numbers: a template's U-factor, the
// F-factor table of unheated slabs.
#include "rules/insulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qorbb {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// std::nan is not constexpr, so this is const where inf can be constexpr. A NaN makes ordered
// comparisons such as < and >= false, and the cases below fix which outcome each function then
// ends in.
const double nan = std::nan("");
using Outcome = InsulationOutcome;

// The template's name picks the pair of resistances that is added. It must match exactly:
// "Walls_steel_framed" with a capital gets nothing and keeps its 0.1, as do the below-grade wall
// and the slab.
TEST(SurfaceResistances, ExteriorThenInteriorOfTheThreeTemplatesThatHaveThem) {
  // Exterior and interior in turn for the wall, the roof and the floor. The interior values
  // differ, 0.13, 0.1 and 0.17, so a template given another's pair shows in its sum.
  const SurfaceResistances s{0.04, 0.13, 0.04, 0.1, 0.04, 0.17};
  struct Case {
    const char* name;
    double sum;
  } cases[] = {{"walls_steel_framed", 0.1 + 0.04 + 0.13}, {"roofs_ins_above_deck", 0.1 + 0.04 + 0.1},
               {"floors_steel_joist", 0.1 + 0.04 + 0.17}, {"walls_below_grade", 0.1},
               {"slab_on_grade_unheated", 0.1},          {"Walls_steel_framed", 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // DOUBLE_EQ allows four units in the last place, so the order in which the three terms are
    // added does not matter.
    EXPECT_DOUBLE_EQ(withSurfaceResistances(0.1, s, c.name), c.sum);
  }
}

// The thickness is k * (1 / u - others): a U of 0.5 asks for R 2, 0.1 is there, and 0.04 * 1.9 =
// 0.076 supplies the rest. A difference of 0.0009 either way counts as met, while 0.5 too much is
// a surplus.
TEST(SizeInsulation, ThicknessSuppliesTheMissingResistance) {
  struct Case {
    const char* what;
    double u, others, k;
    Outcome outcome;
    // Zero for each outcome but sized. With k = 1e308 the product 1.9e308 is beyond the largest
    // double, about 1.8e308, so the case ends as noConductivity instead of an infinite thickness.
    double thickness;
  } cases[] = {
      {"R 2 asked, 0.1 there", 0.5, 0.1, 0.04, Outcome::sized, 0.04 * 1.9},
      {"nothing there", 0.5, 0, 0.02, Outcome::sized, 0.04},
      {"met exactly", 0.5, 2.0, 0.04, Outcome::notNeeded, 0},
      {"a surplus inside the tolerance", 0.5, 2.0009, 0.04, Outcome::notNeeded, 0},
      {"missing inside the tolerance", 0.5, 1.9991, 0.04, Outcome::notNeeded, 0},
      {"a surplus", 0.5, 2.5, 0.04, Outcome::surplus, 0},
      {"U of 0.001 is no requirement", 0.001, 0, 0.04, Outcome::noRequirement, 0},
      {"no U", 0, 0, 0.04, Outcome::noRequirement, 0},
      {"U not a number", nan, 0, 0.04, Outcome::noRequirement, 0},
      {"others not a number", 0.5, nan, 0.04, Outcome::notNeeded, 0},
      {"no conductivity", 0.5, 0.1, 0, Outcome::noConductivity, 0},
      {"conductivity below 0.00001", 0.5, 0.1, 0.000009, Outcome::noConductivity, 0},
      {"conductivity 0.00001", 0.5, 0.1, 0.00001, Outcome::sized, 0.00001 * 1.9},
      {"a thickness beyond every number", 0.5, 0.1, 1e308, Outcome::noConductivity, 0},
      {"infinite conductivity", 0.5, 0.1, inf, Outcome::noConductivity, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InsulationSizing s = sizeInsulation(c.u, c.others, c.k);
    EXPECT_EQ(s.outcome, c.outcome);
    EXPECT_NEAR(s.thickness, c.thickness, 1e-15);
    // Turns the thickness back into a U-factor: 0.1 + 0.076 / 0.04 = 2, and 1 / 2 is the 0.5 asked
    // for. Restricted to sized results, since other rows have k = 0 or do not meet the U exactly.
    if (s.outcome == Outcome::sized) EXPECT_NEAR(1 / (c.others + s.thickness / c.k), c.u, 1e-12);
  }
  // The required resistance is 1 / u whatever is already there, and it is reported even when the
  // outcome is a surplus.
  EXPECT_EQ(sizeInsulation(0.5, 2.5, 0.04).required, 2.0);
}

// The conductivities a layer's resistance is taken from, for sizing and for
// the report's check of the written layers alike: 0.00001 W/mK and up. An
// infinite conductivity is a layer of no resistance; the sizing refuses it
// on its own, as a thickness beyond every number.
TEST(UsableConductivity, FromTheSmallestConductivityUp) {
  // The bound itself counts as usable. 1e308 passes here too, although sizeInsulation refuses it
  // once the thickness overflows.
  struct Case {
    double k;
    bool usable;
  } cases[] = {{0.04, true},    {0.00001, true}, {0.000009, false}, {1e-300, false}, {0, false},
               {-0.04, false},  {nan, false},    {inf, true},       {-inf, false},   {1e308, true}};
  for (const Case& c : cases) EXPECT_EQ(isUsableConductivity(c.k), c.usable) << c.k;
}

TEST(SizeSlabInsulation, ConductivityTimesTheTablesResistance) {
  struct Case {
    double r, k;
    Outcome outcome;
    double thickness;
  } cases[] = {
      {2.0, 0.04, Outcome::sized, 0.08},          {0.0011, 0.04, Outcome::sized, 0.000044},
      {0.001, 0.04, Outcome::notNeeded, 0},       {0, 0.04, Outcome::notNeeded, 0},
      {-0.001, 0.04, Outcome::notNeeded, 0},      {-1, 0.04, Outcome::surplus, 0},
      {2.0, 0.000009, Outcome::noConductivity, 0}, {nan, 0.04, Outcome::notNeeded, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "R " << c.r << " k " << c.k);
    InsulationSizing s = sizeSlabInsulation(c.r, c.k);
    EXPECT_EQ(s.outcome, c.outcome);
    EXPECT_NEAR(s.thickness, c.thickness, 1e-15);
  }
  EXPECT_FALSE(isUsableFFactor(0.0009));
  EXPECT_TRUE(isUsableFFactor(0.001));
  EXPECT_FALSE(isUsableFFactor(nan));
}

// The resistance is linear in F between the two pairs around it: 0.75 lies halfway from 0.5 to
// 1.0, so R is halfway from 1.0 to 3.0. Outside the table the nearest end pair's resistance is
// returned with outsideTable, and an empty table gives 0.
TEST(SlabInsulationResistance, InterpolatesBetweenTheNeighbouringPairs) {
  using Table = std::vector<FFactorPair>;
  using Where = SlabResistance::Outcome;
  const Table two = {{0.5, 1.0}, {1.0, 3.0}};
  struct Case {
    const char* what;
    // The order of the pairs matters only among equal F-factors, where the first one listed wins:
    // with {0.5, 2.0} first, 0.75 gives (2.0 + 3.0) / 2 = 2.5. Pairs 0.0005 apart give their mean,
    // 2.0, where interpolation at 0.5002 would give 1.8.
    Table table;
    double f;
    Where where;
    double r;
  } cases[] = {
      {"between", two, 0.75, Where::inside, 2.0},
      {"on the lower pair", two, 0.5, Where::inside, 1.0},
      {"on the upper pair", two, 1.0, Where::inside, 3.0},
      {"below the table", two, 0.4, Where::outsideTable, 1.0},
      {"above the table", two, 1.2, Where::outsideTable, 3.0},
      {"any order", {{1.0, 3.0}, {0.5, 1.0}}, 0.75, Where::inside, 2.0},
      {"equal F-factors: the first", {{0.5, 1.0}, {0.5, 2.0}, {1.0, 3.0}}, 0.5, Where::inside, 1.0},
      {"equal F-factors, other order", {{0.5, 2.0}, {0.5, 1.0}, {1.0, 3.0}}, 0.5, Where::inside, 2.0},
      {"from the first of equal pairs", {{0.5, 2.0}, {0.5, 1.0}, {1.0, 3.0}}, 0.75, Where::inside, 2.5},
      {"pairs closer than 0.001: the mean", {{0.5, 1.0}, {0.5005, 3.0}}, 0.5002, Where::inside, 2.0},
      {"one pair, just above it", {{0.5, 1.0}}, 0.5005, Where::outsideTable, 1.0},
      {"no pairs", {}, 0.75, Where::outsideTable, 0.0},
      // Pairs count whatever their F-factor.
      {"a pair at -100", {{-100, 5}, {1.0, 3.0}}, 0.3, Where::inside, 5 + (3.0 - 5) * 100.3 / 101},
      {"a pair at 100", {{0.5, 1.0}, {100, 7}}, 0.7, Where::inside, 1 + 6 * 0.2 / 99.5},
      {"pairs that are no numbers are passed over", {{nan, 9}, {0.5, 1.0}, {1.0, 3.0}}, 0.75, Where::inside, 2.0},
      {"an infinite F-factor", two, inf, Where::outsideTable, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlabResistance r = slabInsulationResistance(c.f, c.table);
    EXPECT_EQ(r.outcome, c.where);
    EXPECT_NEAR(r.resistance, c.r, 1e-12);
  }
}

}  // namespace
}  // namespace qorbb
