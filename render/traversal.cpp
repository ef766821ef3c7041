#include "render/traversal.h"

#include "control/run_state.h"
#include "render/sea.h"
#include "render/view.h"

namespace landscape {
namespace {

void startPolyline(RunState& run) { run.drawing.P = newPolyline; }

}  // namespace

void plotGridPoint(RunState& run, Integer X, Integer Y) {
    DrawingState& d = run.drawing;
    const Integer E = run.grid.E;
    const Integer V = run.grid.readHeight(X, Y);
    d.ZV = V;
    d.XV = storeReal(run.faults, divide(run.faults, Y, E) * Extended(10000));
    d.YV = storeReal(run.faults, divide(run.faults, X, E) * Extended(10000) - divide(run.faults, d.XV, 2));
    clipToSea(run);
    const Real XV = d.XV, YV = d.YV, ZV = d.ZV;
    if (const Projection* known = d.projections.find(X, Y, XV, YV, ZV)) {
        drawProjected(run, *known);
        return;
    }
    const Projection projection = projectPoint(run);
    d.projections.remember(X, Y, XV, YV, ZV, projection);
    drawProjected(run, projection);
}

void renderLandscape(RunState& run) {
    enterGraphicsScreen(run);
    DrawingState& d = run.drawing;
    d.KY = storeReal(run.faults, 0.03);
    d.KX = storeReal(run.faults, 0.028);
    d.KZ = storeReal(run.faults, 0.03);
    const Integer E = run.grid.E;
    for (CountingLoop X(0, E); X.running(); X.advance()) {  // columns
        startPolyline(run);
        for (CountingLoop Y(0, X.value()); Y.running(); Y.advance()) plotGridPoint(run, X.value(), Y.value());
    }
    for (CountingLoop Y(0, E); Y.running(); Y.advance()) {  // rows
        startPolyline(run);
        for (CountingLoop X(Y.value(), E); X.running(); X.advance()) plotGridPoint(run, X.value(), Y.value());
    }
    for (CountingLoop I(0, E); I.running(); I.advance()) {  // diagonals
        startPolyline(run);
        for (CountingLoop J(0, checkedSubtract(E, I.value())); J.running(); J.advance()) {
            plotGridPoint(run, checkedAdd(J.value(), I.value()), J.value());
        }
    }
}

}  // namespace landscape
