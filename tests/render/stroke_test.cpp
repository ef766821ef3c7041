// A stroke is drawn flipped, from its whole ends when it has them or the
// general way, with the same pixels.
#include "render/stroke.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "render/line_clipping.h"
#include "render/sea.h"

namespace landscape {
namespace {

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

Stroke strokeWithWholeEnds(Stroke stroke) {
    stroke.from = wholeVertexOf(stroke.LX, stroke.LY);
    stroke.to = wholeVertexOf(stroke.PX, stroke.PY);
    return stroke;
}

// Heights grow upwards on the screen: y = 40 - PY.
TEST(StrokeTest, IsDrawnFlippedSoThatHeightsGrowUpwards) {
    GraphicsScreen expected;
    expected.showing = true;
    traceSegment(expected, {{150, 193}, {150, 120}}, 3);
    const Stroke general{150, -153, 150, -80, landColour, {}, {}};
    for (const Stroke& stroke : {general, strokeWithWholeEnds(general)}) {
        GraphicsScreen screen;
        screen.showing = true;
        NumericFaults faults;
        drawStroke(screen, faults, stroke);
        EXPECT_EQ(screen.pixels, expected.pixels) << "whole ends: " << stroke.from.whole();
    }
}

// Whole-number ends, on and off the screen, half of them short as most of
// the picture's are: the shortcut sets the pixels of the general way.
TEST(StrokeTest, WholeEndsDrawThePixelsOfTheGeneralWay) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> xs(-400, 720), ys(-300, 500), near(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        const Real LX = Real(xs(random)), LY = Real(ys(random));
        const bool isShort = i % 2 == 1;
        const Real PX = isShort ? LX + Real(near(random)) : Real(xs(random));
        const Real PY = isShort ? LY + Real(near(random)) : Real(ys(random));
        const Stroke general{LX, LY, PX, PY, Integer(i % 4), {}, {}};
        const Stroke whole = strokeWithWholeEnds(general);
        ASSERT_TRUE(whole.from.whole() && whole.to.whole());
        GraphicsScreen generalScreen, wholeScreen;
        generalScreen.showing = wholeScreen.showing = true;
        NumericFaults faults;
        drawStroke(generalScreen, faults, general);
        drawStroke(wholeScreen, faults, whole);
        ASSERT_EQ(generalScreen.pixels, wholeScreen.pixels) << LX << ',' << LY << " - " << PX << ',' << PY;
    }
}

}  // namespace
}  // namespace landscape
