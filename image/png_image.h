#pragma once
// The graphics screen as a PNG image with a four-entry palette.

#include <cstdint>
#include <vector>

#include "screens/graphics_screen.h"

namespace landscape {

// The largest scale, and the largest image the encoder makes: that scale's
// 2560 x 1920.
inline constexpr int maxPngScale = 8;
inline constexpr int maxPngWidth = maxPngScale * GraphicsScreen::width;
inline constexpr int maxPngHeight = maxPngScale * GraphicsScreen::shownHeight;

// scale 1: the exact 320 x 200 screen. scale K (2..8): 320K x 240K, each
// pixel K wide and 1.2K tall (nearest neighbour), the shape the picture has
// on a 4:3 display. The palette is screenPalette; its indexes equal the colour indexes, two bits a
// pixel. Throws std::invalid_argument for a scale outside 1..maxPngScale.
std::vector<std::uint8_t> encodePng(const GraphicsScreen& screen, int scale = 1);

// The screen at `width` x `height` pixels (up to maxPngWidth x
// maxPngHeight), nearest neighbour: pixel (x, y) shows screen pixel
// (x * 320 / width, y * 200 / height). The scales above are this at
// 320K x 240K. Throws std::invalid_argument for a size outside that range.
std::vector<std::uint8_t> encodePng(const GraphicsScreen& screen, int width, int height);

}  // namespace landscape
