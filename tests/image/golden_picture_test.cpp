// The picture of a small run, kept as a PNG fixture: any changed pixel of
// the drawing shows here.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "program/driver.h"
#include "program/run_state.h"
#include "scripted/scripted_platform.h"

namespace landscape {
namespace {

// The palette indexes of a 320 x 200 palette PNG, row by row; empty when the
// file cannot be read.
std::vector<std::uint8_t> readPaletteIndexes(const char* path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> indexes;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_image_width(png, info) != 320 ||
        png_get_image_height(png, info) != 200) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_packing(png);  // one byte per index
    png_read_update_info(png, info);
    indexes.resize(320 * 200);
    for (int y = 0; y < 200; ++y) png_read_row(png, indexes.data() + y * 320, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return indexes;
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
