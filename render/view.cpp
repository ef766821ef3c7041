#include "render/view.h"

#include "render/line_drawing.h"

namespace landscape {
namespace {

// The angle of (along, across) in their plane: atan(across / along), turned
// by PI when `along` is negative, and +-PI/2 on the axis.
Real angleOf(NumericFaults& faults, Real PI, Real along, Real across) {
    if (Extended(along) == Extended(0)) {
        const Extended halfPi = divide(faults, PI, 2);
        return storeReal(faults, Extended(across) <= Extended(0) ? -halfPi : halfPi);
    }
    Real angle = storeReal(faults, atanReal(divide(faults, across, along)));
    if (Extended(along) < Extended(0)) angle = storeReal(faults, Extended(PI) + Extended(angle));
    return angle;
}

Real distance(NumericFaults& faults, Real a, Real b) {
    return storeReal(faults, sqrtReal(faults, Extended(a) * Extended(a) + Extended(b) * Extended(b)));
}

// Turns (YV, XV) by A1 about the vertical axis.
void turn(DrawingState& d, NumericFaults& faults, const ViewConstants& view) {
    const Real ANG = angleOf(faults, view.PI, d.YV, d.XV);
    const Real A = storeReal(faults, Extended(view.A1) + Extended(ANG));
    const Real RAD = distance(faults, d.YV, d.XV);
    const SineAndCosine turned = sinCosReal(faults, A);
    d.YV = storeReal(faults, turned.cosine * Extended(RAD));
    d.XV = storeReal(faults, turned.sine * Extended(RAD));
}

// Tilts (YV, ZV) by A2 towards the viewer; only the new height is kept.
void tilt(DrawingState& d, NumericFaults& faults, const ViewConstants& view) {
    const Real RAD = distance(faults, d.ZV, d.YV);
    const Real ANG = angleOf(faults, view.PI, d.YV, d.ZV);
    const Real A = storeReal(faults, Extended(ANG) - Extended(view.A2));
    d.ZV = storeReal(faults, sinReal(faults, A) * Extended(RAD));
}

}  // namespace

Projection projectPoint(DrawingContext& context) {
    DrawingState& d = context.drawing;
    NumericFaults& faults = context.faults;
    d.YV = storeReal(faults, Extended(d.KY) * Extended(d.YV));
    d.XV = storeReal(faults, Extended(d.KX) * Extended(d.XV));
    d.ZV = storeReal(faults, Extended(d.KZ) * Extended(d.ZV));
    turn(d, faults, context.view);
    tilt(d, faults, context.view);
    const Real PX = storeReal(faults, floorReal(d.XV));
    const Real PY = storeReal(faults, floorReal(d.ZV));
    return {d.XV, d.YV, d.ZV, PX, PY};
}

void drawProjected(DrawingContext& context, const Projection& projection) {
    DrawingState& d = context.drawing;
    d.XV = projection.XV;
    d.YV = projection.YV;
    d.ZV = projection.ZV;
    const Real PX = projection.PX, PY = projection.PY;
    if (d.startsPolyline()) {  // pen letter "M"
        d.LX = PX;
        d.LY = PY;
        d.P = 0;
    }
    const Real fromY = toReal(context.faults, Extended(40) - Extended(d.LY));
    drawLine(context.graphics, context.faults, d.LX, fromY, PX, Extended(40) - Extended(PY), d.C);
    context.faults.check();
    d.LX = PX;
    d.LY = PY;
}

void drawPoint(DrawingContext& context) { drawProjected(context, projectPoint(context)); }

}  // namespace landscape
