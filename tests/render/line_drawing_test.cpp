#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include <set>

#include "numbers/numeric.h"
#include "render/line_clipping.h"
#include "render/line_drawing.h"

namespace landscape {
namespace {

using testing::Pixels;
using testing::pixelsOf;

Pixels drawn(float x1, float y1, float x2, float y2) {
    GraphicsScreen screen;
    screen.showing = true;
    NumericFaults faults;
    drawLine(screen, faults, x1, y1, x2, y2, 3);
    EXPECT_FALSE(faults.pending());
    return pixelsOf(screen, 3);
}

Pixels row(int y, int fromX, int toX) {
    Pixels set;
    for (int x = fromX; x <= toX; ++x) set.insert({x, y});
    return set;
}

Pixels join(std::initializer_list<Pixels> parts) {
    Pixels set;
    for (const auto& part : parts) set.insert(part.begin(), part.end());
    return set;
}

struct LineCase {
    float x1, y1, x2, y2;
    Pixels expected;
};

TEST(DrawLineTest, ExactPixelsOfClippedAndUnclippedSegments) {
    const LineCase cases[] = {
        {10, 20, 30, 25,
         join({row(20, 10, 11), row(21, 12, 15), row(22, 16, 19), row(23, 20, 23), row(24, 24, 27),
               row(25, 28, 30)})},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {0, 2, 4, 0, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        {0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {5, 5, 5, 5, {{5, 5}}},
        {-5, -5, -5, -5, {}},
        {-5, -5, 5, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {0, -5, 7, 9, {{2, 0}, {3, 1}, {3, 2}, {4, 3}, {4, 4}, {5, 5}, {5, 6}, {6, 7}, {6, 8}, {7, 9}}},
        {100, -50, 100, 250, [] { Pixels s; for (int y = 0; y < 200; ++y) s.insert({100, y}); return s; }()},
        {-3, 2, 0, 0, {{0, 0}}},
        {0, -300, 319, -1, {}},
        {300, -300, 320, -1, {}},
        {-10, 50, -1, 150, {}},
        {2.5f, 3.5f, 2.5f, 3.5f, {{2, 4}}},  // rounded to even first
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawn(c.x1, c.y1, c.x2, c.y2), c.expected)
            << "(" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")";
    }
}

TEST(DrawLineTest, ALongSegmentHasOnePixelPerColumnWhicheverEndComesFirst) {
    EXPECT_EQ(drawn(150, 193, 317, 35).size(), 168u);  // 167 columns across, 158 rows down
    EXPECT_EQ(drawn(150, 193, 317, 35), drawn(317, 35, 150, 193));
}

struct ClipCase {
    PixelPoint p1, p2;
    std::optional<PixelSegment> expected;
};

// The ends move onto the edges with Real arithmetic and are rounded only
// after the last move.
TEST(DrawLineTest, ClippedEndsAreRoundedAfterClipping) {
    const ClipCase cases[] = {
        {{-10, -10}, {400, 300}, PixelSegment{{3, 0}, {266, 199}}},
        {{1, -5}, {8, 9}, PixelSegment{{4, 0}, {8, 9}}},
        {{10, -20}, {50, 30}, PixelSegment{{26, 0}, {50, 30}}},
        {{-10, 100}, {330, 120}, PixelSegment{{0, 101}, {319, 119}}},
        {{300, 100}, {340, 140}, PixelSegment{{300, 100}, {319, 119}}},  // the right edge is x = 319
        {{-10, 50}, {-1, 150}, std::nullopt},
    };
    NumericFaults faults;
    for (const auto& c : cases) {
        EXPECT_EQ(clipSegment(faults, c.p1, c.p2), c.expected)
            << "(" << c.p1.x << ", " << c.p1.y << ")-(" << c.p2.x << ", " << c.p2.y << ")";
    }
    EXPECT_FALSE(faults.pending());
}

TEST(DrawLineTest, ColourIsTheLowTwoBitsAndReplacesWhatWasThere) {
    GraphicsScreen screen;
    screen.showing = true;
    NumericFaults faults;
    drawLine(screen, faults, 0, 0, 9, 0, 3);
    drawLine(screen, faults, 5, 0, 9, 0, 1);
    drawLine(screen, faults, 0, 1, 0, 1, 5);
    drawLine(screen, faults, 0, 2, 0, 2, -1);
    EXPECT_EQ(pixelsOf(screen, 3), join({row(0, 0, 4), row(2, 0, 0)}));
    EXPECT_EQ(pixelsOf(screen, 1), join({row(0, 5, 9), row(1, 0, 0)}));
}

TEST(DrawLineTest, FaultsAndRefusals) {
    GraphicsScreen screen;
    NumericFaults faults;
    try {
        drawLine(screen, faults, 0, 0, 1, 1, 3);
        ADD_FAILURE() << "drew before the graphics screen showed";
    } catch (const FailedCheck& failed) {
        EXPECT_EQ(failed.number, ErrorNumber::InvalidArgument);
    }
    screen.showing = true;
    drawLine(screen, faults, 0, 0, 40000, 0, 3);
    EXPECT_EQ(faults.take(), ErrorNumber::Overflow);
    drawLine(screen, faults, 0, 0, Extended(-32768.5), Extended(0), 3);  // rounds to even -32768: fits
    EXPECT_FALSE(faults.pending());
    EXPECT_EQ(pixelsOf(screen, 3), row(0, 0, 0));
}

}  // namespace
}  // namespace landscape
