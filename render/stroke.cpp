#include "render/stroke.h"

#include "render/line_drawing.h"

namespace landscape {
namespace {

// v as an Integer when it is a whole number well inside the Integer range
// (so that 40 - v is one too), else nothing.
std::optional<Integer> smallWholeNumber(Real v) {
    constexpr Real limit = 16384;
    if (!(v >= -limit && v <= limit)) return std::nullopt;
    const auto whole = static_cast<Integer>(v);
    if (Real(whole) != v) return std::nullopt;
    return whole;
}

}  // namespace

void drawStroke(GraphicsScreen& screen, NumericFaults& faults, const Stroke& s) {
    const auto fromX = smallWholeNumber(s.LX), fromY = smallWholeNumber(s.LY);
    const auto toX = smallWholeNumber(s.PX), toY = smallWholeNumber(s.PY);
    if (fromX && fromY && toX && toY) {
        // Whole numbers this small stay exact through every step of the
        // general way: the same line without the round trips through Extended.
        const auto flip = [](Integer y) { return static_cast<Integer>(40 - y); };
        drawLine(screen, faults, {*fromX, flip(*fromY)}, {*toX, flip(*toY)}, s.C);
    } else {
        const Real flippedFromY = toReal(faults, Extended(40) - Extended(s.LY));
        drawLine(screen, faults, s.LX, flippedFromY, s.PX, Extended(40) - Extended(s.PY), s.C);
    }
    faults.check();
}

}  // namespace landscape
