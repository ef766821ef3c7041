#include "terminal/bytes/colours.h"

#include "screens/palette.h"
#include "screens/text_screen.h"
#include "terminal/bytes/escape_sequences.h"

namespace landscape::terminal {
namespace {

// The PC's colour order (blue first) to the terminal's (red first).
constexpr int terminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC text palette: the low-intensity colours at 0xAA (brown's green at
// 0x55), the high-intensity ones 0x55 brighter.
constexpr Colour pcColour(int index) {
    const int bright = index >= 8 ? 0x55 : 0;
    const int i = index & 7;
    auto level = [&](bool on) { return static_cast<std::uint8_t>((on ? 0xAA : 0) + bright); };
    Colour colour{(index >= 8 ? 90 : 30) + terminalColour[i], level(i & 4), level(i & 2), level(i & 1)};
    if (index == 6) colour.green = 0x55;
    return colour;
}

constexpr bool sameShade(const Colour& colour, const PaletteColour& shade) {
    return colour.red == shade.red && colour.green == shade.green && colour.blue == shade.blue;
}
// The console attribute's colours are the display's text colours.
static_assert(sameShade(pcColour(TextScreen::consoleAttribute & 0x0F), textForeground));
static_assert(sameShade(pcColour(TextScreen::consoleAttribute >> 4), textBackground));

// A palette colour in 16 colours: the low-intensity palette colour (30-37)
// with each of red, green and blue on where the shade has it at half or more.
constexpr int paletteSgr(const PaletteColour& shade) {
    return 30 + (shade.red >= 0x80 ? 1 : 0) + (shade.green >= 0x80 ? 2 : 0) + (shade.blue >= 0x80 ? 4 : 0);
}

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
    return {paletteSgr(rgb), rgb.red, rgb.green, rgb.blue};
}

std::string colourSequence(ColourDepth depth, const ColourChange& change) {
    std::string out(sequence::csi);
    const auto separate = [&] {
        if (out.size() > sequence::csi.size()) out += ';';
    };
    if (change.reset) out += '0';
    if (change.foreground) {
        separate();
        appendColour(out, depth, *change.foreground, 30);
    }
    if (change.background) {
        separate();
        appendColour(out, depth, *change.background, 40);
    }
    if (change.blink) {
        separate();
        out += '5';
    }
    out += 'm';
    return out;
}

}  // namespace landscape::terminal
