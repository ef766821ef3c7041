#include "terminal/bytes/colours.h"

#include "screens/palette.h"

namespace landscape::terminal {
namespace {

// The PC's colour order (blue first) to the terminal's (red first).
constexpr int terminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC text palette: the low-intensity colours at 0xAA (brown's green at
// 0x55), the high-intensity ones 0x55 brighter.
Colour pcColour(int index) {
    const int bright = index >= 8 ? 0x55 : 0;
    const int i = index & 7;
    auto level = [&](bool on) { return static_cast<std::uint8_t>((on ? 0xAA : 0) + bright); };
    Colour colour{(index >= 8 ? 90 : 30) + terminalColour[i], level(i & 4), level(i & 2), level(i & 1)};
    if (index == 6) colour.green = 0x55;
    return colour;
}

// The picture's colours in 16 colours: black, cyan, red, light grey.
constexpr int pictureSgr[4] = {30, 36, 31, 37};

void appendColour(std::string& out, ColourDepth depth, Colour colour, int base) {
    if (depth == ColourDepth::Exact) {
        out += std::to_string(base + 8) + ";2;" + std::to_string(colour.red) + ';' +
               std::to_string(colour.green) + ';' + std::to_string(colour.blue);
    } else {
        out += std::to_string(colour.paletteSgr + (base - 30));
    }
}

}  // namespace

Colour textColour(int index) { return pcColour(index & 15); }

Colour pictureColour(int index) {
    const PaletteColour& rgb = screenPalette[index & 3];
    return {pictureSgr[index & 3], rgb.red, rgb.green, rgb.blue};
}

std::string colourSequence(ColourDepth depth, const ColourChange& change) {
    std::string sequence = "\x1b[";
    const auto separate = [&] {
        if (sequence.size() > 2) sequence += ';';
    };
    if (change.reset) sequence += '0';
    if (change.foreground) {
        separate();
        appendColour(sequence, depth, *change.foreground, 30);
    }
    if (change.background) {
        separate();
        appendColour(sequence, depth, *change.background, 40);
    }
    if (change.blink) {
        separate();
        sequence += '5';
    }
    sequence += 'm';
    return sequence;
}

}  // namespace landscape::terminal
