#include "render/traversal.h"

#include "render/line_drawing.h"
#include "render/sea.h"
#include "render/view.h"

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

void plotGridPoint(DrawingContext& context, const HeightGrid& grid, ProjectionCache& projections,
                   Integer X, Integer Y) {
    DrawingState& d = context.drawing;
    const Integer V = grid.readHeight(X, Y);
    d.ZV = V;
    const LandscapePosition position = gridPointPosition(context.faults, grid.E, X, Y);
    d.XV = position.XV;
    d.YV = position.YV;
    clipToSea(context);
    const Real ZV = d.ZV;
    if (const auto known = projections.find(X, Y, ZV)) {
        drawProjected(context, *known);
        return;
    }
    const Projection projection = projectPoint(context);
    projections.remember(X, Y, ZV, projection);
    drawProjected(context, projection);
}

void renderLandscape(Console& console, const HeightGrid& grid, DrawingContext& context) {
    enterGraphicsScreen(console, context.graphics);
    DrawingState& d = context.drawing;
    d.KY = storeReal(context.faults, 0.03);
    d.KX = storeReal(context.faults, 0.028);
    d.KZ = storeReal(context.faults, 0.03);
    const Integer E = grid.E;
    ProjectionCache projections(E);
    auto plot = [&](Integer X, Integer Y) { plotGridPoint(context, grid, projections, X, Y); };
    for (CountingLoop X(0, E); X.running(); X.advance()) {  // columns
        d.P = newPolyline;
        for (CountingLoop Y(0, X.value()); Y.running(); Y.advance()) plot(X.value(), Y.value());
    }
    for (CountingLoop Y(0, E); Y.running(); Y.advance()) {  // rows
        d.P = newPolyline;
        for (CountingLoop X(Y.value(), E); X.running(); X.advance()) plot(X.value(), Y.value());
    }
    for (CountingLoop I(0, E); I.running(); I.advance()) {  // diagonals
        d.P = newPolyline;
        for (CountingLoop J(0, checkedSubtract(E, I.value())); J.running(); J.advance()) {
            plot(checkedAdd(J.value(), I.value()), J.value());
        }
    }
}

}  // namespace landscape
