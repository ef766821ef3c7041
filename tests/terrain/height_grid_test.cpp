// The height grid: every point of the triangle in an element of its own,
// through the fold, and error 9 outside the array.
#include "terrain/height_grid.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace landscape {
namespace {

using testing::failureOf;

HeightGrid gridOfSide(Integer E) {
    HeightGrid grid;
    grid.E = E;
    grid.H = static_cast<Integer>(E / 2);
    return grid;
}

TEST(HeightGridTest, TheFoldGivesEveryPointOfTheLargestGridItsOwnElement) {
    HeightGrid grid = gridOfSide(128);
    Integer next = 1;
    for (Integer x = 0; x <= 128; ++x) {
        for (Integer y = 0; y <= x; ++y) grid.storeHeight(x, y, next++);
    }
    next = 1;
    for (Integer x = 0; x <= 128; ++x) {
        for (Integer y = 0; y <= x; ++y) ASSERT_EQ(grid.readHeight(x, y), next++) << x << ',' << y;
    }
    EXPECT_EQ(next - 1, 129 * 130 / 2);  // all 8385 points: 65 x 129 elements
}

TEST(HeightGridTest, SmallGridsFoldTheirUpperPoints) {
    HeightGrid two = gridOfSide(2);
    two.storeHeight(1, 1, 11);
    two.storeHeight(2, 1, 21);
    two.storeHeight(2, 2, 22);
    EXPECT_EQ(two.readHeight(1, 1), 11);
    EXPECT_EQ(two.readHeight(2, 1), 21);
    EXPECT_EQ(two.readHeight(2, 2), 22);
    EXPECT_EQ(two.readHeight(0, 0), 0);

    HeightGrid one;
    one.E = 1;
    one.H = 0;
    EXPECT_EQ(one.readHeight(1, 1), 0);
    one.storeHeight(1, 1, 5);  // folds to row 1, column 0
    one.storeHeight(1, 0, 6);
    EXPECT_EQ(one.readHeight(0, 0), 0);
    EXPECT_EQ(one.readHeight(1, 1), 5);
    EXPECT_EQ(one.readHeight(1, 0), 6);
}

TEST(HeightGridTest, IndexesOutsideTheArrayFailWithError9) {
    HeightGrid big = gridOfSide(256);
    EXPECT_EQ(failureOf([&] { big.readHeight(256, 0); }), ErrorNumber::SubscriptOutOfRange);
    HeightGrid grid = gridOfSide(128);
    EXPECT_EQ(failureOf([&] { grid.readHeight(-1, 0); }), ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(failureOf([&] { grid.storeHeight(129, 0, 1); }), ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(failureOf([&] { grid.readHeight(0, 130); }), ErrorNumber::SubscriptOutOfRange);
}

}  // namespace
}  // namespace landscape
