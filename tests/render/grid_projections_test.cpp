// The table of projections gives every grid point, at every side and
// height, the projection worked out afresh, however it was filled.
#include "render/grid_projections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "numbers/bit_cast.h"
#include "program/driver.h"
#include "render/grid_positions.h"

namespace landscape {
namespace {

View theProgramsView(NumericFaults& faults) { return makeView(programViewConstants(faults), faults); }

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
    GridProjections table;
    table.takeView(view);
    const Real heights[] = {0, 250, -0.0f, 250, 1.0e9f, 0};  // 1e9: too far up to keep
    int pass = 0;
    for (const Integer E : {128, 8, 64, 1, 128, 16}) {
        const Real ZV = heights[pass++];
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                const auto place = GridProjections::placeOf(E, X, Y);
                ASSERT_TRUE(place);
                const LandscapePosition at = GridPositions(E).at(faults, X, Y);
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
    GridProjections table;
    table.takeView(view);
    table.turnGrid(1, faults);  // 3 points
    table.turnGrid(64, faults);
    for (Integer X = 0; X <= 128; ++X) {
        for (Integer Y = 0; Y <= X; ++Y) {
            const LandscapePosition at = GridPositions(128).at(faults, X, Y);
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
    GridProjections table;
    table.takeView(view);
    table.prepare(faults);
    ASSERT_FALSE(faults.pending());
    for (const Integer E : {1, 4, 128}) {
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                const LandscapePosition at = GridPositions(E).at(faults, X, Y);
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
        GridProjections table;
        table.takeView(view);
        table.turnGrid(E, faults);
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                const Integer V = static_cast<Integer>(X == E ? 32767 : height(random));
                grid.storeHeight(X, Y, V);
                const LandscapePosition at = GridPositions(E).at(faults, X, Y);
                if (X % 3 == 0) table.project(*GridProjections::placeOf(E, X, Y), {at.XV, at.YV, Real(V % 5)}, faults);
            }
        }
        table.projectAboveTheSea(grid, faults);
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                const LandscapePosition at = GridPositions(E).at(faults, X, Y);
                const LandscapePoint point{at.XV, at.YV, Real(grid.readHeight(X, Y))};
                ASSERT_TRUE(sameProjection(table.project(*GridProjections::placeOf(E, X, Y), point, faults),
                                           projectPoint(view, point, faults)))
                    << "E " << E << " point " << X << ',' << Y << " height " << point.ZV;
            }
        }
    }
    ASSERT_FALSE(faults.pending());
}

// A table given another view forgets what it knew for the first.
TEST(GridProjectionsTest, AnotherViewStartsAfresh) {
    NumericFaults faults;
    const View view = theProgramsView(faults);
    ViewConstants turnedFurther = view.constants;
    turnedFurther.A1 = storeReal(faults, Extended(2) * Extended(turnedFurther.A1));
    const View other = makeView(turnedFurther, faults);
    GridProjections table;
    table.takeView(view);
    table.prepare(faults);
    table.takeView(other);
    const GridPositions positions(16);
    for (Integer X = 0; X <= 16; ++X) {
        for (Integer Y = 0; Y <= X; ++Y) {
            const LandscapePosition at = positions.at(faults, X, Y);
            const LandscapePoint point{at.XV, at.YV, Real(Y % 2 == 0 ? 0 : 90)};
            ASSERT_TRUE(sameProjection(table.project(*GridProjections::placeOf(16, X, Y), point, faults),
                                       projectPoint(other, point, faults)))
                << "point " << X << ',' << Y;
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
