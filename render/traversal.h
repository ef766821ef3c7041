#pragma once
// The wireframe: the grid drawn as three families of polylines, one along
// each of its directions.

#include "console/console.h"
#include "render/drawing_state.h"
#include "render/projection_cache.h"
#include "terrain/height_grid.h"

namespace landscape {

// A grid point's place in landscape coordinates: XV = Y / E * 10000 and
// YV = X / E * 10000 - XV / 2, each stored as a Real.
struct LandscapePosition {
    Real XV, YV;
};
LandscapePosition gridPointPosition(NumericFaults& faults, Integer E, Integer X, Integer Y);

// Switches to the graphics screen and draws the whole landscape.
void renderLandscape(Console& console, const HeightGrid& grid, DrawingContext& context);

// Draws grid point (X, Y) as the next vertex of the current polyline; each
// point's projection is worked out once and remembered in `projections`.
// What it leaves in XV, YV and ZV is not needed afterwards (the next point
// sets them) and depends on whether the projection was remembered.
void plotGridPoint(DrawingContext& context, const HeightGrid& grid, ProjectionCache& projections,
                   Integer X, Integer Y);

}  // namespace landscape
