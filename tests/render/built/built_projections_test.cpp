// The table the build made holds what the drawing's own functions give at
// run time, and a table told it draws the pictures an empty one draws.
#include "render/built/built_projections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "numbers/bit_cast.h"
#include "render/built/built_projections_data.h"
#include "render/grid_positions.h"

namespace landscape {
namespace {

bool same(Real a, Real b) { return bitCast<std::uint32_t>(a) == bitCast<std::uint32_t>(b); }

TEST(BuiltProjectionsTest, EveryPointIsWhatTheViewGivesAtRunTime) {
    if (built::knownPointsSize == 0) {
        GTEST_SKIP() << "this build keeps no table (-DLANDSCAPE_BUILT_PROJECTIONS=OFF, or no emulator)";
    }
    NumericFaults faults;
    const View view = makeView(programViewConstants(faults), faults);
    KnownPointReader reader(view, std::span<const std::uint8_t>(built::knownPoints, built::knownPointsSize));
    std::vector<KnownPoint> points;
    while (const std::optional<KnownPoint> point = reader.next()) points.push_back(*point);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(knownPointCount));
    const GridPositions positions(128);
    std::size_t index = 0;
    for (Integer X = 0; X <= 128; ++X) {
        for (Integer Y = 0; Y <= X; ++Y, ++index) {
            const LandscapePosition at = positions.at(faults, X, Y);
            const TurnedPosition turned = turnPosition(view, at.XV, at.YV, faults);
            const Projection sea = projectTurned(view, turned, 0, faults);
            const KnownPoint& built = points[index];
            ASSERT_TRUE(same(built.turned.XV, turned.XV) && same(built.turned.YV, turned.YV) &&
                        same(built.onTheSea.PX, sea.PX) && same(built.onTheSea.PY, sea.PY))
                << "point " << X << ',' << Y;
        }
    }
    EXPECT_FALSE(faults.pending());
}

// Told the built points, a table gives every point of every side its own
// projection at any height.
TEST(BuiltProjectionsTest, ATableToldThemGivesEachPointItsOwnProjection) {
    NumericFaults faults;
    const View view = makeView(programViewConstants(faults), faults);
    GridProjections table;
    takeBuiltProjections(table);
    for (const Integer E : {2, 128}) {
        const GridPositions positions(E);
        for (Integer X = 0; X <= E; ++X) {
            for (Integer Y = 0; Y <= X; ++Y) {
                const LandscapePosition at = positions.at(faults, X, Y);
                for (const Real ZV : {0.0f, -0.0f, Real(700 + X - Y)}) {
                    const LandscapePoint point{at.XV, at.YV, ZV};
                    const Projection kept = table.project(*GridProjections::placeOf(E, X, Y), point, faults);
                    const Projection afresh = projectPoint(view, point, faults);
                    ASSERT_TRUE(same(kept.PX, afresh.PX) && same(kept.PY, afresh.PY))
                        << "E " << E << " point " << X << ',' << Y << " height " << ZV;
                }
            }
        }
    }
    EXPECT_FALSE(faults.pending());
}

}  // namespace
}  // namespace landscape
