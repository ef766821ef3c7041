#include "terminal/pictures/picture_sixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/support/picture_test_screens.h"
#include "tests/terminal/pictures/picture_sixel_decoder.h"

namespace landscape::terminal {
namespace {

using testing::DecodedSixel;

std::string describe(const TerminalSize& size) {
    return std::to_string(size.columns) + "x" + std::to_string(size.rows) + " cells, " +
           std::to_string(size.pixelWidth) + "x" + std::to_string(size.pixelHeight) + " pixels";
}

// Every pixel painted, in the colour of the source pixel it scales from.
void expectScaledScreen(const DecodedSixel& image, const GraphicsScreen& screen) {
    EXPECT_EQ(image.paintedOutside, 0);
    int unpainted = 0, wrong = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int colour = image.at(x, y);
            unpainted += colour < 0;
            wrong += colour >= 0 && colour != screen.at(x * 320 / image.width, y * 200 / image.height);
        }
    }
    EXPECT_EQ(unpainted, 0);
    EXPECT_EQ(wrong, 0);
}

TEST(SixelPicture, PaintsTheScaledScreenAtTheLargestFourByThreeSizeAboveTheLastRow) {
    for (const auto& [name, screen] : testing::testScreens()) {
        for (const TerminalSize& size : testing::testTerminalSizes()) {
            SCOPED_TRACE(name + " at " + describe(size));
            const std::string out = sixelShowPicture(screen, size);
            ASSERT_EQ(out.substr(0, 3), "\x1b[H");
            const std::optional<DecodedSixel> image = testing::decodeSixel(std::string_view(out).substr(3));
            ASSERT_TRUE(image.has_value());

            EXPECT_EQ(image->rasterAttributes[0], 1);  // square pixels
            EXPECT_EQ(image->rasterAttributes[1], 1);
            const std::map<int, std::array<int, 3>> palette{
                {0, {0, 0, 0}}, {1, {0, 67, 67}}, {2, {67, 0, 0}}, {3, {67, 67, 67}}};
            EXPECT_EQ(image->registers, palette);

            const CellPixelSize cell = cellPixelSize(size);
            const int widest = size.columns * cell.width, belowLastRow = (size.rows - 1) * cell.height;
            EXPECT_FALSE(image->endsWithNewLine);
            EXPECT_LT(image->bands * 6, belowLastRow) << "the last band reaches the last row";
            EXPECT_LE(image->width, widest);
            EXPECT_LE(std::abs(3 * image->width - 4 * image->height), 4) << image->width << "x" << image->height;
            EXPECT_TRUE(image->width + 2 >= widest || image->bands * 6 + 6 >= belowLastRow)
                << "not the largest fit: " << image->width << "x" << image->height;
            expectScaledScreen(*image, screen);
        }
    }
}

TEST(SixelPicture, EachSourcePixelBecomesABlockOfTheSameSizeWithinOne) {
    const PixelArea area = sixelPictureArea({128, 48, 1280, 960});
    ASSERT_EQ(area, (PixelArea{1248, 936}));
    std::vector<int> blockWidths(320), blockHeights(200);
    for (int x = 0; x < area.width; ++x) ++blockWidths[x * 320 / area.width];
    for (int y = 0; y < area.height; ++y) ++blockHeights[y * 200 / area.height];
    for (int w : blockWidths) EXPECT_TRUE(w == 3 || w == 4) << w;
    for (int h : blockHeights) EXPECT_TRUE(h == 4 || h == 5) << h;
    expectScaledScreen(*testing::decodeSixel(encodeSixel(testing::wireframeScreen(), area)),
                       testing::wireframeScreen());
}

TEST(SixelPicture, OddAndShrunkenSizesStillPaintEveryPixel) {
    for (const PixelArea area : {PixelArea{1, 1}, PixelArea{7, 5}, PixelArea{100, 75}, PixelArea{321, 241}}) {
        SCOPED_TRACE(std::to_string(area.width) + "x" + std::to_string(area.height));
        const auto image = testing::decodeSixel(encodeSixel(testing::noiseScreen(), area));
        ASSERT_TRUE(image.has_value());
        expectScaledScreen(*image, testing::noiseScreen());
    }
}

TEST(SixelPicture, StaysWithinTheLargestImageTheTerminalTakes) {
    const TerminalSize largeWindow{150, 55, 1500, 1100};
    struct Case { TerminalSize size; std::optional<PixelArea> limit; PixelArea expected; };
    const Case cases[] = {
        {largeWindow, std::nullopt, {1432, 1074}},             // unknown: the window is the only limit
        {largeWindow, PixelArea{1000, 1000}, {1000, 750}},
        {largeWindow, PixelArea{640, 480}, {640, 480}},
        {largeWindow, PixelArea{1000, 300}, {400, 300}},        // the height limits
        {largeWindow, PixelArea{5000, 5000}, {1432, 1074}},
        {{80, 24, 640, 384}, PixelArea{1000, 1000}, {488, 366}},  // the window is smaller
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.size) + (c.limit ? " within " + std::to_string(c.limit->width) + "x" +
                                                       std::to_string(c.limit->height) : ""));
        EXPECT_EQ(sixelPictureArea(c.size, c.limit), c.expected);
        const std::string out = sixelShowPicture(testing::wireframeScreen(), c.size, c.limit);
        ASSERT_TRUE(out.starts_with("\x1b[H"));
        const std::optional<DecodedSixel> image = testing::decodeSixel(std::string_view(out).substr(3));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, c.expected.width);
        EXPECT_EQ(image->height, c.expected.height);
        expectScaledScreen(*image, testing::wireframeScreen());
    }
}

// The repeat counts of an image, in order.
std::vector<long> repeatCounts(std::string_view image) {
    std::vector<long> counts;
    for (std::size_t at = image.find('!'); at != std::string_view::npos; at = image.find('!', at + 1)) {
        counts.push_back(std::strtol(std::string(image.substr(at + 1, 8)).c_str(), nullptr, 10));
    }
    return counts;
}

TEST(SixelPicture, RepeatCountsAreAtMost255AndLongerRunsAreSplit) {
    for (const PixelArea area : {PixelArea{256, 192}, PixelArea{1248, 936}, PixelArea{sixelWidest, 1920}}) {
        SCOPED_TRACE(std::to_string(area.width) + "x" + std::to_string(area.height));
        for (const auto& [name, screen] : testing::testScreens()) {
            SCOPED_TRACE(name);
            const std::string out = encodeSixel(screen, area);
            const std::vector<long> counts = repeatCounts(out);
            ASSERT_FALSE(counts.empty());
            EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 255);
            EXPECT_NE(std::find(counts.begin(), counts.end(), 255), counts.end()) << "a split run";
            const auto image = testing::decodeSixel(out);
            ASSERT_TRUE(image.has_value());
            expectScaledScreen(*image, screen);
        }
    }
}

// A lost run-length encoding, or runs cut shorter than they need be, show
// in the size of one fixed picture.
TEST(SixelPicture, OneFixedPictureTakesItsKnownNumberOfBytes) {
    EXPECT_EQ(encodeSixel(testing::wireframeScreen(), {1248, 936}).size(), 20820u);
}

// Appended to what a string holds, with room to spare or none, the picture
// is the same bytes, after the bytes that were there.
TEST(SixelPicture, AppendedItIsTheSameBytesAfterWhatWasThere) {
    const TerminalSize size{128, 48, 1280, 960};
    const std::string picture = sixelShowPicture(testing::noiseScreen(), size);
    ASSERT_GT(picture.size(), 100000u);  // past every band's worst case and the room below
    for (const std::size_t room : {std::size_t{0}, std::size_t{64 * 1024}, std::size_t{4 << 20}}) {
        std::string out = "before";
        out.reserve(room);
        appendSixelPicture(testing::noiseScreen(), size, std::nullopt, out);
        EXPECT_TRUE(out == "before" + picture) << room;
    }
}

TEST(SixelPicture, WidthIsCappedAndNothingIsSentWithoutRoom) {
    EXPECT_EQ(sixelPictureArea({1000, 300, 20000, 12000}).width, sixelWidest);
    for (const TerminalSize& size : {TerminalSize{80, 1}, TerminalSize{0, 24}, TerminalSize{-5, -5},
                                     TerminalSize{80, 2, 80, 8}})
        EXPECT_EQ(sixelShowPicture(testing::wireframeScreen(), size), "") << describe(size);
}

}  // namespace
}  // namespace landscape::terminal
