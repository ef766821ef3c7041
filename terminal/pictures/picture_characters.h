#pragma once
// The picture drawn with characters, for terminals without graphics: each
// cell shows a few dots of the picture, in one colour (braille) or, with
// half blocks, one colour for each of its two dots.
// The cells are placed by cursor position and cursor forward, coloured in
// SGR sequences (colours.h), and the attributes are reset at the end
// (escape_sequences.h lists the sequences).

#include <string>

#include "screens/graphics_screen.h"
#include "terminal/bytes/terminal_size.h"
#include "terminal/pictures/picture_renderer.h"

namespace landscape::terminal {

// The character picture has at most this many cells: larger shows nothing
// more (the picture is then several dots to each pixel) and only costs bytes.
inline constexpr int characterPictureWidestColumns = 1000;
inline constexpr int characterPictureTallestRows = 500;

struct CellDots {
    int wide = 0;
    int high = 0;
};
CellDots cellDots(CharacterSet set);

// The picture at the largest 4:3 block of cells above the last row. A dot
// is set when any pixel under it is set, so that thin lines never break up.
// A braille cell's colour, and a half block's, is that of most of the
// coloured pixels under it, so that the coast sits where the picture has
// it; but land that would show nowhere around it (a thin land line across
// the sea) stays land.
// Reset at the end. Empty when nothing fits.
std::string charactersShowPicture(const GraphicsScreen& screen, const TerminalSize& size, CharacterStyle style = {});

}  // namespace landscape::terminal
