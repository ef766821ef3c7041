/*
 * Draws a segment in two stages: the overload for Reals rounds its ends and hands them to the
 * whole-number overload, which clips if needed and then traces pixels.
 */
#include "render/line_drawing.h"

namespace landscape {

namespace {
bool onScreen(PixelPoint p) {
    return p.x >= 0 && p.x < GraphicsScreen::width && p.y >= 0 && p.y < GraphicsScreen::height;
}
}  // namespace

void drawLine(GraphicsScreen& screen, NumericFaults& faults, Real x1, Real y1, Extended x2,
              Extended y2, Integer colour) {
    if (!screen.showing) failCheck(ErrorNumber::InvalidArgument);
    const auto ix1 = nearestInteger(x1), iy1 = nearestInteger(y1);
    const auto ix2 = nearestInteger(x2), iy2 = nearestInteger(y2);
    if (!ix1 || !iy1 || !ix2 || !iy2) {
        faults.note(ErrorNumber::Overflow);
        return;
    }
    drawLine(screen, faults, {*ix1, *iy1}, {*ix2, *iy2}, colour);
}

void drawLine(GraphicsScreen& screen, NumericFaults& faults, PixelPoint from, PixelPoint to,
              Integer colour) {
    if (!screen.showing) failCheck(ErrorNumber::InvalidArgument);
    // Only the low two bits count: 5 draws in colour 1, and -1 in colour 3.
    const auto c = static_cast<std::uint8_t>(static_cast<std::uint16_t>(colour) & 3u);
    PixelSegment segment{from, to};
    // traceSegment writes pixels without bounds checks, so both ends must be on the screen by
    // then; segments already inside skip the clipping.
    if (!onScreen(segment.first) || !onScreen(segment.second)) {
        const auto clipped = clipSegment(faults, segment.first, segment.second);
        if (!clipped) return;
        segment = *clipped;
    }
    traceSegment(screen, segment, c);
}

}  // namespace landscape
