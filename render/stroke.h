#pragma once
// A segment of a polyline as the pen gives it, and its drawing on the
// screen.

#include "numbers/numeric.h"
#include "screens/graphics_screen.h"

namespace landscape {

// From the previous vertex (LX, LY) to the new one (PX, PY), projected
// positions before the flip, in colour C.
struct Stroke {
    Real LX = 0, LY = 0, PX = 0, PY = 0;
    Integer C = 0;
};

// Draws the stroke flipped, so that heights grow upwards: from (LX, 40 - LY)
// to (PX, 40 - PY), then checks for a pending fault (a coordinate that does
// not fit an Integer), which ends the step.
void drawStroke(GraphicsScreen& screen, NumericFaults& faults, const Stroke& stroke);

}  // namespace landscape
