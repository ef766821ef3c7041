#pragma once
// Colours as the terminal is told them: the 16 palette colours, which every
// terminal has but each shows in its own shades, or, where the terminal takes
// 24-bit colour, the exact shades of the display the program was made for.
// The SGR forms are listed in escape_sequences.h.

#include <cstdint>
#include <optional>
#include <string>

namespace landscape::terminal {

// Exact where the terminal says it takes 24-bit colour (COLORTERM).
enum class ColourDepth { Palette, Exact };

struct Colour {
    int paletteSgr = 0;  // the foreground SGR number; + 10 for the background
    std::uint8_t red = 0, green = 0, blue = 0;
};

// A text attribute's colour, 0..15 in the PC's order (blue first).
Colour textColour(int index);

// A graphics screen colour index, 0..3.
Colour pictureColour(int index);

// The SGR sequence: reset first where asked, then the foreground, the
// background and blinking, each where given; two sequences where one would
// take more than ten parameters (a reset and two exact colours).
struct ColourChange {
    bool reset = false;  // all other attributes off first
    std::optional<Colour> foreground;
    std::optional<Colour> background;
    bool blink = false;
};
std::string colourSequence(ColourDepth depth, const ColourChange& change);

}  // namespace landscape::terminal
