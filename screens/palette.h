#pragma once
// The display's colours: the four of the graphics screen, by index and by
// name, and the text screen's light grey on black. Every encoder (PNG,
// sixel, kitty, characters, a canvas) and the terminal's colours derive
// from this one table.

#include <array>
#include <cstdint>

namespace landscape {

struct PaletteColour {
    std::uint8_t red, green, blue;
    friend constexpr bool operator==(PaletteColour, PaletteColour) = default;
};

// The graphics screen's colour indexes. The drawing uses land and sea;
// red is the display's third colour, which nothing draws.
namespace colour_index {
inline constexpr std::uint8_t background = 0;
inline constexpr std::uint8_t sea = 1;
inline constexpr std::uint8_t red = 2;
inline constexpr std::uint8_t land = 3;
}  // namespace colour_index

// 0 black, 1 cyan, 2 red, 3 light grey: the display's own shades.
inline constexpr std::array<PaletteColour, 4> screenPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0xAA, 0xAA},
}};

// The text screen's one attribute: light grey on black.
inline constexpr PaletteColour textForeground = {0xAA, 0xAA, 0xAA};
inline constexpr PaletteColour textBackground = {0x00, 0x00, 0x00};

}  // namespace landscape
