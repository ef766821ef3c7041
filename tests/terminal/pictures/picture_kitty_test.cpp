#include "terminal/pictures/picture_kitty.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "image/png_image.h"
#include "terminal/pictures/picture_layout.h"
#include "tests/support/picture_png_decoder.h"
#include "tests/support/picture_test_screens.h"
#include "tests/terminal/pictures/picture_kitty_decoder.h"

namespace landscape::terminal {
namespace {

using testing::KittyStream;

std::string describe(const TerminalSize& size) {
    return std::to_string(size.columns) + "x" + std::to_string(size.rows) + " cells, " +
           std::to_string(size.pixelWidth) + "x" + std::to_string(size.pixelHeight) + " pixels";
}

// The image data of a chunked transmission, checking the chunking rules.
std::string joinChunks(const KittyStream& stream) {
    std::string data;
    for (std::size_t i = 0; i < stream.commands.size(); ++i) {
        const auto& command = stream.commands[i];
        const bool last = i + 1 == stream.commands.size();
        EXPECT_LE(command.payload.size(), kittyChunkBytes);
        if (!last) {
            EXPECT_EQ(command.payload.size() % 4, 0u);
        }
        EXPECT_EQ(command.keys.at("m"), last ? "0" : "1");
        if (i > 0) {
            for (const auto& [key, value] : command.keys) EXPECT_TRUE(key == "m" || key == "q") << key;
        }
        data += command.payload;
    }
    return data;
}

TEST(KittyPicture, SendsTheScreenAsPngOfTheSizeOfTheFourByThreeCellsItIsPlacedOn) {
    for (const auto& [name, screen] : testing::testScreens()) {
        for (const TerminalSize& size : testing::testTerminalSizes()) {
            SCOPED_TRACE(name + " at " + describe(size));
            const std::optional<KittyStream> stream = testing::splitKittyCommands(kittyShowPicture(screen, size));
            ASSERT_TRUE(stream.has_value());
            EXPECT_EQ(stream->before, "\x1b[H");
            EXPECT_EQ(stream->after, "");
            ASSERT_FALSE(stream->commands.empty());

            const auto& keys = stream->commands.front().keys;
            EXPECT_EQ(keys.at("a"), "T");
            EXPECT_EQ(keys.at("f"), "100");
            EXPECT_EQ(keys.at("i"), std::to_string(kittyPictureId));
            EXPECT_EQ(keys.at("q"), "2");
            EXPECT_EQ(keys.at("C"), "1");
            const int columns = std::stoi(keys.at("c")), rows = std::stoi(keys.at("r"));
            EXPECT_GE(columns, 1);
            EXPECT_LE(columns, size.columns);
            EXPECT_GE(rows, 1);
            EXPECT_LT(rows, size.rows);
            EXPECT_TRUE(columns == size.columns || rows == size.rows - 1) << "not the largest fit";
            // 4:3 to within half a cell.
            const CellPixelSize cell = cellPixelSize(size);
            EXPECT_LE(std::abs(3 * columns * cell.width - 4 * rows * cell.height),
                      std::max(3 * cell.width, 4 * cell.height) / 2 + 1);

            // The image is exactly as large as the cells it is placed on, so
            // that no terminal scales it; each pixel shows its nearest screen pixel.
            const auto png = testing::decodeBase64(joinChunks(*stream));
            ASSERT_TRUE(png.has_value());
            const auto image = testing::decodePng(*png);
            ASSERT_TRUE(image.has_value());
            ASSERT_EQ(image->width, std::min(columns * cell.width, maxPngWidth));
            ASSERT_EQ(image->height, std::min(rows * cell.height, maxPngHeight));
            std::vector<std::uint8_t> expected;
            for (int y = 0; y < image->height; ++y) {
                for (int x = 0; x < image->width; ++x)
                    expected.push_back(screen.at(x * 320 / image->width, y * 200 / image->height));
            }
            EXPECT_EQ(image->indexes, expected);
        }
    }
}

TEST(KittyPicture, LargePicturesAreSentInSeveralChunks) {
    const auto stream = testing::splitKittyCommands(kittyShowPicture(testing::noiseScreen(), {80, 24}));
    ASSERT_TRUE(stream.has_value());
    EXPECT_GT(stream->commands.size(), 1u);
}

// The last chunk says so (m=0), also when the data fills its chunks exactly.
TEST(KittyPicture, TheLastChunkEndsTheTransmission) {
    for (const std::size_t pngBytes : {std::size_t{3072}, std::size_t{6144}, std::size_t{6145}}) {
        SCOPED_TRACE(std::to_string(pngBytes) + " bytes");
        const std::vector<std::uint8_t> png(pngBytes, 0xA5);
        const auto stream = testing::splitKittyCommands(kittyShowPng(png, {80, 24}));
        ASSERT_TRUE(stream.has_value());
        EXPECT_EQ(stream->commands.size(), (pngBytes + 3071) / 3072);
        EXPECT_EQ(testing::decodeBase64(joinChunks(*stream)), png);
    }
}

TEST(KittyPicture, NothingIsSentWithoutRoom) {
    for (const TerminalSize& size : {TerminalSize{80, 1}, TerminalSize{0, 24}, TerminalSize{-5, -5}})
        EXPECT_EQ(kittyShowPicture(testing::wireframeScreen(), size), "") << describe(size);
}

TEST(KittyPicture, RemoveDeletesTheImageAndItsData) {
    const auto stream = testing::splitKittyCommands(kittyRemovePicture());
    ASSERT_TRUE(stream.has_value());
    ASSERT_EQ(stream->commands.size(), 1u);
    const auto& keys = stream->commands.front().keys;
    EXPECT_EQ(keys.at("a"), "d");
    EXPECT_EQ(keys.at("d"), "I");
    EXPECT_EQ(keys.at("i"), std::to_string(kittyPictureId));
    EXPECT_EQ(keys.at("q"), "2");
}

}  // namespace
}  // namespace landscape::terminal
