/*
 * Fits the 4:3 picture into the window above its last row, in whole cells or in pixels. Both ways
 * start from the cell size, find whether width or height is the tighter bound, and derive the
 * other side from it.
 */
#include "terminal/pictures/picture_layout.h"

#include <algorithm>

namespace landscape::terminal {

namespace {

// a / b rounded to nearest, for a >= 0, b > 0.
long long divideRounded(long long a, long long b) { return (2 * a + b) / (2 * b); }

}  // namespace

CellPixelSize cellPixelSize(const TerminalSize& size) {
    // At least one pixel per cell is required, so the divisions here and those by the cell size
    // later never meet a zero.
    const bool known = size.columns > 0 && size.rows > 0 && size.pixelWidth >= size.columns &&
                       size.pixelHeight >= size.rows;
    if (!known) return assumedCellPixels;
    return {size.pixelWidth / size.columns, size.pixelHeight / size.rows};
}

CellArea fitPictureCells(const TerminalSize& size) {
    if (size.columns < 1 || size.rows < 2) return {};
    const CellPixelSize cell = cellPixelSize(size);
    const long long cellWidth = cell.width, cellHeight = cell.height;
    const long long freeColumns = size.columns, freeRows = size.rows - 1;
    long long columns = 0, rows = 0;
    // Compares the shapes by cross-multiplying, without fractions. For 80 x 24 cells of 10 x 20
    // pixels, 2400 >= 1840 makes height the bound: 23 rows and 61 columns.
    if (freeColumns * cellWidth * pictureAspectHeight >= freeRows * cellHeight * pictureAspectWidth) {
        rows = freeRows;
        columns = divideRounded(rows * cellHeight * pictureAspectWidth, cellWidth * pictureAspectHeight);
    } else {
        columns = freeColumns;
        rows = divideRounded(columns * cellWidth * pictureAspectHeight, cellHeight * pictureAspectWidth);
    }
    // A side may round to 0, as for one column of such cells, and is raised to 1.
    return {static_cast<int>(std::clamp(columns, 1LL, freeColumns)),
            static_cast<int>(std::clamp(rows, 1LL, freeRows))};
}

PixelArea fitPicturePixels(const TerminalSize& size, int heightStep, PixelArea largest) {
    if (size.columns < 1 || size.rows < 2 || heightStep < 1) return {};
    if (largest.width < 1 || largest.height < 1) return {};
    const CellPixelSize cell = cellPixelSize(size);
    const long long widestFit = std::min<long long>(1LL * size.columns * cell.width, largest.width);
    const long long belowLastRow = 1LL * (size.rows - 1) * cell.height - 1;
    // The window's bound is cut to whole steps, so a height rounded up to a step still fits. With
    // 24 rows of 20 pixels and a step of 6, 459 becomes 456, and the width 608 if nothing else
    // limits it.
    const long long tallestFit = std::min<long long>(belowLastRow / heightStep * heightStep, largest.height);
    if (widestFit < 1 || tallestFit < 1) return {};
    long long width = 0, height = 0;
    if (widestFit * pictureAspectHeight >= tallestFit * pictureAspectWidth) {
        height = tallestFit;
        width = std::min(widestFit, divideRounded(height * pictureAspectWidth, pictureAspectHeight));
    } else {
        width = widestFit;
        height = std::min(tallestFit, divideRounded(width * pictureAspectHeight, pictureAspectWidth));
    }
    if (width < 1 || height < 1) return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace landscape::terminal
