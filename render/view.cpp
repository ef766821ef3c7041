#include "render/view.h"

#include "control/run_state.h"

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
void turn(RunState& run, NumericFaults& faults) {
    DrawingState& d = run.drawing;
    const Real ANG = angleOf(faults, run.params.PI, d.YV, d.XV);
    const Real A = storeReal(faults, Extended(run.params.A1) + Extended(ANG));
    const Real RAD = distance(faults, d.YV, d.XV);
    d.YV = storeReal(faults, cosReal(faults, A) * Extended(RAD));
    d.XV = storeReal(faults, sinReal(faults, A) * Extended(RAD));
}

// Tilts (YV, ZV) by A2 towards the viewer; only the new height is kept.
void tilt(RunState& run, NumericFaults& faults) {
    DrawingState& d = run.drawing;
    const Real RAD = distance(faults, d.ZV, d.YV);
    const Real ANG = angleOf(faults, run.params.PI, d.YV, d.ZV);
    const Real A = storeReal(faults, Extended(ANG) - Extended(run.params.A2));
    d.ZV = storeReal(faults, sinReal(faults, A) * Extended(RAD));
}

}  // namespace

Projection projectPoint(RunState& run) {
    DrawingState& d = run.drawing;
    NumericFaults& faults = run.faults;
    d.YV = storeReal(faults, Extended(d.KY) * Extended(d.YV));
    d.XV = storeReal(faults, Extended(d.KX) * Extended(d.XV));
    d.ZV = storeReal(faults, Extended(d.KZ) * Extended(d.ZV));
    turn(run, faults);
    tilt(run, faults);
    const Real PX = storeReal(faults, floorReal(d.XV));
    const Real PY = storeReal(faults, floorReal(d.ZV));
    return {d.XV, d.YV, d.ZV, PX, PY};
}

void drawProjected(RunState& run, const Projection& projection) {
    DrawingState& d = run.drawing;
    d.XV = projection.XV;
    d.YV = projection.YV;
    d.ZV = projection.ZV;
    const Real PX = projection.PX, PY = projection.PY;
    if (d.startsPolyline()) {  // pen letter "M"
        d.LX = PX;
        d.LY = PY;
        d.P = 0;
    }
    const Real fromY = toReal(run.faults, Extended(40) - Extended(d.LY));
    drawLine(run.graphics, run.faults, d.LX, fromY, PX, Extended(40) - Extended(PY), d.C);
    run.faults.check();
    d.LX = PX;
    d.LY = PY;
    ++d.pointsDrawn;
}

void drawPoint(RunState& run) { drawProjected(run, projectPoint(run)); }

}  // namespace landscape
