#include "render/traversal.h"

namespace landscape {
namespace {

bool isSmallPowerOfTwo(Integer E) { return E >= 1 && E <= 128 && (E & (E - 1)) == 0; }

}  // namespace

// With E = 2^k (k = 0..7, every side the grid can have) and 0 <= Y <= X <= E,
// no step of the two formulas rounds, in Extended or when stored as a Real:
// Y / E is Y * 2^-k; times 10000 it is an integer below 2^21 times 2^-k,
// exact in 64 bits and in the Real's 24; XV / 2 and X / E * 10000 are such
// numbers too, and so is their difference (2X - Y) * 5000 * 2^-k. So
// XV = Y * s and YV = (2X - Y) * (s / 2) with s = 10000 / E, each product
// exact in Real arithmetic (625 * 2^(4-k) times an integer below 2^9), give
// the same bits without a division in Extended.
LandscapePosition gridPointPosition(NumericFaults& faults, Integer E, Integer X, Integer Y) {
    if (isSmallPowerOfTwo(E) && Y >= 0 && Y <= X && X <= E) {
        const Real s = Real(10000) / Real(E);
        return {Real(Y) * s, Real(2 * X - Y) * (s / 2)};
    }
    const Real XV = storeReal(faults, divide(faults, Y, E) * Extended(10000));
    const Real YV = storeReal(faults, divide(faults, X, E) * Extended(10000) - divide(faults, XV, 2));
    return {XV, YV};
}

// The view and the preparation raise no fault; a drawing's faults are its
// own.
void prepareToDraw(const ViewConstants& constants) {
    NumericFaults faults;
    GridProjections::forView(makeView(constants, faults))->prepare(faults);
}

void renderLandscape(const HeightGrid& grid, DrawingContext& context) {
    const View view = makeView(context.view, context.faults);
    GraphicsScreen& screen = context.graphics;
    NumericFaults& faults = context.faults;
    GridWalk walk(grid, view, faults, [&](const Stroke& stroke) { drawStroke(screen, faults, stroke); });
    walk.walkAllFamilies();
}

}  // namespace landscape
