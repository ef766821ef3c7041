// The drawing's shortcuts against the ways they stand in for: the same bits
// and the same pixels.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "test_support.h"

#include "numbers/numeric.h"
#include "render/grid_turns.h"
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
                ASSERT_EQ(std::bit_cast<std::uint32_t>(position.XV), std::bit_cast<std::uint32_t>(XV))
                    << "E " << E << " point " << X << ',' << Y;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(position.YV), std::bit_cast<std::uint32_t>(YV))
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

// The table is filled by the largest grid first, then read and filled by
// smaller ones: every entry is what the projection works out for that point.
TEST(GridTurnsTest, EverySideReadsTheProjectionsOwnValues) {
    NumericFaults faults;
    ViewConstants constants;
    constants.PI = storeReal(faults, 3.1416);
    constants.A1 = storeReal(faults, divide(faults, Extended(30) * Extended(constants.PI), 180));
    constants.A2 = storeReal(faults, Extended(1.2) * Extended(constants.A1));
    const View view = makeView(constants, faults);
    GridTurns table(view);
    const auto bits = [](Real v) { return std::bit_cast<std::uint32_t>(v); };
    for (const Integer E : {128, 8, 64, 1, 128}) {
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                const auto place = GridTurns::placeOf(E, X, Y);
                ASSERT_TRUE(place);
                const LandscapePosition at = gridPointPosition(faults, E, X, Y);
                const TurnedPosition turned = table.turned(*place, at.XV, at.YV, faults);
                const TurnedPosition expected = turnPosition(view, at.XV, at.YV, faults);
                ASSERT_EQ(bits(turned.XV), bits(expected.XV)) << "E " << E << " point " << X << ',' << Y;
                ASSERT_EQ(bits(turned.YV), bits(expected.YV)) << "E " << E << " point " << X << ',' << Y;
                const Projection sea = table.onTheSea(*place, at.XV, at.YV, faults);
                const Projection expectedSea = projectPoint(view, {at.XV, at.YV, 0}, faults);
                ASSERT_EQ(bits(sea.PX), bits(expectedSea.PX)) << "E " << E << " point " << X << ',' << Y;
                ASSERT_EQ(bits(sea.PY), bits(expectedSea.PY)) << "E " << E << " point " << X << ',' << Y;
            }
        }
    }
    ASSERT_FALSE(faults.pending());
    EXPECT_FALSE(GridTurns::placeOf(3, 1, 0));    // not a power of two
    EXPECT_FALSE(GridTurns::placeOf(256, 1, 0));  // larger than any grid
    EXPECT_FALSE(GridTurns::placeOf(8, 2, 3));    // outside the triangle
    EXPECT_FALSE(GridTurns::placeOf(8, 9, 0));
}

}  // namespace
}  // namespace landscape
