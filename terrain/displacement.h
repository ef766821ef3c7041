#pragma once
// Midpoint displacement: one level of refinement of the height grid.

namespace landscape {

struct RunState;

// The three passes of the current level (params L, R, S, D): every midpoint
// gets the mean of its edge's ends plus a random offset in [-R/4, R/4).
void growLevel(RunState& run);

}  // namespace landscape
