#pragma once
// The view: scale, turn, tilt and project the point being drawn, and draw
// the segment to it from the previous vertex.

#include "render/drawing_state.h"
#include "render/projection_cache.h"

namespace landscape {

// Takes XV, YV, ZV as they stand and leaves them scaled and turned.
void drawPoint(DrawingContext& context);

// drawPoint in its two halves: the view of the point (which leaves the
// point scaled and turned) and its projection, and the line to it.
Projection projectPoint(DrawingContext& context);
void drawProjected(DrawingContext& context, const Projection& projection);

}  // namespace landscape
