// A grid point's place: the shortcut has the formulas' bits for every grid
// the program grows, and everything else takes the formulas.
#include "render/grid_positions.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "numbers/bit_cast.h"
#include "tests/support/test_support.h"

namespace landscape {
namespace {

TEST(GridPositionsTest, EveryPointOfEveryGridSideHasTheFormulasBits) {
    for (Integer E = 1; E <= 128; E = static_cast<Integer>(E * 2)) {
        const GridPositions positions(E);
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                NumericFaults faults;
                const LandscapePosition shortcut = positions.at(faults, X, Y);
                const LandscapePosition formulas = gridPointPositionByFormulas(faults, E, X, Y);
                ASSERT_EQ(bitCast<std::uint32_t>(shortcut.XV), bitCast<std::uint32_t>(formulas.XV))
                    << "E " << E << " point " << X << ',' << Y;
                ASSERT_EQ(bitCast<std::uint32_t>(shortcut.YV), bitCast<std::uint32_t>(formulas.YV))
                    << "E " << E << " point " << X << ',' << Y;
                ASSERT_FALSE(faults.pending());
            }
        }
    }
}

// The formulas' values where they round, and the points the shortcut
// leaves to them: sides that are no power of two or too large, points
// outside the triangle.
TEST(GridPositionsTest, OtherSidesAndPointsTakeTheFormulas) {
    const struct {
        Integer E, X, Y;
        Real XV, YV;
    } cases[] = {
        {3, 2, 1, 3333.3333f, 5000},  // 10000 / 3 rounds; YV comes back whole
        {7, 3, 2, 2857.1428f, 2857.1428f},
        {256, 256, 128, 5000, 7500},  // beyond the largest grid
        {8, 9, 0, 0, 11250},          // outside the triangle
        {8, 2, 3, 3750, 625},
        {8, 1, -1, -1250, 1875},
    };
    for (const auto& c : cases) {
        NumericFaults faults;
        const LandscapePosition position = GridPositions(c.E).at(faults, c.X, c.Y);
        EXPECT_EQ(position.XV, c.XV) << "E " << c.E << " point " << c.X << ',' << c.Y;
        EXPECT_EQ(position.YV, c.YV) << "E " << c.E << " point " << c.X << ',' << c.Y;
        EXPECT_FALSE(faults.pending());
    }
    NumericFaults faults;
    EXPECT_EQ(testing::failureOf([&] { GridPositions(0).at(faults, 0, 0); }), ErrorNumber::DivisionByZero);
}

}  // namespace
}  // namespace landscape
