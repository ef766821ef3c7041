#pragma once
// A segment of a polyline as the pen gives it, and its drawing on the
// screen.

#include "numbers/numeric.h"
#include "screens/graphics_screen.h"

namespace landscape {

// A vertex as whole numbers, when both its coordinates are whole numbers
// well inside the Integer range (so that 40 - v is one too); worked out once
// for each vertex by the pen, where each end of every stroke would need it.
// Four bytes with no flag of their own (a vertex that is not whole has an x
// no whole vertex has), so that one move copies it: built and copied field
// by field, its copies stalled the walk.
struct WholeVertex {
    static constexpr Integer notWhole = -32768;
    Integer x = notWhole, y = 0;
    bool whole() const { return x != notWhole; }
};
WholeVertex wholeVertexOf(Real x, Real y);

// From the previous vertex (LX, LY) to the new one (PX, PY), projected
// positions before the flip, in colour C; `from` and `to` are the same ends
// as whole numbers, when they are (a stroke made without them is drawn the
// general way, with the same pixels).
struct Stroke {
    Real LX = 0, LY = 0, PX = 0, PY = 0;
    Integer C = 0;
    WholeVertex from, to;
};

// Draws the stroke flipped, so that heights grow upwards: from (LX, 40 - LY)
// to (PX, 40 - PY), then checks for a pending fault (a coordinate that does
// not fit an Integer), which ends the step.
void drawStroke(GraphicsScreen& screen, NumericFaults& faults, const Stroke& stroke);

}  // namespace landscape
