#pragma once
// The picture drawn with characters, for terminals without graphics: each
// cell shows a few dots of the picture, in one colour (braille) or, with
// half blocks, one colour for each of its two dots.
//
// Sequences: CSI row ; column H and CSI n C (escape_sequences.h) to place
// the cells, CSI 0 ; 40 ; fg m and CSI fg m, or their 24-bit forms
// (colours.h), for the colours, CSI 0 m at the end.

#include <string>

#include "screens/graphics_screen.h"
#include "terminal/picture.h"
#include "terminal/terminal_size.h"

namespace landscape::terminal {

struct CellDots {
    int wide = 0;
    int high = 0;
};
CellDots cellDots(CharacterSet set);

// The picture at the largest 4:3 block of cells above the last row. A dot
// is set when any pixel under it is set, so that thin lines never break up.
// A dot's colour, and a braille cell's, is land when land makes up at least
// a third of the coloured pixels under it, else sea: so the coast sits where
// the picture has it, and a thin land line across the sea still shows.
// Reset at the end. Empty when nothing fits.
std::string unicodeShowPicture(const GraphicsScreen& screen, const TerminalSize& size,
                               CharacterStyle style = {});

}  // namespace landscape::terminal
