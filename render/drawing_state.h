#pragma once
// What the drawing keeps between points: the point being drawn, the pen,
// the colour, the previous vertex, and the sea clipper's memory.

#include "control/numeric.h"
#include "render/projection_cache.h"

namespace landscape {

inline constexpr Real newPolyline = -999;  // pen marker: the next point starts a polyline
inline constexpr Integer landColour = 3;
inline constexpr Integer seaColour = 1;

struct SeaClipperMemory {
    Real ZP = 0;            // true height of the previous point
    Real LXV = 0, LYV = 0;  // previous point, unscaled
    Real XC = 0, YC = 0, ZC = 0;  // last crossing point
    Real SX = 0, SY = 0, SZ = 0;  // current point, saved around the crossing
    Real F = 0;             // crossing fraction, from the current point back
};

struct DrawingState {
    Real XV = 0, YV = 0, ZV = 0;  // the point being drawn, landscape coordinates
    Real KX = 0, KY = 0, KZ = 0;  // scales, set when drawing starts
    Real P = 0;                   // pen marker
    Integer C = 0;                // colour of the next segment
    Real LX = 0, LY = 0;          // previous vertex, projected, before the flip
    SeaClipperMemory sea;
    long pointsDrawn = 0;         // vertices drawn so far, sea crossings included
    ProjectionCache projections;

    bool startsPolyline() const { return Extended(P) == Extended(newPolyline); }
};

}  // namespace landscape
