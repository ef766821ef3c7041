#pragma once
// The picture drawn with characters, for terminals without graphics: each
// cell shows a few dots of the picture in one colour.

#include <string>

#include "screens/graphics_screen.h"
#include "terminal/terminal_size.h"

namespace landscape::terminal {

enum class CharacterSet {
    Braille,     // 2 x 4 dots a cell (U+2800..U+28FF)
    Quadrants,   // 2 x 2 (U+2580..U+259F)
    HalfBlocks,  // 1 x 2 (U+2580, U+2584, U+2588)
};

struct CellDots {
    int wide = 0;
    int high = 0;
};
CellDots cellDots(CharacterSet set);

// Braille has the most dots a cell, and its small round dots show the thin
// lines of the wireframe as lines, where blocks make them look thick and
// stepped.
inline constexpr CharacterSet pictureCharacterSet = CharacterSet::Braille;

// At most this many cells: larger shows nothing more (the picture is then
// several dots to each pixel) and only costs bytes.
inline constexpr int unicodeWidestColumns = 1000;
inline constexpr int unicodeTallestRows = 500;

// The picture at the largest 4:3 block of cells above the last row. A dot
// is set when any pixel under it is set, so that thin lines never break up;
// a cell with land in it is land coloured. 16-colour SGR only, reset at the
// end. Empty when nothing fits.
std::string unicodeShowPicture(const GraphicsScreen& screen, const TerminalSize& size,
                               CharacterSet set = pictureCharacterSet);

}  // namespace landscape::terminal
