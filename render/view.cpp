#include "render/view.h"

#include "control/run_state.h"

namespace landscape {
namespace {

// Every named result is stored as a Real and checked, as each assignment is.
class Step {
public:
    explicit Step(NumericFaults& faults) : faults_(faults) {}
    Real store(Extended x) {
        const Real stored = toReal(faults_, x);
        faults_.check();
        return stored;
    }
    NumericFaults& faults() { return faults_; }

private:
    NumericFaults& faults_;
};

// The angle of (along, across) in their plane: atan(across / along), turned
// by PI when `along` is negative, and +-PI/2 on the axis.
Real angleOf(Step& step, Real PI, Real along, Real across) {
    if (Extended(along) == Extended(0)) {
        const Extended halfPi = divide(step.faults(), PI, 2);
        return step.store(Extended(across) <= Extended(0) ? -halfPi : halfPi);
    }
    Real angle = step.store(atanReal(divide(step.faults(), across, along)));
    if (Extended(along) < Extended(0)) angle = step.store(Extended(PI) + Extended(angle));
    return angle;
}

Real distance(Step& step, Real a, Real b) {
    return step.store(sqrtReal(step.faults(), Extended(a) * Extended(a) + Extended(b) * Extended(b)));
}

// Turns (YV, XV) by A1 about the vertical axis.
void turn(RunState& run, Step& step) {
    DrawingState& d = run.drawing;
    const Real ANG = angleOf(step, run.params.PI, d.YV, d.XV);
    const Real A = step.store(Extended(run.params.A1) + Extended(ANG));
    const Real RAD = distance(step, d.YV, d.XV);
    d.YV = step.store(cosReal(step.faults(), A) * Extended(RAD));
    d.XV = step.store(sinReal(step.faults(), A) * Extended(RAD));
}

// Tilts (YV, ZV) by A2 towards the viewer; only the new height is kept.
void tilt(RunState& run, Step& step) {
    DrawingState& d = run.drawing;
    const Real RAD = distance(step, d.ZV, d.YV);
    const Real ANG = angleOf(step, run.params.PI, d.YV, d.ZV);
    const Real A = step.store(Extended(ANG) - Extended(run.params.A2));
    d.ZV = step.store(sinReal(step.faults(), A) * Extended(RAD));
}

// Scales, turns, tilts and projects the point, leaving the scaled and
// turned coordinates in it.
Projection project(RunState& run) {
    DrawingState& d = run.drawing;
    Step step(run.faults);
    d.YV = step.store(Extended(d.KY) * Extended(d.YV));
    d.XV = step.store(Extended(d.KX) * Extended(d.XV));
    d.ZV = step.store(Extended(d.KZ) * Extended(d.ZV));
    turn(run, step);
    tilt(run, step);
    const Real PX = step.store(floorReal(d.XV));
    const Real PY = step.store(floorReal(d.ZV));
    return {d.XV, d.YV, d.ZV, PX, PY};
}

Projection cachedProjection(RunState& run) {
    DrawingState& d = run.drawing;
    const Real XV = d.XV, YV = d.YV, ZV = d.ZV;
    if (auto known = d.projections.find(XV, YV, ZV)) return *known;
    const Projection projection = project(run);
    d.projections.insert(XV, YV, ZV, projection);
    return projection;
}

}  // namespace

void drawPoint(RunState& run) {
    DrawingState& d = run.drawing;
    const bool startsPolyline = Extended(d.P) == Extended(newPolyline);
    const Projection projection = cachedProjection(run);
    d.XV = projection.XV;
    d.YV = projection.YV;
    d.ZV = projection.ZV;
    const Real PX = projection.PX, PY = projection.PY;
    if (startsPolyline) {
        d.LX = PX;
        d.LY = PY;
        d.P = 0;
    }
    const Real fromY = toReal(run.faults, Extended(40) - Extended(d.LY));
    drawLine(run.graphics, run.faults, d.LX, fromY, PX, Extended(40) - Extended(PY), d.C);
    run.faults.check();
    d.LX = PX;
    d.LY = PY;
}

}  // namespace landscape
