#pragma once
// Midpoint displacement: one level of refinement of the height grid.

#include "numbers/numeric.h"
#include "terrain/height_grid.h"
#include "terrain/random.h"

namespace landscape {

// The parameters of the level being grown, set by the driver before each
// level and only read here.
struct LevelParameters {
    Integer L = 0;  // the level, 1..N
    Integer R = 0;  // roughness
    Integer S = 0;  // half step
    Real D = 0;     // step
};

// The three passes of one level: every midpoint gets the mean of its edge's
// ends plus R/2 times the next random value, less R/4.
void growLevel(HeightGrid& grid, RandomSource& random, NumericFaults& faults,
               const LevelParameters& level);
// The same with every loop value and coordinate worked out through Extended
// as the formulas say, for any side and step.
void growLevelByFormulas(HeightGrid& grid, RandomSource& random, NumericFaults& faults, const LevelParameters& level);

}  // namespace landscape
