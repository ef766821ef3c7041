// The compact form of the known points gives back every value's bits,
// however far it lies from its guess, and nothing from bytes that are not
// such points.
#include "render/known_points.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "numbers/bit_cast.h"

namespace landscape {
namespace {

View theProgramsView() {
    NumericFaults faults;
    return makeView(programViewConstants(faults), faults);
}

bool same(Real a, Real b) { return bitCast<std::uint32_t>(a) == bitCast<std::uint32_t>(b); }

// Values of every kind in turn: near the guesses, signed zeros, far off,
// the ends of the Reals.
std::vector<KnownPoint> pointsOfEveryKind() {
    const Real values[] = {0.0f,
                           -0.0f,
                           1.5f,
                           -317.25f,
                           std::numeric_limits<Real>::denorm_min(),
                           -std::numeric_limits<Real>::max(),
                           std::numeric_limits<Real>::infinity(),
                           123456.789f};
    std::vector<KnownPoint> points;
    for (int i = 0; i < knownPointCount; ++i) {
        const auto value = [&](int k) { return values[(i * 5 + k * 3) % std::size(values)]; };
        points.push_back({{value(0), value(1)}, {value(2), value(3)}});
    }
    return points;
}

TEST(KnownPointsTest, EveryValueComesBackWithItsBits) {
    const View view = theProgramsView();
    const std::vector<KnownPoint> points = pointsOfEveryKind();
    const std::vector<std::uint8_t> bytes = encodeKnownPoints(view, points);
    KnownPointReader reader(view, bytes);
    for (const KnownPoint& expected : points) {
        const auto point = reader.next();
        ASSERT_TRUE(point);
        EXPECT_TRUE(same(point->turned.XV, expected.turned.XV) && same(point->turned.YV, expected.turned.YV) &&
                    same(point->onTheSea.PX, expected.onTheSea.PX) && same(point->onTheSea.PY, expected.onTheSea.PY));
    }
    EXPECT_FALSE(reader.next());
}

TEST(KnownPointsTest, BytesThatAreNotPointsGiveNothing) {
    const View view = theProgramsView();
    const std::vector<std::uint8_t> bytes = encodeKnownPoints(view, pointsOfEveryKind());
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"no bytes", {}},
        {"a length that never ends", {0xFF, 0xFF, 0xFF}},
        {"lengths past the end", {0x7E, 0x7E, 0x7E, 0x7E, 1, 2}},
        {"the streams cut short", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1)},
    };
    for (const auto& c : cases) {
        KnownPointReader reader(view, c.bytes);
        int read = 0;
        while (reader.next()) ++read;
        EXPECT_LT(read, knownPointCount) << c.what;
    }
}

}  // namespace
}  // namespace landscape
