#pragma once
// The 320 x 200 four-colour graphics screen: what the drawing sets, and what
// a platform shows once `showing` is set.

#include <array>
#include <cstdint>

namespace landscape {

struct GraphicsScreen {
    static constexpr int width = 320;
    static constexpr int height = 200;
    // The display showed the screen at 4:3: its 200 rows as tall as 240 of
    // its pixels are wide.
    static constexpr int shownHeight = 240;

    bool showing = false;  // set once the display has switched to this screen
    // Colour index 0..3 of each pixel, row by row from the top left.
    std::array<std::uint8_t, width * height> pixels{};

    std::uint8_t& at(int x, int y) { return pixels[y * width + x]; }
    std::uint8_t at(int x, int y) const { return pixels[y * width + x]; }
};

}  // namespace landscape
