#include "render/traversal.h"

namespace landscape {

// The view and the preparation raise no fault; a drawing's faults are its
// own.
void prepareToDraw(const ViewConstants& constants, GridProjections& projections) {
    NumericFaults faults;
    projections.takeView(makeView(constants, faults));
    projections.prepare(faults);
}

void renderLandscape(const HeightGrid& grid, DrawingContext& context) {
    const View view = makeView(context.view, context.faults);
    GraphicsScreen& screen = context.graphics;
    NumericFaults& faults = context.faults;
    GridWalk walk(grid, view, context.projections, faults,
                  [&](const Stroke& stroke) { drawStroke(screen, faults, stroke); });
    walk.walkAllFamilies();
}

}  // namespace landscape
