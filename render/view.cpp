#include "render/view.h"

#include <cmath>
#include <cstddef>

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

// The formulas are written once, for N points at a time: each step is
// worked out for every point before the next step starts. With one point
// that is the formula as it stands. With two, each step's long chain of
// dependent operations overlaps with the other point's, and each point's
// values are still its own (no step reads another point's), so they have
// the bits of one point alone; only the order in which two faults would be
// noted differs, and the callers give two points only where nothing faults.
template <std::size_t N>
using Each = std::array<Real, N>;

// Scales (XV, YV) and turns it by A1 about the vertical axis.
template <std::size_t N>
std::array<TurnedPosition, N> turnEach(const View& view, Each<N> XV, Each<N> YV, NumericFaults& faults) {
    const ViewConstants& constants = view.constants;
    Each<N> scaledXV, scaledYV, ANG, A, RAD;
    std::array<SineAndCosine, N> turned;
    std::array<TurnedPosition, N> out;
    for (std::size_t k = 0; k < N; ++k) scaledYV[k] = storeReal(faults, Extended(view.KY) * Extended(YV[k]));
    for (std::size_t k = 0; k < N; ++k) scaledXV[k] = storeReal(faults, Extended(view.KX) * Extended(XV[k]));
    for (std::size_t k = 0; k < N; ++k) ANG[k] = angleOf(faults, constants.PI, scaledYV[k], scaledXV[k]);
    for (std::size_t k = 0; k < N; ++k) A[k] = storeReal(faults, Extended(constants.A1) + Extended(ANG[k]));
    for (std::size_t k = 0; k < N; ++k) RAD[k] = distance(faults, scaledYV[k], scaledXV[k]);
    for (std::size_t k = 0; k < N; ++k) turned[k] = sinCosReal(faults, A[k]);
    for (std::size_t k = 0; k < N; ++k) out[k].YV = storeReal(faults, turned[k].cosine * Extended(RAD[k]));
    for (std::size_t k = 0; k < N; ++k) out[k].XV = storeReal(faults, turned[k].sine * Extended(RAD[k]));
    return out;
}

// The tilt of a point at height 0 off the axis: the sum under the root is
// YV * YV, exact in Extended (a Real's square has at most 48 significant
// bits), and the root of an exact square is exact, so RAD is |YV|; the
// angle is one of the two worked out once for the view.
Real tiltAtHeightZero(NumericFaults& faults, const View& view, Real YV) {
    const Real RAD = std::fabs(YV);
    const Extended sine = Extended(YV) < Extended(0) ? view.heightZeroSineBehind : view.heightZeroSineInFront;
    return storeReal(faults, sine * Extended(RAD));
}

// Scales the height, tilts (YV, ZV) by A2 towards the viewer, keeping only
// the new height, and floors the result.
template <std::size_t N>
std::array<Projection, N> projectEach(const View& view, std::array<TurnedPosition, N> turned, Each<N> ZV,
                                      NumericFaults& faults) {
    const ViewConstants& constants = view.constants;
    Each<N> scaledZV, RAD, ANG, A, tiltedZV;
    std::array<Extended, N> sine;
    std::array<Projection, N> out;
    for (std::size_t k = 0; k < N; ++k) scaledZV[k] = storeReal(faults, Extended(view.KZ) * Extended(ZV[k]));
    if constexpr (N == 1) {
        if (Extended(scaledZV[0]) == Extended(0) && Extended(turned[0].YV) != Extended(0)) {
            const Real tiltedZV = tiltAtHeightZero(faults, view, turned[0].YV);
            return {Projection{storeReal(faults, floorReal(turned[0].XV)), storeReal(faults, floorReal(tiltedZV))}};
        }
    } else {
        // A height scaled to 0 may take the shortcut above: each point then
        // goes alone.
        for (std::size_t k = 0; k < N; ++k) {
            if (Extended(scaledZV[k]) != Extended(0)) continue;
            for (std::size_t j = 0; j < N; ++j) out[j] = projectEach<1>(view, {turned[j]}, {ZV[j]}, faults)[0];
            return out;
        }
    }
    for (std::size_t k = 0; k < N; ++k) RAD[k] = distance(faults, scaledZV[k], turned[k].YV);
    for (std::size_t k = 0; k < N; ++k) ANG[k] = angleOf(faults, constants.PI, turned[k].YV, scaledZV[k]);
    for (std::size_t k = 0; k < N; ++k) A[k] = storeReal(faults, Extended(ANG[k]) - Extended(constants.A2));
    for (std::size_t k = 0; k < N; ++k) sine[k] = sinReal(faults, A[k]);
    for (std::size_t k = 0; k < N; ++k) tiltedZV[k] = storeReal(faults, sine[k] * Extended(RAD[k]));
    for (std::size_t k = 0; k < N; ++k) out[k].PX = storeReal(faults, floorReal(turned[k].XV));
    for (std::size_t k = 0; k < N; ++k) out[k].PY = storeReal(faults, floorReal(tiltedZV[k]));
    return out;
}

}  // namespace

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
    return turnEach<1>(view, {XV}, {YV}, faults)[0];
}

Projection projectTurned(const View& view, TurnedPosition turned, Real ZV, NumericFaults& faults) {
    return projectEach<1>(view, {turned}, {ZV}, faults)[0];
}

Projection projectPoint(const View& view, LandscapePoint point, NumericFaults& faults) {
    return projectTurned(view, turnPosition(view, point.XV, point.YV, faults), point.ZV, faults);
}

std::array<TurnedPosition, 2> turnTwoPositions(const View& view, std::array<Real, 2> XV, std::array<Real, 2> YV,
                                               NumericFaults& faults) {
    return turnEach<2>(view, XV, YV, faults);
}

std::array<Projection, 2> projectTwoTurned(const View& view, std::array<TurnedPosition, 2> turned,
                                           std::array<Real, 2> ZV, NumericFaults& faults) {
    return projectEach<2>(view, turned, ZV, faults);
}

}  // namespace landscape
