#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include <limits>
#include <set>

#include "program/driver.h"
#include "program/run_state.h"
#include "render/line_clipping.h"
#include "render/pen.h"
#include "render/sea.h"
#include "render/stroke.h"
#include "render/traversal.h"
#include "render/view.h"
#include "scripted/scripted_platform.h"

namespace landscape {
namespace {

using testing::Pixels;
using testing::pixelsOf;

// A run that has grown its landscape, so that the view constants are set;
// tests then draw on its cleared screen.
class DrawnRun : public ::testing::Test {
protected:
    explicit DrawnRun(const char* levels = "7") : platform({"1", levels}), run(platform) {
        runProgram(run);
        run.graphics.pixels.fill(0);
        view = makeView(run.params.view, faults);
    }
    void flatten() {
        for (Integer x = 0; x <= run.grid.E; ++x) {
            for (Integer y = 0; y <= x; ++y) run.grid.storeHeight(x, y, 0);
        }
    }
    auto walk() {
        return GridWalk(run.grid, view, faults,
                        [this](const Stroke& stroke) { drawStroke(run.graphics, faults, stroke); });
    }

    ScriptedPlatform platform;
    RunState run;
    NumericFaults faults;
    View view;
};

struct PointCase {
    Integer x, y, height;
    int px, py;
};

TEST_F(DrawnRun, GridPointsProjectToTheirPixels) {
    ASSERT_EQ(run.grid.E, 128);
    const PointCase cases[] = {
        {0, 0, 0, 0, 40},     {128, 0, 0, 150, 193},  {128, 128, 0, 317, 35},  {64, 0, 0, 75, 117},
        {64, 64, 0, 158, 38}, {128, 64, 0, 233, 114}, {64, 32, 1000, 116, 53}, {128, 0, 3000, 150, 120},
    };
    for (const auto& c : cases) {
        run.graphics.pixels.fill(0);
        run.grid.storeHeight(c.x, c.y, c.height);
        auto w = walk();
        w.plotGridPoint(c.x, c.y);
        EXPECT_EQ(pixelsOf(run.graphics, 3), (Pixels{{c.px, c.py}})) << c.x << ',' << c.y;
    }
}

TEST(PenTest, StartsEachPolylineWithAPointAndJoinsItsVertices) {
    Pen pen;
    const Stroke first = pen.strokeTo({150, -153}, landColour);
    EXPECT_EQ(first.LX, 150);
    EXPECT_EQ(first.LY, -153);
    EXPECT_FALSE(pen.startsPolyline());
    const Stroke second = pen.strokeTo({150, -80}, seaColour);
    EXPECT_EQ(second.LX, 150);
    EXPECT_EQ(second.LY, -153);
    EXPECT_EQ(second.PY, -80);
    EXPECT_EQ(second.C, seaColour);
    EXPECT_EQ(pen.colour(), seaColour);
    pen.startPolyline();
    const Stroke third = pen.strokeTo({7, 8}, landColour);
    EXPECT_EQ(third.LX, 7);
    EXPECT_EQ(third.LY, 8);
}

TEST(PenTest, GivesTheEndsAsWholeNumbersWhenTheyAre) {
    Pen pen;
    const Stroke first = pen.strokeTo({150, -153}, landColour);
    EXPECT_TRUE(first.from.whole() && first.to.whole());
    EXPECT_EQ(first.to.x, 150);
    EXPECT_EQ(first.to.y, -153);
    const Stroke second = pen.strokeTo({150.5f, -80}, landColour);
    EXPECT_TRUE(second.from.whole());
    EXPECT_FALSE(second.to.whole());
    EXPECT_FALSE(pen.strokeTo({3, 4}, landColour).from.whole());
}

TEST(WholeVertexTest, IsWholeOnlyForSmallWholeNumbers) {
    const struct {
        Real x, y;
        bool whole;
    } cases[] = {
        {150, -153, true},   {16384, -16384, true},
        {-0.0f, 0, true},    {16385, 0, false},
        {0, -16385, false},  {1.5f, 2, false},
        {2, 0.25f, false},   {std::numeric_limits<Real>::quiet_NaN(), 0, false},
        {1e9f, 1e9f, false},
    };
    for (const auto& c : cases) {
        const WholeVertex vertex = wholeVertexOf(c.x, c.y);
        EXPECT_EQ(vertex.whole(), c.whole) << c.x << ',' << c.y;
        if (vertex.whole()) {
            EXPECT_TRUE(Real(vertex.x) == c.x && Real(vertex.y) == c.y);
        }
    }
}

// Drawn from its whole ends or the general way, a stroke sets the same
// pixels, flipped so that heights grow upwards.
TEST_F(DrawnRun, AStrokeIsDrawnFlippedSoThatHeightsGrowUpwards) {
    GraphicsScreen expected;
    expected.showing = true;
    traceSegment(expected, {{150, 193}, {150, 120}}, 3);
    for (const bool whole : {false, true}) {
        run.graphics.pixels.fill(0);
        Stroke stroke{150, -153, 150, -80, landColour, {}, {}};
        if (whole) {
            stroke.from = wholeVertexOf(stroke.LX, stroke.LY);
            stroke.to = wholeVertexOf(stroke.PX, stroke.PY);
        }
        drawStroke(run.graphics, faults, stroke);
        EXPECT_EQ(run.graphics.pixels, expected.pixels) << whole;
    }
}

// One segment through the sea clipper: the previous point (a polyline's
// first) and the current one, with what the split must give.
struct SeaCase {
    const char* what;
    LandscapePoint previous, current;
    bool crosses;
    Real XC, YC;  // the crossing, when it crosses
    Integer crossingColour;
    Integer colour;  // of the piece up to the point
    Real drawnZV;    // the point's height as drawn
};

TEST(SeaTest, SplitsSegmentsAtSeaLevel) {
    const SeaCase cases[] = {
        {"land into the sea, crossing a quarter of the way",
         {1000, 2000, 100},
         {5000, 6000, -300},
         true,
         2000,
         3000,
         landColour,
         seaColour,
         0},
        {"sea back to land", {1000, 2000, -50}, {3000, 2000, 150}, true, 1500, 2000, seaColour, landColour, 150},
        {"up to sea level from below: the crossing is the point",
         {1000, 2000, -50},
         {3000, 2000, 0},
         true,
         3000,
         2000,
         seaColour,
         seaColour,
         0},
        {"from sea level up: the crossing is the previous point",
         {3000, 2000, 0},
         {5000, 2000, 40},
         true,
         3000,
         2000,
         landColour,
         landColour,
         40},
        {"both exactly 0: the crossing is the previous point",
         {1000, 2000, 0},
         {4000, 2000, 0},
         true,
         1000,
         2000,
         landColour,
         seaColour,
         0},
        {"both above", {1000, 2000, 10}, {4000, 2000, 20}, false, 0, 0, 0, landColour, 20},
        {"both below", {1000, 2000, -10}, {4000, 2000, -20}, false, 0, 0, 0, seaColour, 0},
    };
    for (const SeaCase& c : cases) {
        NumericFaults faults;
        SeaClipper clipper;
        const SeaSplit first = clipToSea(clipper, true, 0, c.previous, faults);
        const SeaSplit split = clipToSea(clipper, false, first.point.colour, c.current, faults);
        ASSERT_EQ(split.crossing.has_value(), c.crosses) << c.what;
        if (c.crosses) {
            EXPECT_EQ(split.crossing->point.XV, c.XC) << c.what;
            EXPECT_EQ(split.crossing->point.YV, c.YC) << c.what;
            EXPECT_EQ(split.crossing->point.ZV, 0) << c.what;
            EXPECT_EQ(split.crossing->colour, c.crossingColour) << c.what;
        }
        EXPECT_EQ(split.point.colour, c.colour) << c.what;
        EXPECT_EQ(split.point.point.ZV, c.drawnZV) << c.what;
        EXPECT_EQ(split.point.point.XV, c.current.XV) << c.what;
        EXPECT_EQ(clipper.ZP, c.current.ZV) << c.what << ": the true height is kept";
        EXPECT_EQ(clipper.LXV, c.current.XV) << c.what;
        EXPECT_FALSE(faults.pending()) << c.what;
    }
}

TEST(SeaTest, FirstPointsTakeTheColourOfTheirSide) {
    NumericFaults faults;
    SeaClipper clipper;
    const SeaSplit below = clipToSea(clipper, true, landColour, {0, 0, -5}, faults);
    EXPECT_FALSE(below.crossing);
    EXPECT_EQ(below.point.colour, seaColour);
    EXPECT_EQ(below.point.point.ZV, 0);
    EXPECT_EQ(clipper.ZP, -5);
    const SeaSplit atZero = clipToSea(clipper, true, seaColour, {0, 0, 0}, faults);
    EXPECT_EQ(atZero.point.colour, landColour);  // height 0 starts as land
}

TEST_F(DrawnRun, PolylinesWhollyOnOneSideKeepOneColour) {
    auto w = walk();
    w.startPolyline();
    for (Real x : {0.f, 1000.f, 2000.f}) w.plotPoint({x, 3000, 500});
    EXPECT_TRUE(pixelsOf(run.graphics, 1).empty());
    run.graphics.pixels.fill(0);
    w.startPolyline();
    for (Real x : {0.f, 1000.f, 2000.f}) w.plotPoint({x, 3000, -500});
    EXPECT_TRUE(pixelsOf(run.graphics, 3).empty());
    EXPECT_FALSE(pixelsOf(run.graphics, 1).empty());
}

TEST_F(DrawnRun, ACrossingIsDrawnInBothColours) {
    auto w = walk();
    w.startPolyline();
    w.plotPoint({1000, 2000, 100});
    w.plotPoint({5000, 6000, -300});
    EXPECT_FALSE(pixelsOf(run.graphics, 3).empty());
    EXPECT_FALSE(pixelsOf(run.graphics, 1).empty());
}

class SmallestPicture : public DrawnRun {
protected:
    SmallestPicture() : DrawnRun("0") {}
};

TEST_F(SmallestPicture, ThreeCornersJoinedBySeaLines) {
    ASSERT_EQ(run.grid.E, 1);
    DrawingContext context{run.graphics, faults, run.params.view};
    renderLandscape(run.grid, context);
    GraphicsScreen expected;
    expected.showing = true;
    traceSegment(expected, {{0, 40}, {150, 193}}, 1);
    traceSegment(expected, {{150, 193}, {317, 35}}, 1);
    traceSegment(expected, {{0, 40}, {317, 35}}, 1);
    expected.at(150, 193) = 3;  // the last polyline is the single corner (1, 0)
    EXPECT_EQ(run.graphics.pixels, expected.pixels);
}

}  // namespace
}  // namespace landscape

namespace landscape {
namespace {

struct PictureCase {
    const char* seed;
    const char* levels;
    std::uint64_t fingerprint;
};

// The largest pictures are too big for a fixture; their fingerprints catch
// any changed pixel.
TEST(PictureFingerprintTest, WholePictures) {
    const PictureCase cases[] = {
        {"1", "7", 16730386228588059272ull},
        {"0", "7", 1241336034067915550ull},
        {"12345", "6", 13411630823049380911ull},
    };
    for (const auto& c : cases) {
        ScriptedPlatform platform({c.seed, c.levels});
        RunState run(platform);
        runProgram(run);
        EXPECT_EQ(testing::pictureFingerprint(run.graphics), c.fingerprint)
            << "seed " << c.seed << " levels " << c.levels;
    }
}

}  // namespace
}  // namespace landscape
