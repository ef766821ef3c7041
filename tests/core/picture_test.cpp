#include <gtest/gtest.h>

#include "test_support.h"

#include <set>

#include "app/render_tool/scripted_platform.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "render/line_clipping.h"
#include "render/sea.h"
#include "render/traversal.h"
#include "render/view.h"

namespace landscape {
namespace {

using testing::Pixels;
using testing::pixelsOf;

// A run that has grown and drawn its landscape, so that every constant of
// the drawing is set; tests then draw on its cleared screen.
class DrawnRun : public ::testing::Test {
protected:
    explicit DrawnRun(const char* levels = "7") : platform({"1", levels}), run(platform) {
        runProgram(run);
        run.graphics.pixels.fill(0);
        projections = ProjectionCache(run.grid.E);  // the side is known once the run has grown
    }
    void flatten() {
        for (Integer x = 0; x <= run.grid.E; ++x) {
            for (Integer y = 0; y <= x; ++y) run.grid.storeHeight(x, y, 0);
        }
    }
    void startPolyline() { run.drawing.P = newPolyline; }
    void plot(Integer x, Integer y) { plotGridPoint(context, run.grid, projections, x, y); }

    ScriptedPlatform platform;
    RunState run;
    DrawingContext context = run.drawingContext();
    ProjectionCache projections{0};
};

struct PointCase {
    Integer x, y, height;
    int px, py;
};

TEST_F(DrawnRun, GridPointsProjectToTheirPixels) {
    ASSERT_EQ(run.grid.E, 128);
    const PointCase cases[] = {
        {0, 0, 0, 0, 40},        {128, 0, 0, 150, 193},  {128, 128, 0, 317, 35},
        {64, 0, 0, 75, 117},     {64, 64, 0, 158, 38},   {128, 64, 0, 233, 114},
        {64, 32, 1000, 116, 53}, {128, 0, 3000, 150, 120},
    };
    for (const auto& c : cases) {
        run.graphics.pixels.fill(0);
        run.grid.storeHeight(c.x, c.y, c.height);
        startPolyline();
        plot(c.x, c.y);
        EXPECT_EQ(pixelsOf(run.graphics, 3), (Pixels{{c.px, c.py}})) << c.x << ',' << c.y;
        EXPECT_EQ(run.drawing.P, 0);
    }
}

TEST_F(DrawnRun, ThePenJoinsTheVerticesOfAPolyline) {
    flatten();
    startPolyline();
    plot(128, 0);
    run.drawing.C = 3;
    run.drawing.XV = 0;
    run.drawing.YV = 10000;
    run.drawing.ZV = 3000;
    drawPoint(context);  // (128, 0) at height 3000, drawn as the polyline's second vertex
    GraphicsScreen expected;
    expected.showing = true;
    traceSegment(expected, {{150, 193}, {150, 120}}, 3);
    EXPECT_EQ(run.graphics.pixels, expected.pixels);
    EXPECT_EQ(run.drawing.LX, 150);
    EXPECT_EQ(run.drawing.LY, 40 - 120);
}

// Two points of a polyline, given as (XV, YV, ZV) in landscape coordinates.
struct SeaStep {
    Real xv, yv, zv;
};

class SeaTest : public DrawnRun {
protected:
    // The next point of the polyline through the sea clipper, not drawn yet.
    void clip(SeaStep point) {
        run.drawing.XV = point.xv;
        run.drawing.YV = point.yv;
        run.drawing.ZV = point.zv;
        clipToSea(context);
    }
    void plot(SeaStep point) {
        clip(point);
        drawPoint(context);
    }
};

TEST_F(SeaTest, FirstPointsTakeTheColourOfTheirSide) {
    startPolyline();
    clip({0, 0, -5});
    EXPECT_EQ(run.drawing.C, seaColour);
    EXPECT_EQ(run.drawing.ZV, 0);
    EXPECT_EQ(run.drawing.sea.ZP, -5);
    startPolyline();
    run.drawing.ZV = 0;
    clipToSea(context);
    EXPECT_EQ(run.drawing.C, landColour);  // height 0 starts as land
}

TEST_F(SeaTest, LandIntoTheSeaSplitsAtTheCrossing) {
    startPolyline();
    plot({1000, 2000, 100});
    clip({5000, 6000, -300});
    const SeaClipperMemory& s = run.drawing.sea;
    EXPECT_EQ(s.F, 0.75f);
    EXPECT_EQ(s.XC, 2000);
    EXPECT_EQ(s.YC, 3000);
    EXPECT_EQ(run.drawing.C, seaColour);
    EXPECT_EQ(s.ZP, -300);
    EXPECT_EQ(run.drawing.ZV, 0);
    EXPECT_EQ(run.drawing.XV, 5000);
    EXPECT_EQ(s.LXV, 5000);
    drawPoint(context);
    EXPECT_FALSE(pixelsOf(run.graphics, 3).empty());
    EXPECT_FALSE(pixelsOf(run.graphics, 1).empty());
}

TEST_F(SeaTest, SeaBackToLandSwitchesToLandColour) {
    startPolyline();
    plot({1000, 2000, -50});
    clip({3000, 2000, 150});
    EXPECT_EQ(run.drawing.sea.F, 0.75f);
    EXPECT_EQ(run.drawing.sea.XC, 1500);
    EXPECT_EQ(run.drawing.C, landColour);
    EXPECT_EQ(run.drawing.ZV, 150);
    EXPECT_EQ(run.drawing.sea.ZP, 150);
}

TEST_F(SeaTest, TouchingSeaLevelFromBelowAndFromZero) {
    startPolyline();
    plot({1000, 2000, -50});
    clip({3000, 2000, 0});
    EXPECT_EQ(run.drawing.sea.F, 0);  // the crossing is the current point
    EXPECT_EQ(run.drawing.sea.XC, 3000);
    EXPECT_EQ(run.drawing.C, seaColour);
    drawPoint(context);

    clip({5000, 2000, 40});
    EXPECT_EQ(run.drawing.sea.F, 1);  // the crossing is the previous point
    EXPECT_EQ(run.drawing.sea.XC, 3000);
    EXPECT_EQ(run.drawing.C, landColour);
}

TEST_F(SeaTest, BothHeightsZeroCrossAtThePreviousPointAndDrawSea) {
    startPolyline();
    plot({1000, 2000, 0});
    run.drawing.sea.XC = 9999;  // a stale crossing must not be used
    run.drawing.sea.YC = 9999;
    clip({4000, 2000, 0});
    EXPECT_EQ(run.drawing.sea.XC, 1000);
    EXPECT_EQ(run.drawing.sea.YC, 2000);
    EXPECT_EQ(run.drawing.C, seaColour);
    drawPoint(context);
    // the first point was drawn in land colour, then the whole segment in sea colour over it
    EXPECT_TRUE(pixelsOf(run.graphics, 3).empty());
    EXPECT_FALSE(pixelsOf(run.graphics, 1).empty());
}

TEST_F(SeaTest, PolylinesWhollyOnOneSideKeepOneColour) {
    startPolyline();
    for (Real x : {0.f, 1000.f, 2000.f}) plot({x, 3000, 500});
    EXPECT_TRUE(pixelsOf(run.graphics, 1).empty());
    run.graphics.pixels.fill(0);
    startPolyline();
    for (Real x : {0.f, 1000.f, 2000.f}) plot({x, 3000, -500});
    EXPECT_TRUE(pixelsOf(run.graphics, 3).empty());
    EXPECT_FALSE(pixelsOf(run.graphics, 1).empty());
}

class SmallestPicture : public DrawnRun {
protected:
    SmallestPicture() : DrawnRun("0") {}
};

TEST_F(SmallestPicture, ThreeCornersJoinedBySeaLines) {
    ASSERT_EQ(run.grid.E, 1);
    renderLandscape(run.console, run.grid, context);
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
        // The platform and the run are new for each picture, so no random state or pixels carry
        // over.
        ScriptedPlatform platform({c.seed, c.levels});
        RunState run(platform);
        runProgram(run);
        // A fingerprint tells that a picture changed, not where. An intended change to the
        // drawing, the random sequence or the rounding needs new constants in the table.
        EXPECT_EQ(testing::pictureFingerprint(run.graphics), c.fingerprint) << "seed " << c.seed << " levels " << c.levels;
    }
}

}  // namespace
}  // namespace landscape
