#include "terminal/bytes/colours.h"

#include <vector>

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

// mlterm 3.9 drops an SGR sequence of more than ten parameters whole (and
// with it the reset and both colours of the text screen): a change that
// would be longer goes out as two sequences.
constexpr int mostParametersInOneSequence = 10;

// One attribute's parameters of an SGR sequence, and how many they are.
struct SgrParameters {
    std::string text;
    int count = 1;
};

SgrParameters colourParameters(ColourDepth depth, Colour colour, int base) {
    if (depth == ColourDepth::Exact) {
        return {std::to_string(base + 8) + ";2;" + std::to_string(colour.red) + ';' + std::to_string(colour.green) +
                    ';' + std::to_string(colour.blue),
                5};
    }
    return {std::to_string(colour.paletteSgr + (base - 30))};
}

}  // namespace

Colour textColour(int index) { return pcColour(index & 15); }

Colour pictureColour(int index) {
    const PaletteColour& rgb = screenPalette[index & 3];
    return {paletteSgr(rgb), rgb.red, rgb.green, rgb.blue};
}

std::string colourSequence(ColourDepth depth, const ColourChange& change) {
    std::vector<SgrParameters> attributes;
    if (change.reset) attributes.push_back({"0"});
    if (change.foreground) attributes.push_back(colourParameters(depth, *change.foreground, 30));
    if (change.background) attributes.push_back(colourParameters(depth, *change.background, 40));
    if (change.blink) attributes.push_back({"5"});
    std::string out(sequence::csi);
    int inSequence = 0;
    for (const SgrParameters& attribute : attributes) {
        if (inSequence + attribute.count > mostParametersInOneSequence) {
            out += 'm';
            out += sequence::csi;
            inSequence = 0;
        }
        if (inSequence > 0) out += ';';
        out += attribute.text;
        inSequence += attribute.count;
    }
    out += 'm';
    return out;
}

}  // namespace landscape::terminal
