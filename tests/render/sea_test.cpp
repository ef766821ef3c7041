// Sea level: segments split where they cross height 0, each piece in the
// colour of its side.
#include "render/sea.h"

#include <gtest/gtest.h>

namespace landscape {
namespace {

// One segment through the sea clipper: the previous point (a polyline's
// first) and the current one, with what the split must give.
struct SeaCase {
    const char* what;
    LandscapePoint previous, current;
    bool crosses;
    Real XC, YC;  // the crossing, when it crosses
    Integer crossingColour;
    Integer colour;  // of the piece up to the point
    Real drawnZV;    // the point's height as drawn
};

TEST(SeaTest, SplitsSegmentsAtSeaLevel) {
    const SeaCase cases[] = {
        {"land into the sea, crossing a quarter of the way",
         {1000, 2000, 100},
         {5000, 6000, -300},
         true,
         2000,
         3000,
         landColour,
         seaColour,
         0},
        {"sea back to land", {1000, 2000, -50}, {3000, 2000, 150}, true, 1500, 2000, seaColour, landColour, 150},
        {"up to sea level from below: the crossing is the point",
         {1000, 2000, -50},
         {3000, 2000, 0},
         true,
         3000,
         2000,
         seaColour,
         seaColour,
         0},
        {"from sea level up: the crossing is the previous point",
         {3000, 2000, 0},
         {5000, 2000, 40},
         true,
         3000,
         2000,
         landColour,
         landColour,
         40},
        {"both exactly 0: the crossing is the previous point",
         {1000, 2000, 0},
         {4000, 2000, 0},
         true,
         1000,
         2000,
         landColour,
         seaColour,
         0},
        {"both above", {1000, 2000, 10}, {4000, 2000, 20}, false, 0, 0, 0, landColour, 20},
        {"both below", {1000, 2000, -10}, {4000, 2000, -20}, false, 0, 0, 0, seaColour, 0},
    };
    for (const SeaCase& c : cases) {
        NumericFaults faults;
        SeaClipper clipper;
        const SeaSplit first = clipToSea(clipper, true, 0, c.previous, faults);
        const SeaSplit split = clipToSea(clipper, false, first.point.colour, c.current, faults);
        ASSERT_EQ(split.crossing.has_value(), c.crosses) << c.what;
        if (c.crosses) {
            EXPECT_EQ(split.crossing->point.XV, c.XC) << c.what;
            EXPECT_EQ(split.crossing->point.YV, c.YC) << c.what;
            EXPECT_EQ(split.crossing->point.ZV, 0) << c.what;
            EXPECT_EQ(split.crossing->colour, c.crossingColour) << c.what;
        }
        EXPECT_EQ(split.point.colour, c.colour) << c.what;
        EXPECT_EQ(split.point.point.ZV, c.drawnZV) << c.what;
        EXPECT_EQ(split.point.point.XV, c.current.XV) << c.what;
        EXPECT_EQ(clipper.ZP, c.current.ZV) << c.what << ": the true height is kept";
        EXPECT_EQ(clipper.LXV, c.current.XV) << c.what;
        EXPECT_FALSE(faults.pending()) << c.what;
    }
}

TEST(SeaTest, FirstPointsTakeTheColourOfTheirSide) {
    NumericFaults faults;
    SeaClipper clipper;
    const SeaSplit below = clipToSea(clipper, true, landColour, {0, 0, -5}, faults);
    EXPECT_FALSE(below.crossing);
    EXPECT_EQ(below.point.colour, seaColour);
    EXPECT_EQ(below.point.point.ZV, 0);
    EXPECT_EQ(clipper.ZP, -5);
    const SeaSplit atZero = clipToSea(clipper, true, seaColour, {0, 0, 0}, faults);
    EXPECT_EQ(atZero.point.colour, landColour);  // height 0 starts as land
}

}  // namespace
}  // namespace landscape
