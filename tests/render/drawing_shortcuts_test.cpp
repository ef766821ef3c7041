// The drawing's shortcuts against the ways they stand in for: the same bits
// and the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "tests/support/test_support.h"

#include "numbers/bit_cast.h"
#include "numbers/numeric.h"
#include "render/grid_projections.h"
#include "render/line_drawing.h"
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

View theProgramsView(NumericFaults& faults) {
    ViewConstants constants;
    constants.PI = storeReal(faults, 3.1416);
    constants.A1 = storeReal(faults, divide(faults, Extended(30) * Extended(constants.PI), 180));
    constants.A2 = storeReal(faults, Extended(1.2) * Extended(constants.A1));
    return makeView(constants, faults);
}

bool sameProjection(const Projection& a, const Projection& b) {
    return bitCast<std::uint32_t>(a.PX) == bitCast<std::uint32_t>(b.PX) &&
           bitCast<std::uint32_t>(a.PY) == bitCast<std::uint32_t>(b.PY);
}

// The table is filled by the largest grid first, then read and filled by
// smaller ones, at heights that change from one pass to the next: every
// projection it gives is the one worked out afresh.
TEST(GridProjectionsTest, EverySideAndHeightGetsTheProjectionsOwnValue) {
    NumericFaults faults;
    const View view = theProgramsView(faults);
    GridProjections table(view);
    const Real heights[] = {0, 250, -0.0f, 250, 1.0e9f, 0};  // 1e9: too far up to keep
    int pass = 0;
    for (const Integer E : {128, 8, 64, 1, 128, 16}) {
        const Real ZV = heights[pass++];
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                const auto place = GridProjections::placeOf(E, X, Y);
                ASSERT_TRUE(place);
                const LandscapePosition at = gridPointPosition(faults, E, X, Y);
                const LandscapePoint point{at.XV, at.YV, Real(ZV + X - Y)};
                ASSERT_TRUE(sameProjection(table.project(*place, point, faults), projectPoint(view, point, faults)))
                    << "E " << E << " point " << X << ',' << Y << " height " << point.ZV;
            }
        }
    }
    ASSERT_FALSE(faults.pending());
}

// Turned two at a time as a drawing starts (an odd count of points leaves
// one to turn alone), then read by a larger grid, half of whose points are
// new to the table.
TEST(GridProjectionsTest, TurnsWorkedOutForAGridAreThoseOfEachPoint) {
    NumericFaults faults;
    const View view = theProgramsView(faults);
    GridProjections table(view);
    table.turnGrid(1, faults);  // 3 points
    table.turnGrid(64, faults);
    for (Integer X = 0; X <= 128; ++X) {
        for (Integer Y = 0; Y <= X; ++Y) {
            const LandscapePosition at = gridPointPosition(faults, 128, X, Y);
            const LandscapePoint point{at.XV, at.YV, Real(X % 7 == 0 ? 0 : 300 - X)};
            ASSERT_TRUE(sameProjection(table.project(*GridProjections::placeOf(128, X, Y), point, faults),
                                       projectPoint(view, point, faults)))
                << "point " << X << ',' << Y;
        }
    }
    ASSERT_FALSE(faults.pending());
}

// Prepared before any drawing, the table gives every point of every side
// its own projection, on the sea and above it, and nothing faults.
TEST(GridProjectionsTest, APreparedTableGivesEachPointItsOwnProjection) {
    NumericFaults faults;
    const View view = theProgramsView(faults);
    GridProjections table(view);
    table.prepare(faults);
    ASSERT_FALSE(faults.pending());
    for (const Integer E : {1, 4, 128}) {
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                const LandscapePosition at = gridPointPosition(faults, E, X, Y);
                for (const Real ZV : {0.0f, -0.0f, Real(40 + X - Y), 0.0f}) {
                    const LandscapePoint point{at.XV, at.YV, ZV};
                    ASSERT_TRUE(sameProjection(table.project(*GridProjections::placeOf(E, X, Y), point, faults),
                                               projectPoint(view, point, faults)))
                        << "E " << E << " point " << X << ',' << Y << " height " << ZV;
                }
            }
        }
    }
    ASSERT_FALSE(faults.pending());
}

// The land of a grid projected two at a time as a drawing starts, over a
// table that knows some of it already (at other heights too): every point
// then gets its own projection, whatever its height.
TEST(GridProjectionsTest, LandProjectedAheadIsEachPointsOwnProjection) {
    NumericFaults faults;
    const View view = theProgramsView(faults);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> height(-400, 3000);
    for (const Integer E : {1, 16, 128}) {
        HeightGrid grid;
        grid.E = E;
        grid.H = static_cast<Integer>(E == 1 ? 0 : E / 2);
        GridProjections table(view);
        table.turnGrid(E, faults);
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                const Integer V = static_cast<Integer>(X == E ? 32767 : height(random));
                grid.storeHeight(X, Y, V);
                const LandscapePosition at = gridPointPosition(faults, E, X, Y);
                if (X % 3 == 0) table.project(*GridProjections::placeOf(E, X, Y), {at.XV, at.YV, Real(V % 5)}, faults);
            }
        }
        table.projectAboveTheSea(grid);
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                const LandscapePosition at = gridPointPosition(faults, E, X, Y);
                const LandscapePoint point{at.XV, at.YV, Real(grid.readHeight(X, Y))};
                ASSERT_TRUE(sameProjection(table.project(*GridProjections::placeOf(E, X, Y), point, faults),
                                           projectPoint(view, point, faults)))
                    << "E " << E << " point " << X << ',' << Y << " height " << point.ZV;
            }
        }
    }
    ASSERT_FALSE(faults.pending());
}

// Two points above the sea projected together, each as it is alone; a
// height that scales to 0 takes the one-by-one way.
TEST(ProjectTwoTest, EachPointGetsItsOwnProjection) {
    NumericFaults faults;
    const View view = theProgramsView(faults);
    const TurnedPosition places[] = {{0, 0}, {-120.5f, 3.25f}, {88, -40.75f}, {0, -0.0f}, {310, 0}};
    const Real heights[] = {1, 250, 32767, 1.0e-40f, 77};
    for (const TurnedPosition a : places) {
        for (const TurnedPosition b : places) {
            for (const Real ZVa : heights) {
                for (const Real ZVb : heights) {
                    const auto both = projectTwoTurnedAboveTheSea(view, {a, b}, {ZVa, ZVb}, faults);
                    ASSERT_TRUE(sameProjection(both[0], projectTurned(view, a, ZVa, faults)));
                    ASSERT_TRUE(sameProjection(both[1], projectTurned(view, b, ZVb, faults)));
                }
            }
        }
    }
    ASSERT_FALSE(faults.pending());
}

TEST(GridProjectionsTest, PlacesAreOnlyThoseOfGridPoints) {
    ASSERT_TRUE(GridProjections::placeOf(128, 128, 128));
    EXPECT_EQ(GridProjections::placeOf(128, 128, 128)->index, 129 * 130 / 2 - 1);  // the last slot
    EXPECT_EQ(GridProjections::placeOf(2, 1, 1)->index, GridProjections::placeOf(128, 64, 64)->index);
    EXPECT_FALSE(GridProjections::placeOf(3, 1, 0));    // not a power of two
    EXPECT_FALSE(GridProjections::placeOf(256, 1, 0));  // larger than any grid
    EXPECT_FALSE(GridProjections::placeOf(0, 0, 0));
    EXPECT_FALSE(GridProjections::placeOf(8, 2, 3));  // outside the triangle
    EXPECT_FALSE(GridProjections::placeOf(8, 9, 0));
    EXPECT_FALSE(GridProjections::placeOf(8, 1, -1));
}

}  // namespace
}  // namespace landscape
