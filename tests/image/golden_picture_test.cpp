// The picture of a small run, kept as a PNG fixture: any changed pixel of
// the drawing shows here.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "program/driver.h"
#include "program/run_state.h"
#include "scripted/scripted_platform.h"
#include "tests/support/picture_png_decoder.h"

namespace landscape {
namespace {

// The palette indexes of a 320 x 200 palette PNG, row by row; empty when the
// file cannot be read.
std::vector<std::uint8_t> readPaletteIndexes(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto decoded = testing::decodePng(bytes);
    if (!decoded || decoded->width != 320 || decoded->height != 200) return {};
    return decoded->indexes;
}

TEST(GoldenPictureTest, SeedOneTwoLevels) {
    ScriptedPlatform platform({"1", "2"});
    RunState run(platform);
    ASSERT_EQ(runProgram(run).kind, ProgramEnd::Kind::Normal);
    const auto expected = readPaletteIndexes(LANDSCAPE_FIXTURES "/seed1-levels2.png");
    ASSERT_EQ(expected.size(), run.graphics.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) differing += expected[i] != run.graphics.pixels[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace landscape
