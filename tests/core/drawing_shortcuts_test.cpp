// The drawing's shortcuts against the ways they stand in for: the same bits
// and the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "test_support.h"

#include "numbers/bit_cast.h"
#include "numbers/numeric.h"
#include "render/line_drawing.h"
#include "render/projection_cache.h"
#include "render/traversal.h"

namespace landscape {
namespace {

TEST(GridPositionTest, EveryPointOfEveryGridSideHasTheFormulasBits) {
    for (Integer E = 1; E <= 128; E = static_cast<Integer>(E * 2)) {
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                NumericFaults faults;
                const Real XV = toReal(faults, divide(faults, Y, E) * Extended(10000));
                const Real YV = toReal(faults, divide(faults, X, E) * Extended(10000) - divide(faults, XV, 2));
                const LandscapePosition position = gridPointPosition(faults, E, X, Y);
                ASSERT_EQ(bitCast<std::uint32_t>(position.XV), bitCast<std::uint32_t>(XV))
                    << "E " << E << " point " << X << ',' << Y;
                ASSERT_EQ(bitCast<std::uint32_t>(position.YV), bitCast<std::uint32_t>(YV))
                    << "E " << E << " point " << X << ',' << Y;
                ASSERT_FALSE(faults.pending());
            }
        }
    }
}

TEST(GridPositionTest, OtherSidesFollowTheFormulas) {
    NumericFaults faults;
    const LandscapePosition third = gridPointPosition(faults, 3, 2, 1);
    EXPECT_EQ(third.XV, toReal(faults, divide(faults, 1, 3) * Extended(10000)));
    EXPECT_EQ(third.YV, toReal(faults, divide(faults, 2, 3) * Extended(10000) - divide(faults, third.XV, 2)));
    EXPECT_EQ(testing::failureOf([&] { gridPointPosition(faults, 0, 0, 0); }), ErrorNumber::DivisionByZero);
}

// The view takes a zero quotient as its own arctangent.
TEST(ArctangentOfZeroTest, IsTheZeroItself) {
    for (const Extended zero : {Extended(0.0), Extended(-0.0)}) {
        EXPECT_TRUE(testing::sameBits(atanReal(zero), zero));
    }
}

// Whole-number ends, on and off the screen, drawn both ways.
TEST(WholeLineTest, SetsThePixelsOfTheLineThroughReals) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> xs(-400, 720), ys(-300, 500), near(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        const PixelPoint from{Integer(xs(random)), Integer(ys(random))};
        // Half of them short, as most of the picture's are.
        const PixelPoint to = i % 2 ? PixelPoint{Integer(from.x + near(random)), Integer(from.y + near(random))}
                                    : PixelPoint{Integer(xs(random)), Integer(ys(random))};
        GraphicsScreen viaReals, whole;
        viaReals.showing = whole.showing = true;
        NumericFaults faults;
        drawLine(viaReals, faults, Real(from.x), Real(from.y), Extended(to.x), Extended(to.y), 7);
        drawLine(whole, faults, from, to, 7);
        ASSERT_EQ(viaReals.pixels, whole.pixels) << from.x << ',' << from.y << " - " << to.x << ',' << to.y;
        ASSERT_FALSE(faults.pending());
    }
}

TEST(ProjectionCacheTest, GivesBackOnlyWhatWasWorkedOutForThatHeight) {
    ProjectionCache cache(4);
    EXPECT_FALSE(cache.find(3, 1, 0));
    cache.remember(3, 1, 250, {17, -42});
    const auto known = cache.find(3, 1, 250);
    ASSERT_TRUE(known);
    EXPECT_EQ(known->PX, 17);
    EXPECT_EQ(known->PY, -42);
    EXPECT_FALSE(cache.find(3, 1, 0));    // flattened onto the sea: another view
    EXPECT_FALSE(cache.find(3, 2, 250));  // a neighbour
    cache.remember(4, 4, 0, {40000, 1});  // does not fit a slot: not kept
    EXPECT_FALSE(cache.find(4, 4, 0));
    cache.remember(5, 0, 0, {1, 1});      // outside the grid: not kept
    EXPECT_FALSE(cache.find(5, 0, 0));
    ProjectionCache tooLarge(256);
    tooLarge.remember(1, 0, 0, {1, 1});
    EXPECT_FALSE(tooLarge.find(1, 0, 0));
}

}  // namespace
}  // namespace landscape
