#pragma once
// The wireframe: the grid drawn as three families of polylines, one along
// each of its directions.

#include "control/numeric.h"

namespace landscape {

struct RunState;

// Switches to the graphics screen and draws the whole landscape.
void renderLandscape(RunState& run);

// Draws grid point (X, Y) as the next vertex of the current polyline.
void plotGridPoint(RunState& run, Integer X, Integer Y);

}  // namespace landscape
