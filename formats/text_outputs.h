#pragma once
// The batch tool's text outputs besides the mesh.

#include "formats/text_buffer.h"
#include "screens/text_screen.h"
#include "terrain/height_grid.h"

namespace landscape {

// The 25 rows, each without its trailing blanks.
void writeScreenText(const TextScreen& screen, TextBuffer& out);

// One line "X Y height" per grid point of the triangle, X ascending, then Y.
void writeHeights(const HeightGrid& grid, TextBuffer& out);

}  // namespace landscape
