#pragma once
// The view: scale, turn, tilt and project the point being drawn, and draw
// the segment to it from the previous vertex.

namespace landscape {

struct RunState;

// Takes XV, YV, ZV as they stand and leaves them scaled and turned.
void drawPoint(RunState& run);

}  // namespace landscape
