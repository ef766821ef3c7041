#pragma once
// What the drawing keeps between points (the point being drawn, the pen, the
// colour, the previous vertex, the sea clipper's memory), the view constants
// the driver sets, and the context every drawing step works in.

#include "numbers/numeric.h"
#include "screens/graphics_screen.h"

namespace landscape {

inline constexpr Real newPolyline = -999;  // pen marker: the next point starts a polyline
inline constexpr Integer landColour = 3;
inline constexpr Integer seaColour = 1;

// Set once by the driver: PI = 3.1416, the turn A1 and the tilt A2.
struct ViewConstants {
    Real PI = 0, A1 = 0, A2 = 0;
};

struct SeaClipperMemory {
    Real ZP = 0;            // true height of the previous point
    Real LXV = 0, LYV = 0;  // previous point, unscaled
    Real XC = 0, YC = 0, ZC = 0;  // last crossing point
    Real SX = 0, SY = 0, SZ = 0;  // current point, saved around the crossing
    Real F = 0;             // crossing fraction, from the current point back
};

// The sine of the tilt's angle for points at height 0. Their angle is
// A2 off 0 or off PI, one value in front of the axis and one behind it, so
// the sine is worked out once for each and remembered (a remembered value is
// used only for exactly the same angle).
struct HeightZeroSines {
    Real angle[2] = {0, 0};
    Extended sine[2] = {0, 0};
    bool held[2] = {false, false};
};

struct DrawingState {
    Real XV = 0, YV = 0, ZV = 0;  // the point being drawn, landscape coordinates
    Real KX = 0, KY = 0, KZ = 0;  // scales, set when drawing starts
    Real P = 0;                   // pen marker
    Integer C = 0;                // colour of the next segment
    Real LX = 0, LY = 0;          // previous vertex, projected, before the flip
    SeaClipperMemory sea;
    HeightZeroSines heightZeroSines;

    bool startsPolyline() const { return Extended(P) == Extended(newPolyline); }
};

// What a drawing step reads and changes: the shared drawing variables, the
// screen it draws on, the pending fault, and the view constants.
struct DrawingContext {
    DrawingState& drawing;
    GraphicsScreen& graphics;
    NumericFaults& faults;
    const ViewConstants& view;
};

}  // namespace landscape
