#include "image/png_image.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "screens/palette.h"
#include "tests/support/picture_png_decoder.h"
#include "tests/support/picture_test_screens.h"

namespace landscape {
namespace {

using testing::decodePng;
using testing::DecodedPng;

class PngScaleTest : public ::testing::TestWithParam<int> {};

TEST_P(PngScaleTest, DecodesToTheScreenScaledToFourByThree) {
    const int scale = GetParam();
    // Scale 1 keeps the 200 rows unstretched; from 2 up the height is 240 per step, so scale 2
    // gives 640 x 480.
    const int expectedHeight = scale == 1 ? 200 : 240 * scale;
    for (const auto& [name, screen] : testing::testScreens()) {
        SCOPED_TRACE(name);
        const std::optional<DecodedPng> png = decodePng(encodePng(screen, scale));
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(png->colourType, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(png->bitDepth, 2);
        // The sizes are asserted, not just expected, because the loops below index by them.
        ASSERT_EQ(png->width, 320 * scale);
        ASSERT_EQ(png->height, expectedHeight);
        ASSERT_EQ(png->palette.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(png->palette[i].red, screenPalette[i].red);
            EXPECT_EQ(png->palette[i].green, screenPalette[i].green);
            EXPECT_EQ(png->palette[i].blue, screenPalette[i].blue);
        }
        // Counted rather than expected pixel by pixel, to give one failure per screen. At scale 2,
        // output rows 0 to 2 show source row 0, and rows 3 and 4 show row 1.
        int mismatches = 0;
        for (int y = 0; y < png->height; ++y)
            for (int x = 0; x < png->width; ++x)
                mismatches += png->at(x, y) != screen.at(x / scale, y * 200 / expectedHeight);
        EXPECT_EQ(mismatches, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, PngScaleTest, ::testing::Values(1, 2, 3, 5, 8));

TEST(PngImage, ScaledPixelsAreOnePointTwoTimesTallerThanWide) {
    // Every source row becomes 1.2 K output rows, give or take one.
    const GraphicsScreen screen = testing::stripesScreen();
    for (int scale : {2, 5}) {
        const DecodedPng png = *decodePng(encodePng(screen, scale));
        std::vector<int> rowsPerSourceRow(200);
        for (int y = 0; y < png.height; ++y) ++rowsPerSourceRow[y * 200 / png.height];
        // The bounds are 1.2 times the scale rounded down and up: 2 to 3 rows at scale 2, exactly
        // 6 at scale 5.
        for (int count : rowsPerSourceRow) {
            EXPECT_GE(count, 12 * scale / 10);
            EXPECT_LE(count, (12 * scale + 9) / 10);
        }
    }
}

TEST(PngImage, ScaleOutOfRangeIsRefused) {
    // The values just outside the range; 1 and 8, its ends, are encoded in the suite above.
    for (int scale : {-1, 0, 9}) {
        EXPECT_THROW(encodePng(GraphicsScreen{}, scale), std::invalid_argument);
    }
}

}  // namespace
}  // namespace landscape
