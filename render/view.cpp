#include "render/view.h"

#include <cmath>

namespace landscape {
namespace {

// The angle of (along, across) in their plane: atan(across / along), turned
// by PI when `along` is negative, and +-PI/2 on the axis.
Real angleOf(NumericFaults& faults, Real PI, Real along, Real across) {
    if (Extended(along) == Extended(0)) {
        const Extended halfPi = divide(faults, PI, 2);
        return storeReal(faults, Extended(across) <= Extended(0) ? -halfPi : halfPi);
    }
    const Extended ratio = divide(faults, across, along);
    // The arctangent gives a zero argument back as it is (signed): every
    // point at height 0, and every point on the line Y = 0 in the turn.
    Real angle = storeReal(faults, ratio == Extended(0) ? ratio : atanReal(ratio));
    if (Extended(along) < Extended(0)) angle = storeReal(faults, Extended(PI) + Extended(angle));
    return angle;
}

Real distance(NumericFaults& faults, Real a, Real b) {
    return storeReal(faults, sqrtReal(faults, Extended(a) * Extended(a) + Extended(b) * Extended(b)));
}

// The tilt's angle A of a point at height 0 on the given side of the axis.
Real heightZeroTiltAngle(NumericFaults& faults, const ViewConstants& view, Real YV) {
    const Real ANG = angleOf(faults, view.PI, YV, 0);
    return storeReal(faults, Extended(ANG) - Extended(view.A2));
}

// Turns (YV, XV) by A1 about the vertical axis.
TurnedPosition turn(NumericFaults& faults, const ViewConstants& view, Real XV, Real YV) {
    const Real ANG = angleOf(faults, view.PI, YV, XV);
    const Real A = storeReal(faults, Extended(view.A1) + Extended(ANG));
    const Real RAD = distance(faults, YV, XV);
    const SineAndCosine turned = sinCosReal(faults, A);
    const Real turnedYV = storeReal(faults, turned.cosine * Extended(RAD));
    const Real turnedXV = storeReal(faults, turned.sine * Extended(RAD));
    return {turnedXV, turnedYV};
}

// Tilts (YV, ZV) by A2 towards the viewer; only the new height is kept.
Real tilt(NumericFaults& faults, const View& view, Real YV, Real ZV) {
    if (Extended(ZV) == Extended(0) && Extended(YV) != Extended(0)) {
        // The sum under the root is YV * YV, exact in Extended (a Real's
        // square has at most 48 significant bits), and the root of an exact
        // square is exact: RAD is |YV|.
        const Real RAD = std::fabs(YV);
        const Extended sine = Extended(YV) < Extended(0) ? view.heightZeroSineBehind : view.heightZeroSineInFront;
        return storeReal(faults, sine * Extended(RAD));
    }
    const Real RAD = distance(faults, ZV, YV);
    const Real ANG = angleOf(faults, view.constants.PI, YV, ZV);
    const Real A = storeReal(faults, Extended(ANG) - Extended(view.constants.A2));
    return storeReal(faults, sinReal(faults, A) * Extended(RAD));
}

}  // namespace

ViewConstants programViewConstants(NumericFaults& faults) {
    ViewConstants view;
    view.PI = storeReal(faults, 3.1416);
    view.A1 = storeReal(faults, divide(faults, Extended(30) * Extended(view.PI), 180));
    view.A2 = storeReal(faults, Extended(1.2) * Extended(view.A1));
    return view;
}

View makeView(const ViewConstants& constants, NumericFaults& faults) {
    View view;
    view.constants = constants;
    view.KY = storeReal(faults, 0.03);
    view.KX = storeReal(faults, 0.028);
    view.KZ = storeReal(faults, 0.03);
    view.heightZeroSineInFront = sinReal(faults, heightZeroTiltAngle(faults, constants, 1));
    view.heightZeroSineBehind = sinReal(faults, heightZeroTiltAngle(faults, constants, -1));
    faults.check();
    return view;
}

TurnedPosition turnPosition(const View& view, Real XV, Real YV, NumericFaults& faults) {
    const Real scaledYV = storeReal(faults, Extended(view.KY) * Extended(YV));
    const Real scaledXV = storeReal(faults, Extended(view.KX) * Extended(XV));
    return turn(faults, view.constants, scaledXV, scaledYV);
}

// The two-point forms repeat the formulas step by step, each step for both
// points before the next: written once for N points instead (a template),
// the drawing took about 3 % longer (growAndDrawSeeds/7), as the compiler
// then kept the stores out of line. The table test in tests/render/
// view_test.cpp holds each pair to the same bits.
std::array<TurnedPosition, 2> turnTwoPositions(const View& view, std::array<Real, 2> XV, std::array<Real, 2> YV,
                                               NumericFaults& faults) {
    const ViewConstants& constants = view.constants;
    std::array<Real, 2> scaledXV, scaledYV, ANG, A, RAD;
    std::array<SineAndCosine, 2> turned;
    std::array<TurnedPosition, 2> out;
    for (int k = 0; k < 2; ++k) scaledYV[k] = storeReal(faults, Extended(view.KY) * Extended(YV[k]));
    for (int k = 0; k < 2; ++k) scaledXV[k] = storeReal(faults, Extended(view.KX) * Extended(XV[k]));
    for (int k = 0; k < 2; ++k) ANG[k] = angleOf(faults, constants.PI, scaledYV[k], scaledXV[k]);
    for (int k = 0; k < 2; ++k) A[k] = storeReal(faults, Extended(constants.A1) + Extended(ANG[k]));
    for (int k = 0; k < 2; ++k) RAD[k] = distance(faults, scaledYV[k], scaledXV[k]);
    for (int k = 0; k < 2; ++k) turned[k] = sinCosReal(faults, A[k]);
    for (int k = 0; k < 2; ++k) out[k].YV = storeReal(faults, turned[k].cosine * Extended(RAD[k]));
    for (int k = 0; k < 2; ++k) out[k].XV = storeReal(faults, turned[k].sine * Extended(RAD[k]));
    return out;
}

Projection projectTurned(const View& view, TurnedPosition turned, Real ZV, NumericFaults& faults) {
    const Real scaledZV = storeReal(faults, Extended(view.KZ) * Extended(ZV));
    const Real tiltedZV = tilt(faults, view, turned.YV, scaledZV);
    const Real PX = storeReal(faults, floorReal(turned.XV));
    const Real PY = storeReal(faults, floorReal(tiltedZV));
    return {PX, PY};
}

Projection projectPoint(const View& view, LandscapePoint point, NumericFaults& faults) {
    return projectTurned(view, turnPosition(view, point.XV, point.YV, faults), point.ZV, faults);
}

std::array<Projection, 2> projectTwoTurned(const View& view, std::array<TurnedPosition, 2> turned,
                                           std::array<Real, 2> ZV, NumericFaults& faults) {
    const ViewConstants& constants = view.constants;
    std::array<Real, 2> scaledZV, RAD, ANG, A, tiltedZV;
    std::array<Extended, 2> sine;
    std::array<Projection, 2> out;
    for (int k = 0; k < 2; ++k) scaledZV[k] = storeReal(faults, Extended(view.KZ) * Extended(ZV[k]));
    // A height scaled down to 0 takes tilt's shortcut: both go one by one.
    if (Extended(scaledZV[0]) == Extended(0) || Extended(scaledZV[1]) == Extended(0)) {
        for (int k = 0; k < 2; ++k) out[k] = projectTurned(view, turned[k], ZV[k], faults);
        return out;
    }
    for (int k = 0; k < 2; ++k) RAD[k] = distance(faults, scaledZV[k], turned[k].YV);
    for (int k = 0; k < 2; ++k) ANG[k] = angleOf(faults, constants.PI, turned[k].YV, scaledZV[k]);
    for (int k = 0; k < 2; ++k) A[k] = storeReal(faults, Extended(ANG[k]) - Extended(constants.A2));
    for (int k = 0; k < 2; ++k) sine[k] = sinReal(faults, A[k]);
    for (int k = 0; k < 2; ++k) tiltedZV[k] = storeReal(faults, sine[k] * Extended(RAD[k]));
    for (int k = 0; k < 2; ++k) out[k].PX = storeReal(faults, floorReal(turned[k].XV));
    for (int k = 0; k < 2; ++k) out[k].PY = storeReal(faults, floorReal(tiltedZV[k]));
    return out;
}

}  // namespace landscape
