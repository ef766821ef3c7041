#pragma once
// Sea level: points below height 0 are flattened onto the sea, and a
// segment that crosses height 0 is split there, land in colour 3 and sea in
// colour 1.

#include "render/drawing_state.h"

namespace landscape {

// Sets the colour of the segment to the current point (XV, YV, ZV),
// flattens the point onto the sea when it lies below it, and draws the
// piece up to a crossing of sea level.
void clipToSea(DrawingContext& context);

}  // namespace landscape
