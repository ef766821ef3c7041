#include "terminal/pictures/picture_layout.h"

#include <gtest/gtest.h>

#include <climits>

namespace landscape::terminal {
namespace {

TEST(PictureLayout, CellPixelSizeFromTheWindowOrAssumed) {
    struct Case { TerminalSize size; CellPixelSize expected; };
    const Case cases[] = {
        {{80, 24, 800, 480}, {10, 20}},
        {{80, 24, 645, 390}, {8, 16}},   // padding left over is not part of a cell
        {{80, 24, 0, 0}, assumedCellPixels},
        {{80, 24, 800, 0}, assumedCellPixels},
        {{80, 24, 40, 480}, assumedCellPixels},  // less than a pixel a cell: nonsense
        {{0, 0, 800, 480}, assumedCellPixels},
    };
    for (const Case& c : cases) EXPECT_EQ(cellPixelSize(c.size), c.expected) << c.size.pixelWidth;
}

TEST(PictureLayout, CellsFitTheShapeAboveTheLastRow) {
    struct Case { TerminalSize size; CellArea expected; };
    const Case cases[] = {
        {{80, 24}, {61, 23}},                 // 61 x 10 : 23 x 20 is 4 : 3 to within a cell
        {{80, 24, 640, 384}, {61, 23}},
        {{200, 60}, {157, 59}},
        {{40, 60, 280, 840}, {40, 15}},       // narrow: the width limits
        {{100, 30, 1000, 900}, {100, 25}},    // tall cells
        {{1, 2}, {1, 1}},
        {{80, 1}, {}},
        {{0, 24}, {}},
        {{-3, -3}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitPictureCells(c.size), c.expected) << c.size.columns << "x" << c.size.rows;
}

TEST(PictureLayout, PixelsFitTheShapeWithTheLastBandAboveTheLastRow) {
    constexpr PixelArea roomy{2560, 2560};
    struct Case { TerminalSize size; int step; PixelArea largest; PixelArea expected; };
    const Case cases[] = {
        {{128, 48, 1280, 960}, 6, roomy, {1248, 936}},   // 936 < 47 x 20
        {{80, 24}, 6, roomy, {608, 456}},                // assumed 10 x 20 cells
        {{100, 40, 900, 800}, 6, roomy, {900, 675}},     // the width limits; 675 rows end in a part band
        {{40, 60, 280, 840}, 6, roomy, {280, 210}},      // the width limits
        {{1000, 300, 20000, 12000}, 6, roomy, {2560, 1920}},
        {{80, 2, 80, 8}, 6, roomy, {}},                  // not even one band above the last row
        {{80, 1}, 6, roomy, {}},
        // Within a largest size as well: still the largest fit of the shape.
        {{150, 55, 1500, 1100}, 6, {1000, 1000}, {1000, 750}},
        {{150, 55, 1500, 1100}, 6, {2000, 600}, {800, 600}},
        {{150, 55, 1500, 1100}, 6, {1001, 1000}, {1001, 751}},  // 751 need not be whole bands
        {{150, 55, 1500, 1100}, 6, {1, 1}, {1, 1}},
        {{80, 24, 640, 384}, 6, {1000, 1000}, {488, 366}},    // the window is the tighter limit
        {{80, 24, 640, 384}, 6, {0, 1000}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitPicturePixels(c.size, c.step, c.largest), c.expected)
            << c.size.columns << "x" << c.size.rows << " within " << c.largest.width << "x"
            << c.largest.height;
}

TEST(PictureLayout, ExtremeSizesStayInRange) {
    const TerminalSize huge{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    const CellArea cells = fitPictureCells(huge);
    EXPECT_GE(cells.columns, 1);
    EXPECT_GE(cells.rows, 1);
    const PixelArea pixels = fitPicturePixels(huge, 6, {2560, 2560});
    EXPECT_EQ(pixels.width, 2560);
    EXPECT_EQ(pixels.height, 1920);
}

}  // namespace
}  // namespace landscape::terminal
