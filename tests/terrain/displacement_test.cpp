// Growing a level: the heights of known runs, one value drawn per new point,
// and the whole-step loops holding to the formulas.
#include "terrain/displacement.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "program/driver.h"
#include "program/run_state.h"
#include "scripted/scripted_platform.h"
#include "terrain/height_grid.h"
#include "tests/support/test_support.h"

namespace landscape {
namespace {

// The grid after a whole run with the typed seed and level count.
struct GrownRun {
    explicit GrownRun(std::string seed, std::string levels) : platform({seed, levels}), run(platform) {
        end = runProgram(run);
    }
    ScriptedPlatform platform;
    RunState run;
    ProgramEnd end;
};

using Heights = std::map<std::pair<int, int>, int>;

TEST(DisplacementTest, WorkedHeights) {
    const std::pair<std::pair<const char*, const char*>, Heights> cases[] = {
        {{"1", "1"}, {{{1, 0}, -722}, {{2, 1}, -743}, {{1, 1}, 1019}}},
        {{"0", "1"}, {{{1, 0}, -1389}, {{2, 1}, -1302}, {{1, 1}, 1003}}},
        // 10^31 formed from the exponent's leading bit down, as powers are.
        {{"545532108639E-31", "1"}, {{{1, 0}, 386}, {{2, 1}, 1025}, {{1, 1}, 1070}}},
        {{"1", "2"},
         {{{2, 0}, -722}, {{4, 2}, -743}, {{2, 2}, 1019}, {{1, 0}, -775}, {{3, 0}, -485},
          {{3, 2}, -10}, {{4, 1}, 370}, {{4, 3}, -414}, {{2, 1}, 804}, {{1, 1}, 30},
          {{3, 3}, 1127}, {{3, 1}, -630}}},
    };
    for (const auto& [typed, expected] : cases) {
        GrownRun grown(typed.first, typed.second);
        for (const auto& [point, height] : expected) {
            EXPECT_EQ(grown.run.grid.readHeight(point.first, point.second), height)
                << "seed " << typed.first << " N " << typed.second << " at " << point.first << ',' << point.second;
        }
        const Integer E = grown.run.grid.E;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{int(E), 0}, std::pair{int(E), int(E)}}) {
            EXPECT_EQ(grown.run.grid.readHeight(x, y), 0);
        }
    }
}

// How many values the level drew: the steps from one state to the other.
int drawsBetween(std::uint32_t from, std::uint32_t to) {
    RandomSource random;
    random.randomState = from;
    int draws = 0;
    while (random.randomState != to) {
        random.nextRandom();
        ++draws;
    }
    return draws;
}

TEST(DisplacementTest, EachLevelWritesItsNewPointsOnceWithOneValueEach) {
    HeightGrid grid;
    grid.E = 128;
    grid.H = 64;
    RandomSource random;
    random.randomState = 12345;
    NumericFaults faults;
    const int expectedPoints[] = {3, 9, 30, 108, 408, 1584, 6240};
    for (Integer L = 1; L <= 7; ++L) {
        const auto S = static_cast<Integer>(128 >> L);
        const LevelParameters level{L, 100, S, static_cast<Real>(2 * S)};
        const std::uint32_t before = random.randomState;
        growLevel(grid, random, faults, level);
        EXPECT_EQ(drawsBetween(before, random.randomState), expectedPoints[L - 1]) << "level " << L;
    }
    EXPECT_FALSE(faults.pending());
}

// What growing every level of a grid leaves: each point's height (0 for one
// outside the folded array), the random state and the check that failed.
struct Grown {
    std::vector<int> heights;
    std::uint32_t randomState = 0;
    std::optional<ErrorNumber> failed;
    bool operator==(const Grown&) const = default;
};

Grown growAll(Integer E, Integer H, const std::vector<Integer>& halfSteps, auto grow) {
    HeightGrid grid;
    grid.E = E;
    grid.H = H;
    RandomSource random;
    random.randomState = 2024;
    NumericFaults faults;
    Grown grown;
    try {
        Integer L = 1;
        for (const Integer S : halfSteps) grow(grid, random, faults, LevelParameters{L++, 900, S, Real(2 * S)});
    } catch (const FailedCheck& failed) {
        grown.failed = failed.number;
    }
    for (int x = 0; x <= E; ++x) {
        for (int y = 0; y <= x; ++y) {
            try {
                grown.heights.push_back(grid.readHeight(static_cast<Integer>(x), static_cast<Integer>(y)));
            } catch (const FailedCheck&) {
                grown.heights.push_back(0);
            }
        }
    }
    grown.randomState = random.randomState;
    return grown;
}

// Whole half steps take integer loops: every side and step gives the heights,
// draws and failed checks of the formulas, sides that are not powers of two
// and reads outside the array (error 9) included.
TEST(DisplacementTest, WholeStepsGrowWhatTheFormulasGrow) {
    const struct {
        Integer E, H;
        std::vector<Integer> halfSteps;
    } cases[] = {
        {1, 0, {1}},     {2, 1, {1, 1}},        {16, 8, {8, 4, 2, 1}}, {128, 64, {64, 32, 16, 8, 4, 2, 1}},
        {12, 6, {3, 2}}, {100, 50, {7, 30, 1}}, {128, 40, {64, 32}},  // a fold row too low: error 9
        {127, 64, {64}},
    };
    for (const auto& c : cases) {
        const Grown byFormulas = growAll(c.E, c.H, c.halfSteps, growLevelByFormulas);
        const Grown grown = growAll(c.E, c.H, c.halfSteps, growLevel);
        EXPECT_TRUE(grown == byFormulas) << "side " << c.E << " fold " << c.H;
        EXPECT_NE(grown.randomState, 2024u);
    }
    EXPECT_TRUE(growAll(128, 40, {64, 32}, growLevel).failed.has_value());
}

TEST(DisplacementTest, ZeroEndsRoundOnlyAtTheEnd) {
    HeightGrid grid;
    grid.E = 2;
    grid.H = 1;
    RandomSource random;
    random.randomState = 0;  // the next state is 1: the value is 0
    NumericFaults faults;
    growLevel(grid, random, faults, LevelParameters{2, 3086, 1, 2});
    EXPECT_EQ(grid.readHeight(1, 0), -772);  // -771.5 rounds to even
}

// The displacement multiplies by 0.5 and 0.25 where its formula divides by
// 2 and 4: the same bits for every Integer.
TEST(DisplacementArithmeticTest, HalvesAndQuartersOfEveryIntegerAreTheQuotients) {
    NumericFaults faults;
    for (int i = -32768; i <= 32767; ++i) {
        const Extended v = static_cast<Integer>(i);
        ASSERT_TRUE(testing::sameBits(v * Extended(0.5), divide(faults, v, 2))) << i;
        ASSERT_TRUE(testing::sameBits(v * Extended(0.25), divide(faults, v, 4))) << i;
    }
}

}  // namespace
}  // namespace landscape
