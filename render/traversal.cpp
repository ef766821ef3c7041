#include "render/traversal.h"

#include "render/line_drawing.h"
#include "render/sea.h"
#include "render/view.h"

namespace landscape {

void plotGridPoint(DrawingContext& context, const HeightGrid& grid, ProjectionCache& projections,
                   Integer X, Integer Y) {
    DrawingState& d = context.drawing;
    NumericFaults& faults = context.faults;
    const Integer E = grid.E;
    const Integer V = grid.readHeight(X, Y);
    d.ZV = V;
    d.XV = storeReal(faults, divide(faults, Y, E) * Extended(10000));
    d.YV = storeReal(faults, divide(faults, X, E) * Extended(10000) - divide(faults, d.XV, 2));
    clipToSea(context);
    const Real XV = d.XV, YV = d.YV, ZV = d.ZV;
    if (const Projection* known = projections.find(X, Y, XV, YV, ZV)) {
        drawProjected(context, *known);
        return;
    }
    const Projection projection = projectPoint(context);
    projections.remember(X, Y, XV, YV, ZV, projection);
    drawProjected(context, projection);
}

void renderLandscape(Console& console, const HeightGrid& grid, DrawingContext& context) {
    enterGraphicsScreen(console, context.graphics);
    DrawingState& d = context.drawing;
    d.KY = storeReal(context.faults, 0.03);
    d.KX = storeReal(context.faults, 0.028);
    d.KZ = storeReal(context.faults, 0.03);
    ProjectionCache projections;
    auto plot = [&](Integer X, Integer Y) { plotGridPoint(context, grid, projections, X, Y); };
    const Integer E = grid.E;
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
