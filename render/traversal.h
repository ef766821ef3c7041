#pragma once
// The wireframe: the grid drawn as three families of polylines, one along
// each of its directions.

#include "console/console.h"
#include "render/drawing_state.h"
#include "render/projection_cache.h"
#include "terrain/height_grid.h"

namespace landscape {

// Switches to the graphics screen and draws the whole landscape.
void renderLandscape(Console& console, const HeightGrid& grid, DrawingContext& context);

// Draws grid point (X, Y) as the next vertex of the current polyline; each
// point's projection is worked out once and remembered in `projections`.
void plotGridPoint(DrawingContext& context, const HeightGrid& grid, ProjectionCache& projections,
                   Integer X, Integer Y);

}  // namespace landscape
