#pragma once
// The 320 x 200 four-colour graphics screen, and the operations that switch
// to it and draw lines on it.

#include <array>
#include <cstdint>

#include "control/numeric.h"

namespace landscape {

struct GraphicsScreen {
    static constexpr int width = 320;
    static constexpr int height = 200;

    bool showing = false;  // set once the display has switched to this screen
    // Colour index 0..3 of each pixel, row by row from the top left.
    std::array<std::uint8_t, width * height> pixels{};

    std::uint8_t& at(int x, int y) { return pixels[y * width + x]; }
    std::uint8_t at(int x, int y) const { return pixels[y * width + x]; }
};

}  // namespace landscape

namespace landscape {

struct RunState;

// Switches the display to the graphics screen, all black; the console's
// cursor goes to the top left, hidden.
void enterGraphicsScreen(RunState& run);

// The segment from (x1, y1) to (x2, y2), both ends included, clipped to the
// screen, in colour AND 3. Coordinates are rounded to whole numbers first;
// one that does not fit an Integer notes error 6 and draws nothing.
void drawLine(GraphicsScreen& screen, NumericFaults& faults, Real x1, Real y1, Extended x2,
              Extended y2, Integer colour);

}  // namespace landscape
