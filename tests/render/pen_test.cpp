// The pen: each polyline starts with a point, then joins its vertices.
#include "render/pen.h"

#include <gtest/gtest.h>

#include "render/sea.h"

namespace landscape {
namespace {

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

}  // namespace
}  // namespace landscape
