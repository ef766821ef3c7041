// The view's formulas worked out two points at a time give each point the
// bits it gets alone.
#include "render/view.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "numbers/bit_cast.h"
#include "program/driver.h"

namespace landscape {
namespace {

View theProgramsView(NumericFaults& faults) { return makeView(programViewConstants(faults), faults); }

bool same(Real a, Real b) { return bitCast<std::uint32_t>(a) == bitCast<std::uint32_t>(b); }

// Grid points (the axis, the corners, a point whose place rounds) and
// points off the grid on every side of the axis, signed zeros included.
const LandscapePoint places[] = {
    {0, 0, 0},     {10000, 5000, 0}, {0, 10000, 0},   {10000, -5000, 0},    {3333.3333f, 5000, 0},
    {-0.0f, 0, 0}, {0, -0.0f, 0},    {-4000, 250, 0}, {-120.5f, -3.25f, 0},
};

TEST(TwoAtATimeTest, TurnedPositionsAreEachPointsOwn) {
    NumericFaults faults;
    const View view = theProgramsView(faults);
    for (const LandscapePoint& a : places) {
        for (const LandscapePoint& b : places) {
            const auto both = turnTwoPositions(view, {a.XV, b.XV}, {a.YV, b.YV}, faults);
            const TurnedPosition aAlone = turnPosition(view, a.XV, a.YV, faults);
            const TurnedPosition bAlone = turnPosition(view, b.XV, b.YV, faults);
            ASSERT_TRUE(same(both[0].XV, aAlone.XV) && same(both[0].YV, aAlone.YV)) << a.XV << ',' << a.YV;
            ASSERT_TRUE(same(both[1].XV, bAlone.XV) && same(both[1].YV, bAlone.YV)) << b.XV << ',' << b.YV;
        }
    }
    ASSERT_FALSE(faults.pending());
}

// Heights above the sea, on it and below it; a height that scales to 0
// takes the one-by-one way.
TEST(TwoAtATimeTest, ProjectionsAreEachPointsOwn) {
    NumericFaults faults;
    const View view = theProgramsView(faults);
    const TurnedPosition turned[] = {{0, 0}, {-120.5f, 3.25f}, {88, -40.75f}, {0, -0.0f}, {310, 0}};
    const Real heights[] = {1, 250, 32767, 1.0e-40f, 0, -0.0f, -300};
    for (const TurnedPosition a : turned) {
        for (const TurnedPosition b : turned) {
            for (const Real ZVa : heights) {
                for (const Real ZVb : heights) {
                    const auto both = projectTwoTurned(view, {a, b}, {ZVa, ZVb}, faults);
                    const Projection aAlone = projectTurned(view, a, ZVa, faults);
                    const Projection bAlone = projectTurned(view, b, ZVb, faults);
                    ASSERT_TRUE(same(both[0].PX, aAlone.PX) && same(both[0].PY, aAlone.PY)) << ZVa << ' ' << ZVb;
                    ASSERT_TRUE(same(both[1].PX, bAlone.PX) && same(both[1].PY, bAlone.PY)) << ZVa << ' ' << ZVb;
                }
            }
        }
    }
    ASSERT_FALSE(faults.pending());
}

}  // namespace
}  // namespace landscape
