#include "render/view.h"

#include <cmath>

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

// Turns (YV, XV) by A1 about the vertical axis.
void turn(DrawingState& d, NumericFaults& faults, const ViewConstants& view) {
    const Real ANG = angleOf(faults, view.PI, d.YV, d.XV);
    const Real A = storeReal(faults, Extended(view.A1) + Extended(ANG));
    const Real RAD = distance(faults, d.YV, d.XV);
    const SineAndCosine turned = sinCosReal(faults, A);
    d.YV = storeReal(faults, turned.cosine * Extended(RAD));
    d.XV = storeReal(faults, turned.sine * Extended(RAD));
}

// sinReal(A) for a point at height 0, `behind` when YV < 0.
Extended heightZeroSine(HeightZeroSines& sines, NumericFaults& faults, Real A, bool behind) {
    const int i = behind ? 1 : 0;
    if (sines.held[i] && sines.angle[i] == A) return sines.sine[i];
    const Extended sine = sinReal(faults, A);
    if (!faults.pending()) {
        sines.angle[i] = A;
        sines.sine[i] = sine;
        sines.held[i] = true;
    }
    return sine;
}

// Tilts (YV, ZV) by A2 towards the viewer; only the new height is kept.
void tilt(DrawingState& d, NumericFaults& faults, const ViewConstants& view) {
    const bool heightZero = Extended(d.ZV) == Extended(0);
    // At height 0 the sum under the root is YV * YV, exact in Extended (a
    // Real's square has at most 48 significant bits), and the root of an
    // exact square is exact: RAD is |YV|.
    const Real RAD = heightZero ? std::fabs(d.YV) : distance(faults, d.ZV, d.YV);
    const Real ANG = angleOf(faults, view.PI, d.YV, d.ZV);
    const Real A = storeReal(faults, Extended(ANG) - Extended(view.A2));
    const bool remembered = heightZero && Extended(d.YV) != Extended(0);
    const Extended sine = remembered
        ? heightZeroSine(d.heightZeroSines, faults, A, Extended(d.YV) < Extended(0))
        : sinReal(faults, A);
    d.ZV = storeReal(faults, sine * Extended(RAD));
}

// v as an Integer when it is a whole number well inside the Integer range
// (so that 40 - v is one too), else nothing.
std::optional<Integer> smallWholeNumber(Real v) {
    constexpr Real limit = 16384;
    if (!(v >= -limit && v <= limit)) return std::nullopt;
    const auto whole = static_cast<Integer>(v);
    if (Real(whole) != v) return std::nullopt;
    return whole;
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
    return {PX, PY};
}

void drawProjected(DrawingContext& context, const Projection& projection) {
    DrawingState& d = context.drawing;
    const Real PX = projection.PX, PY = projection.PY;
    if (d.startsPolyline()) {  // pen letter "M"
        d.LX = PX;
        d.LY = PY;
        d.P = 0;
    }
    const auto fromX = smallWholeNumber(d.LX), fromY = smallWholeNumber(d.LY);
    const auto toX = smallWholeNumber(PX), toY = smallWholeNumber(PY);
    if (fromX && fromY && toX && toY) {
        // Whole numbers this small stay exact through every step below:
        // the same line without the round trips through Extended.
        const auto flip = [](Integer y) { return static_cast<Integer>(40 - y); };
        drawLine(context.graphics, context.faults, {*fromX, flip(*fromY)}, {*toX, flip(*toY)}, d.C);
    } else {
        const Real flippedFromY = toReal(context.faults, Extended(40) - Extended(d.LY));
        drawLine(context.graphics, context.faults, d.LX, flippedFromY, PX, Extended(40) - Extended(PY), d.C);
    }
    context.faults.check();
    d.LX = PX;
    d.LY = PY;
}

void drawPoint(DrawingContext& context) { drawProjected(context, projectPoint(context)); }

}  // namespace landscape
