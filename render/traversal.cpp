/*
 * Sets up the view and runs the grid walk, drawing each stroke as it comes; the view's projections
 * can be prepared beforehand.
 */
#include "render/traversal.h"

namespace landscape {

LandscapePosition gridPointPosition(NumericFaults& faults, Integer E, Integer X, Integer Y) {
    return GridPositions(E).at(faults, X, Y);
}

LandscapePosition gridPointPositionByFormulas(NumericFaults& faults, Integer E, Integer X, Integer Y) {
    const Real XV = storeReal(faults, divide(faults, Y, E) * Extended(10000));
    // Halves XV as already stored: E = 4, X = 2, Y = 1 give XV = 2500, YV = 5000 - 1250 = 3750.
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
    // The walk keeps references to grid, view and faults, so they must outlive it.
    GridWalk walk(grid, view, faults, [&](const Stroke& stroke) { drawStroke(screen, faults, stroke); });
    walk.walkAllFamilies();
}

}  // namespace landscape
