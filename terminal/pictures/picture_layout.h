#pragma once
// Where the 4:3 picture goes on a terminal: the largest area at the top left
// that shows it undistorted and leaves the last row free, so that drawing
// it never scrolls the screen.

#include "terminal/bytes/terminal_size.h"

namespace landscape::terminal {

// The width and height a displayed picture has: 4:3, because each screen
// pixel is 1.2 times taller than wide.
inline constexpr int pictureAspectWidth = 4;
inline constexpr int pictureAspectHeight = 3;

struct CellPixelSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(CellPixelSize, CellPixelSize) = default;
};

// When the terminal does not tell its pixel size we take cells of 10 x 20
// pixels: twice as tall as wide, as nearly every terminal font is.
inline constexpr CellPixelSize assumedCellPixels{10, 20};

// The size of one cell from the window's pixel size, or assumedCellPixels
// when that is unknown or does not make sense.
CellPixelSize cellPixelSize(const TerminalSize& size);

struct CellArea {
    int columns = 0;
    int rows = 0;
    friend constexpr bool operator==(CellArea, CellArea) = default;
};

// The largest block of whole cells with the picture's shape within the
// first rows - 1 rows. Empty (0 x 0) when the terminal has no room at all.
CellArea fitPictureCells(const TerminalSize& size);

struct PixelArea {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(PixelArea, PixelArea) = default;
};

// The largest picture in window pixels with the picture's shape, within
// `largest`, whose height rounded up to `heightStep` pixels stays below the
// first rows - 1 rows (sixel images grow in bands of six rows, and a
// terminal may show the last band whole). Empty when nothing fits.
PixelArea fitPicturePixels(const TerminalSize& size, int heightStep, PixelArea largest);

}  // namespace landscape::terminal
