#include "render/line_clipping.h"

#include <cstdlib>
#include <utility>

namespace landscape {
namespace {

constexpr Real leftEdge = 0, rightEdge = 319, topEdge = 0, bottomEdge = 199;

// Each end needs at most two moves onto an edge and one clamp of the
// vertical rule; rounding to Reals could otherwise, in principle, bounce a
// point between two edges near a corner forever. Such a segment only grazes
// the corner from outside, so it is dropped.
constexpr int maxMoves = 8;

// The line through the segment as received: y = m x + b.
struct Line {
    Real m = 0, b = 0;
};

Line lineThrough(NumericFaults& faults, Real x1, Real y1, Real x2, Real y2) {
    const Real d = toReal(faults, Extended(x2) - Extended(x1));
    const Real m = toReal(faults, divide(faults, Extended(y2) - Extended(y1), d));
    const Real b = toReal(faults, Extended(y1) - Extended(x1) * Extended(m));
    return {m, b};
}

// Moves (x, y) onto the first edge it lies beyond.
void moveOntoEdge(NumericFaults& faults, const Line& line, Real otherX, Real& x, Real& y) {
    if (x == otherX) {  // vertical: only y can move
        if (y < topEdge) y = topEdge;
        if (y > bottomEdge) y = bottomEdge;
    } else if (x < leftEdge) {
        x = leftEdge;
        y = toReal(faults, Extended(0) * Extended(line.m) + Extended(line.b));
    } else if (x > rightEdge) {
        x = rightEdge;
        y = toReal(faults, Extended(319) * Extended(line.m) + Extended(line.b));
    } else if (y < topEdge) {
        y = topEdge;
        x = toReal(faults, divide(faults, Extended(0) - Extended(line.b), line.m));
    } else if (y > bottomEdge) {
        y = bottomEdge;
        x = toReal(faults, divide(faults, Extended(199) - Extended(line.b), line.m));
    }
}

// 1 left of the screen, 2 right of it; plus 4 above it, 8 below it.
int edgeCode(Real x, Real y) {
    int code = x < leftEdge ? 1 : (x > rightEdge ? 2 : 0);
    if (y < topEdge) code += 4;
    if (y > bottomEdge) code += 8;
    return code;
}

}  // namespace

std::optional<PixelSegment> clipSegment(NumericFaults& faults, PixelPoint p1, PixelPoint p2) {
    Real x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const Line line = x1 != x2 ? lineThrough(faults, x1, y1, x2, y2) : Line{};
    for (int moves = 0;; ++moves) {
        const int c1 = edgeCode(x1, y1), c2 = edgeCode(x2, y2);
        if (c1 == 0 && c2 == 0) break;
        if ((c1 & c2) != 0 || moves == maxMoves) return std::nullopt;
        if (c1 != 0) {
            moveOntoEdge(faults, line, x2, x1, y1);
        } else {
            moveOntoEdge(faults, line, x1, x2, y2);
        }
    }
    return PixelSegment{{toInteger(faults, x1), toInteger(faults, y1)},
                        {toInteger(faults, x2), toInteger(faults, y2)}};
}

// Bresenham's steps, walking a pointer through the rows. Whether a step
// also moves across is data, not a branch, which short segments would
// mispredict often (the drawWholeLineAlone benchmark measures it).
void traceSegment(GraphicsScreen& screen, PixelSegment segment, std::uint8_t colour) {
    PixelPoint start = segment.first, finish = segment.second;
    if (finish.x < start.x) std::swap(start, finish);
    const int dx = finish.x - start.x;
    const int dy = std::abs(finish.y - start.y);
    const int rowStep = finish.y > start.y ? GraphicsScreen::width : -GraphicsScreen::width;
    // Along the longer direction every step; across it when e >= 0.
    const bool flat = dx >= dy;
    const int along = flat ? dx : dy, across = flat ? dy : dx;
    const int alongStep = flat ? 1 : rowStep, acrossStep = flat ? rowStep : 1;
    std::uint8_t* pixel = &screen.at(start.x, start.y);
    *pixel = colour;
    int e = 2 * across - along;
    for (int step = 0; step < along; ++step) {
        const int moves = e >= 0 ? 1 : 0;
        pixel += alongStep + (acrossStep & -moves);
        e += 2 * across - (2 * along & -moves);
        *pixel = colour;
    }
}

}  // namespace landscape
