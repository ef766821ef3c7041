#pragma once
// The view: a point in landscape coordinates scaled, turned about the
// vertical axis, tilted towards the viewer and projected onto the screen.
//
// Glossary (the model's names, kept inside the formulas):
//   XV, YV, ZV  a point in landscape coordinates: across the picture, into
//               it, and its height (sea level is 0)
//   KX, KY, KZ  the scales of XV, YV and ZV
//   PI          3.1416, as a Real
//   A1, A2      the turn (30 degrees) and the tilt (1.2 times the turn)
//   ANG, A, RAD a point's angle in the plane being rotated, that angle
//               turned, and its distance from the axis
//   PX, PY      the projected position, whole numbers, before the flip

#include <array>

#include "numbers/numeric.h"

namespace landscape {

// Set once by the driver: PI = 3.1416, the turn A1 and the tilt A2.
struct ViewConstants {
    Real PI = 0, A1 = 0, A2 = 0;
};

// The constants the driver sets: PI = 3.1416, A1 = 30 x PI / 180 and
// A2 = 1.2 x A1. Here beside the view, which alone uses them, so that what
// the build works out for the program's view (render/built/) is worked out
// by the same code.
ViewConstants programViewConstants(NumericFaults& faults);

struct LandscapePoint {
    Real XV = 0, YV = 0, ZV = 0;
};

// Where a point lands on the screen, before the vertical flip.
struct Projection {
    Real PX = 0, PY = 0;
};

// Everything the projection of one point reads, fixed for the drawing.
struct View {
    ViewConstants constants;
    Real KX = 0, KY = 0, KZ = 0;
    // The tilt's sine for a point at height 0: its angle is A2 off 0 in
    // front of the axis and off PI behind it, the same two angles for every
    // such point, so their sines are worked out once.
    Extended heightZeroSineInFront = 0;
    Extended heightZeroSineBehind = 0;
};

// The view of a drawing: the scales set as the drawing starts, and the two
// height-0 sines.
View makeView(const ViewConstants& constants, NumericFaults& faults);

// Scales, turns and tilts the point, and floors the result. Writes nothing
// but a fault, which stops at the step's check.
Projection projectPoint(const View& view, LandscapePoint point, NumericFaults& faults);

// The projection in its two parts: the position (XV, YV) scaled and turned
// about the vertical axis, which the height leaves alone; then the height
// scaled, the point tilted and the result floored. Scaling by KX, KY and KZ
// (all below 1) never faults, so the order of the scalings is free.
struct TurnedPosition {
    Real XV = 0, YV = 0;
};
TurnedPosition turnPosition(const View& view, Real XV, Real YV, NumericFaults& faults);
Projection projectTurned(const View& view, TurnedPosition turned, Real ZV, NumericFaults& faults);

// The same for two points at once, each getting the bits it gets alone; the
// steps of the two interleave, which makes them faster than one after the
// other (GridProjections, where they are chosen, gives the figures). Only
// for points whose projection cannot fault (the grid's points), as the
// order in which two faults are noted is not kept.
std::array<TurnedPosition, 2> turnTwoPositions(const View& view, std::array<Real, 2> XV, std::array<Real, 2> YV,
                                               NumericFaults& faults);
std::array<Projection, 2> projectTwoTurned(const View& view, std::array<TurnedPosition, 2> turned,
                                           std::array<Real, 2> ZV, NumericFaults& faults);

}  // namespace landscape
