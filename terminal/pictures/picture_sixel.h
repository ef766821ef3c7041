#pragma once
// The picture as a sixel image, scaled by the program to the window: the
// terminals that show sixels ignore its aspect ratio settings, so the
// pixels are made square here.

#include <optional>
#include <string>

#include "screens/graphics_screen.h"
#include "terminal/bytes/terminal_size.h"
#include "terminal/pictures/picture_layout.h"

namespace landscape::terminal {

// Eight times the screen width: larger only costs time and bytes.
inline constexpr int sixelWidest = 8 * GraphicsScreen::width;
inline constexpr int sixelBandHeight = 6;

// The size sixelShowPicture draws the picture at in `size`: also within
// `terminalLimit`, the largest image the terminal takes (it shows nothing
// of a larger one), where the terminal told it.
PixelArea sixelPictureArea(const TerminalSize& size, std::optional<PixelArea> terminalLimit = std::nullopt);

// The screen as one sixel image of `area` pixels (nearest neighbour), every
// pixel painted, black included. No trailing graphics new line, so the
// cursor stays on the image's last text row. Empty for an area of no
// pixels or more than sixelWidest in either direction. No repeat count is
// above 255: longer runs are split, as real VT hardware takes no more.
std::string encodeSixel(const GraphicsScreen& screen, PixelArea area);

// Cursor home, then encodeSixel at sixelPictureArea(size, terminalLimit).
// Empty when nothing fits.
std::string sixelShowPicture(const GraphicsScreen& screen, const TerminalSize& size,
                             std::optional<PixelArea> terminalLimit = std::nullopt);
// The same appended to `out`, written there straight: a string that keeps
// its memory from picture to picture takes the picture with no copy and no
// new memory.
void appendSixelPicture(const GraphicsScreen& screen, const TerminalSize& size, std::optional<PixelArea> terminalLimit,
                        std::string& out);
// About the bytes of a landscape's sixel picture in `size`, with some room
// to spare: the output room worth taking before the picture.
std::size_t sixelPictureBytesAhead(const TerminalSize& size, std::optional<PixelArea> terminalLimit);

}  // namespace landscape::terminal
