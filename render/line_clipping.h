#pragma once
// Clipping a segment to the screen, and tracing its pixels.

#include <optional>

#include "numbers/numeric.h"
#include "screens/graphics_screen.h"

namespace landscape {

struct PixelPoint {
    Integer x = 0, y = 0;
    friend constexpr bool operator==(PixelPoint, PixelPoint) = default;
};

struct PixelSegment {
    PixelPoint first, second;
    friend constexpr bool operator==(const PixelSegment&, const PixelSegment&) = default;
};

// Moves the ends of a segment onto the screen's edges, one at a time, with
// every computed value rounded to a Real; nothing when no part of it can be
// on the screen.
std::optional<PixelSegment> clipSegment(NumericFaults& faults, PixelPoint p1, PixelPoint p2);

// Sets the pixels from one on-screen end to the other: one per column, or
// one per row when steeper than the diagonal.
void traceSegment(GraphicsScreen& screen, PixelSegment segment, std::uint8_t colour);

}  // namespace landscape
