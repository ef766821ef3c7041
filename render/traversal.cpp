#include "render/traversal.h"

#include <optional>

namespace landscape {

// The view and the preparation raise no fault; a drawing's faults are its
// own.
void prepareToDraw(const ViewConstants& constants, GridProjections& projections) {
    NumericFaults faults;
    projections.takeView(makeView(constants, faults));
    projections.prepare(faults);
}

// The walk always has a table: asking whether it has one at every visit made
// the drawing some 3 % slower (growAndDrawSeeds/7).
void renderLandscape(const HeightGrid& grid, DrawingContext& context) {
    const View view = makeView(context.view, context.faults);
    GraphicsScreen& screen = context.graphics;
    NumericFaults& faults = context.faults;
    std::optional<GridProjections> ownTable;
    GridProjections& projections = context.projections ? *context.projections : ownTable.emplace();
    GridWalk walk(grid, view, projections, faults, [&](const Stroke& stroke) { drawStroke(screen, faults, stroke); });
    walk.walkAllFamilies();
}

}  // namespace landscape
