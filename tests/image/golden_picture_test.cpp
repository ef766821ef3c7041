// Whole pictures kept as PNG fixtures: any changed pixel of the drawing
// shows here, with the first pixel that differs, the stroke that draws it
// now and a picture of the differences in the build folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "image/png_image.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "render/traversal.h"
#include "scripted/scripted_platform.h"
#include "tests/support/picture_png_decoder.h"

namespace landscape {
namespace {

std::optional<GraphicsScreen> readFixture(const std::string& name) {
    std::ifstream file(std::string(LANDSCAPE_FIXTURES) + "/" + name, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const auto decoded = testing::decodePng(bytes);
    if (!decoded || decoded->width != GraphicsScreen::width || decoded->height != GraphicsScreen::height) {
        return std::nullopt;
    }
    GraphicsScreen screen;
    screen.showing = true;
    for (int y = 0; y < GraphicsScreen::height; ++y) {
        for (int x = 0; x < GraphicsScreen::width; ++x) screen.at(x, y) = decoded->at(x, y);
    }
    return screen;
}

// Which stroke of the run's drawing sets pixel (x, y) last, in drawing
// order: the grid walked again, each stroke drawn over a marked pixel.
std::string strokeDrawing(const RunState& run, int x, int y) {
    GraphicsScreen screen;
    screen.showing = true;
    NumericFaults faults;
    const View view = makeView(run.params.view, faults);
    constexpr std::uint8_t mark = 2;  // red: the drawing has no red
    int index = 0;
    std::string last = "no stroke (none sets it now)";
    GridProjections projections;
    GridWalk walk(run.grid, view, projections, faults, [&](const Stroke& stroke) {
        screen.at(x, y) = mark;
        drawStroke(screen, faults, stroke);
        if (screen.at(x, y) != mark) {
            std::ostringstream text;
            text << "stroke " << index << " from (" << stroke.LX << ", " << stroke.LY << ") to (" << stroke.PX << ", "
                 << stroke.PY << ") in colour " << stroke.C;
            last = text.str();
        }
        ++index;
    });
    walk.walkAllFamilies();
    return last;
}

// The differences in red, the pixels both pictures share in grey.
void writeDifferences(const GraphicsScreen& expected, const GraphicsScreen& drawn, const std::string& path) {
    GraphicsScreen differences;
    for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
        differences.pixels[i] = expected.pixels[i] != drawn.pixels[i] ? 2 : (drawn.pixels[i] != 0 ? 3 : 0);
    }
    const std::vector<std::uint8_t> png = encodePng(differences, 2);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

struct GoldenCase {
    const char* seed;
    const char* levels;
};

TEST(GoldenPictureTest, PicturesAreTheKeptOnes) {
    const GoldenCase cases[] = {{"1", "2"}, {"1", "7"}, {"0", "7"}, {"12345", "6"}};
    for (const GoldenCase& c : cases) {
        const std::string name = std::string("seed") + c.seed + "-levels" + c.levels;
        const auto expected = readFixture(name + ".png");
        ASSERT_TRUE(expected) << name << ".png cannot be read";
        ScriptedPlatform platform({c.seed, c.levels});
        RunState run(platform);
        ASSERT_EQ(runProgram(run).kind, ProgramEnd::Kind::Normal) << name;
        const GraphicsScreen& drawn = run.graphics;
        int differing = 0, first = -1;
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
            if (expected->pixels[i] == drawn.pixels[i]) continue;
            if (differing++ == 0) first = static_cast<int>(i);
        }
        if (differing == 0) continue;
        const int x = first % GraphicsScreen::width, y = first / GraphicsScreen::width;
        const std::string differences = std::string(LANDSCAPE_BUILD_DIR) + "/golden-differences/" + name + ".png";
        writeDifferences(*expected, drawn, differences);
        ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << x << ", " << y << "): kept "
                      << int(expected->at(x, y)) << ", drawn " << int(drawn.at(x, y)) << " by "
                      << strokeDrawing(run, x, y) << "; the differences in red: " << differences;
    }
}

}  // namespace
}  // namespace landscape
