#include "terrain/random.h"

#include <gtest/gtest.h>

#include <span>

#include "numbers/numeric.h"
#include "numbers/parse_number.h"

namespace landscape {
namespace {

struct SequenceStep {
    std::uint32_t state;
    double value;  // exact: 31 bits
};

TEST(RandomTest, FirstValuesForSeedsZeroAndOne) {
    const SequenceStep fromZero[] = {
        {1, 0},
        {134775814, 0.0313799395225942134857177734375},
        {3698175007, 0.8610484669916331768035888671875},
        {870078620, 0.202580965124070644378662109375},
        {1172187917, 0.272921266965568065643310546875},
    };
    const SequenceStep fromOne[] = {
        {1031798785, 0.240234375},
        {998802438, 0.2325518145225942134857177734375},
        {3723340831, 0.8669078419916331768035888671875},
        {995907740, 0.231877840124070644378662109375},
        {1801333517, 0.419405641965568065643310546875},
    };
    for (const auto& [seedState, steps] : {std::pair{0u, std::span(fromZero)}, std::pair{1065353216u, std::span(fromOne)}}) {
        RandomSource random;
        random.randomState = seedState;
        for (const auto& step : steps) {
            EXPECT_EQ(random.nextRandom(), Extended(step.value));
            EXPECT_EQ(random.randomState, step.state);
        }
    }
}

TEST(RandomTest, UnseededFirstValue) {
    RandomSource random;
    EXPECT_EQ(random.nextRandom(), Extended(0.968620060943067073822021484375));
}

struct SeedCase {
    const char* typed;
    std::uint32_t state;
};

TEST(RandomTest, TypedSeedLinesGiveTheBitsOfTheirReal) {
    const SeedCase cases[] = {
        {"0", 0}, {"", 0}, {"abc", 0}, {" 7", 0}, {"5E", 0},
        {"-0", 2147483648u},
        {"1", 1065353216}, {"+1", 1065353216}, {"1.0", 1065353216}, {"1E0", 1065353216},
        {"&H1", 1065353216}, {"1abc", 1065353216},
        {"-1", 3212836864u}, {"3.7", 1080872141}, {"12345", 1178657792},
        {"16777217", 1266679808}, {"16777216", 1266679808},
        {"1E-40", 71362},
    };
    for (const auto& c : cases) {
        NumericFaults faults;
        RandomSource random;
        random.seedFrom(faults, parseNumber(c.typed));
        EXPECT_EQ(random.randomState, c.state) << '"' << c.typed << '"';
        EXPECT_FALSE(faults.pending());
    }
}

TEST(RandomTest, SeedTooLargeForARealNotesOverflowAndKeepsTheState) {
    NumericFaults faults;
    RandomSource random;
    random.seedFrom(faults, parseNumber("1E39"));
    EXPECT_EQ(random.randomState, 0xFFFFFFFFu);
    EXPECT_EQ(faults.take(), ErrorNumber::Overflow);
}

}  // namespace
}  // namespace landscape
