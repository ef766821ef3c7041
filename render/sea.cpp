#include "render/sea.h"

#include "render/view.h"

namespace landscape {
namespace {

// The point where the segment from the previous point to the current one
// crosses height 0, interpolated in unscaled landscape coordinates. When
// both heights are exactly 0 there is no crossing fraction: the crossing is
// then the previous point, as F = 1 would give.
void computeCrossing(DrawingContext& context) {
    DrawingState& d = context.drawing;
    SeaClipperMemory& s = d.sea;
    const Extended rise = Extended(d.ZV) - Extended(s.ZP);
    if (rise == Extended(0)) {
        s.F = 1;
        s.XC = s.LXV;
        s.YC = s.LYV;
    } else {
        s.F = storeReal(context.faults, divide(context.faults, d.ZV, rise));
        s.YC = storeReal(context.faults, Extended(s.F) * (Extended(s.LYV) - Extended(d.YV)) + Extended(d.YV));
        s.XC = storeReal(context.faults, Extended(s.F) * (Extended(s.LXV) - Extended(d.XV)) + Extended(d.XV));
    }
    s.ZC = 0;
}

// Draws the piece from the previous vertex to the crossing in the current
// colour, then puts the current point back, leaving its height to the caller.
void drawPieceToCrossing(DrawingContext& context) {
    DrawingState& d = context.drawing;
    SeaClipperMemory& s = d.sea;
    s.SZ = d.ZV;
    s.SX = d.XV;
    s.SY = d.YV;
    d.XV = s.XC;
    d.YV = s.YC;
    d.ZV = s.ZC;
    drawPoint(context);
    d.XV = s.SX;
    d.YV = s.SY;
}

// Returns true when the point ends on the sea (its true height kept in ZP
// already), false when ZP is still to take the point's height.
bool colourAndFlatten(DrawingContext& context) {
    DrawingState& d = context.drawing;
    SeaClipperMemory& s = d.sea;
    const Extended zero = 0;
    if (d.startsPolyline()) {
        if (Extended(d.ZV) < zero) {
            d.C = seaColour;
            s.ZP = d.ZV;
            d.ZV = 0;
            return true;
        }
        d.C = landColour;
        return false;
    }
    if (Extended(s.ZP) > zero && Extended(d.ZV) > zero) return false;
    if (Extended(s.ZP) < zero && Extended(d.ZV) < zero) {
        s.ZP = d.ZV;
        d.ZV = 0;
        return true;
    }
    computeCrossing(context);
    const bool intoSea = Extended(d.ZV) <= zero;
    drawPieceToCrossing(context);
    if (intoSea) {
        d.C = seaColour;
        d.ZV = 0;
        s.ZP = s.SZ;
        return true;
    }
    d.C = landColour;
    d.ZV = s.SZ;
    return false;
}

}  // namespace

void clipToSea(DrawingContext& context) {
    DrawingState& d = context.drawing;
    if (!colourAndFlatten(context)) d.sea.ZP = d.ZV;
    d.sea.LYV = d.YV;
    d.sea.LXV = d.XV;
}

}  // namespace landscape
