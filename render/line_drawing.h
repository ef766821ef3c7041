#pragma once
// Drawing lines on the graphics screen.

#include "numbers/numeric.h"
#include "render/line_clipping.h"
#include "screens/graphics_screen.h"

namespace landscape {

// The segment from (x1, y1) to (x2, y2), both ends included, clipped to the
// screen, in colour AND 3. Coordinates are rounded to whole numbers first;
// one that does not fit an Integer notes error 6 and draws nothing.
void drawLine(GraphicsScreen& screen, NumericFaults& faults, Real x1, Real y1, Extended x2,
              Extended y2, Integer colour);
// The same for ends that are whole numbers already.
void drawLine(GraphicsScreen& screen, NumericFaults& faults, PixelPoint from, PixelPoint to,
              Integer colour);

}  // namespace landscape
