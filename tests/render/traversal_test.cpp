// The walk over the grid: each point where the view puts it, each polyline
// in the colours of its sides, and the same picture with or without a table
// of projections.
#include "render/traversal.h"

#include <gtest/gtest.h>

#include "program/driver.h"
#include "program/run_state.h"
#include "render/line_clipping.h"
#include "scripted/scripted_platform.h"
#include "tests/support/test_support.h"

namespace landscape {
namespace {

using testing::pixelsOf;

HeightGrid flatGrid(Integer E) {
    HeightGrid grid;
    grid.E = E;
    grid.H = static_cast<Integer>(E / 2);
    return grid;
}

// The whole grid drawn with the program's view on a fresh screen.
GraphicsScreen drawn(const HeightGrid& grid, GridProjections* projections) {
    GraphicsScreen screen;
    screen.showing = true;
    NumericFaults faults;
    const ViewConstants constants = programViewConstants(faults);
    DrawingContext context{screen, faults, constants, projections};
    renderLandscape(grid, context);
    return screen;
}

struct PointCase {
    Integer x, y, height;
    int px, py;
};

// One grid point as a polyline of its own: the single pixel it lands on.
TEST(GridWalkTest, GridPointsLandOnTheirPixels) {
    const PointCase cases[] = {
        {0, 0, 0, 0, 40},     {128, 0, 0, 150, 193},  {128, 128, 0, 317, 35},  {64, 0, 0, 75, 117},
        {64, 64, 0, 158, 38}, {128, 64, 0, 233, 114}, {64, 32, 1000, 116, 53}, {128, 0, 3000, 150, 120},
    };
    NumericFaults faults;
    const View view = makeView(programViewConstants(faults), faults);
    GridProjections empty, prepared;
    prepareToDraw(programViewConstants(faults), prepared);
    for (GridProjections* projections : {&empty, &prepared}) {
        for (const auto& c : cases) {
            HeightGrid grid = flatGrid(128);
            grid.storeHeight(c.x, c.y, c.height);
            GraphicsScreen screen;
            screen.showing = true;
            GridWalk walk(grid, view, *projections, faults,
                          [&](const Stroke& stroke) { drawStroke(screen, faults, stroke); });
            walk.plotGridPoint(c.x, c.y);
            EXPECT_EQ(pixelsOf(screen, landColour), (testing::Pixels{{c.px, c.py}}))
                << c.x << ',' << c.y << (projections == &prepared ? " with a prepared table" : "");
        }
    }
}

// The smallest grid, its three corners at these heights: which colours the
// picture has.
TEST(GridWalkTest, EachSideOfTheSeaHasItsColour) {
    const struct {
        const char* what;
        Integer corners[3];  // (0, 0), (1, 0), (1, 1)
        bool land, sea;
    } cases[] = {
        {"all above the sea", {500, 500, 500}, true, false},
        {"all below it", {-500, -500, -500}, false, true},
        {"crossing it", {100, -300, 100}, true, true},
    };
    for (const auto& c : cases) {
        HeightGrid grid = flatGrid(1);
        grid.storeHeight(0, 0, c.corners[0]);
        grid.storeHeight(1, 0, c.corners[1]);
        grid.storeHeight(1, 1, c.corners[2]);
        const GraphicsScreen screen = drawn(grid, nullptr);
        EXPECT_EQ(!pixelsOf(screen, landColour).empty(), c.land) << c.what;
        EXPECT_EQ(!pixelsOf(screen, seaColour).empty(), c.sea) << c.what;
    }
}

TEST(GridWalkTest, TheFlatTriangleIsThreeCornersJoinedBySeaLines) {
    GraphicsScreen expected;
    expected.showing = true;
    traceSegment(expected, {{0, 40}, {150, 193}}, seaColour);
    traceSegment(expected, {{150, 193}, {317, 35}}, seaColour);
    traceSegment(expected, {{0, 40}, {317, 35}}, seaColour);
    expected.at(150, 193) = landColour;  // the last polyline is the single corner (1, 0)
    EXPECT_EQ(drawn(flatGrid(1), nullptr).pixels, expected.pixels);
}

// Every run draws with one table, prepared before the first and kept from
// landscape to landscape; each grid is drawn again with no table and with
// an empty one, and the run again with a table of its own, which starts
// with what the build worked out. All four pictures are the same.
TEST(DrawingTableTest, NoTableAnEmptyOneAKeptOneAndTheBuiltOneDrawTheSamePicture) {
    const struct {
        const char* seed;
        const char* levels;
    } runs[] = {
        {"1", "7"},          {"0", "7"},     {"2", "7"},        {"59", "7"},     {"7640", "7"},
        {"12345", "6"},      {"65535", "5"}, {"-1", "7"},       {"-7", "4"},     {"0.5", "7"},
        {"3.14159", "6"},    {"-2.5", "7"},  {"99999.99", "7"}, {"&HFFFF", "7"}, {"1E3", "3"},
        {"2147483647", "7"}, {"42", "2"},    {"&O777", "1"},    {"&B1011", "0"}, {"1", "7"},
    };
    GridProjections kept;
    NumericFaults faults;
    prepareToDraw(programViewConstants(faults), kept);
    for (const auto& r : runs) {
        ScriptedPlatform platform({r.seed, r.levels});
        RunState run(platform, kept);
        ASSERT_EQ(runProgram(run).kind, ProgramEnd::Kind::Normal) << r.seed;
        ASSERT_TRUE(run.graphics.showing);
        GridProjections empty;
        EXPECT_EQ(drawn(run.grid, nullptr).pixels, run.graphics.pixels) << "seed " << r.seed << " levels " << r.levels;
        EXPECT_EQ(drawn(run.grid, &empty).pixels, run.graphics.pixels) << "seed " << r.seed << " levels " << r.levels;
        ScriptedPlatform again({r.seed, r.levels});
        RunState own(again);
        ASSERT_EQ(runProgram(own).kind, ProgramEnd::Kind::Normal) << r.seed;
        EXPECT_EQ(own.graphics.pixels, run.graphics.pixels) << "seed " << r.seed << " levels " << r.levels;
    }
}

}  // namespace
}  // namespace landscape
