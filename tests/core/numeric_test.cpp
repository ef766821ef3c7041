#include "numbers/numeric.h"

#include <gtest/gtest.h>

#include "test_support.h"

#include <bit>
#include <cmath>

namespace landscape {
namespace {

Extended ld(long double v) { return Extended::fromNative(v); }

using testing::failureOf;

TEST(CheckedIntegerTest, ExactResultsAndOverflowAtOnce) {
    // The integer range is lopsided, -32768 to 32767, and these cases sit on its edges: -2 x 16384
    // fits, while 2 x 16384 = 32768 does not, and -32768 has no negation that fits.
    EXPECT_EQ(checkedMultiply(-2, 16384), -32768);
    EXPECT_EQ(checkedAdd(32766, 1), 32767);
    EXPECT_EQ(checkedSubtract(-32767, 1), -32768);
    EXPECT_EQ(checkedNegate(-32767), 32767);
    EXPECT_EQ(failureOf([] { checkedAdd(32767, 1); }), ErrorNumber::Overflow);
    EXPECT_EQ(failureOf([] { checkedSubtract(-32768, 1); }), ErrorNumber::Overflow);
    EXPECT_EQ(failureOf([] { checkedNegate(-32768); }), ErrorNumber::Overflow);
    EXPECT_EQ(failureOf([] { checkedMultiply(2, 16384); }), ErrorNumber::Overflow);
}

TEST(CheckedIntegerTest, CountingLoopToTheLargestIntegerOverflows) {
    int passes = 0;
    // The body runs for 32765, 32766 and 32767, and the failure comes from advancing to 32768,
    // before running() can end the loop. The count is captured by reference, so it outlives the
    // failure.
    EXPECT_EQ(failureOf([&] {
                  for (CountingLoop i(32765, 32767); i.running(); i.advance()) ++passes;
              }),
              ErrorNumber::Overflow);
    EXPECT_EQ(passes, 3);
    int none = 0;
    // With the limit below the start, running() is false before the first pass.
    for (CountingLoop i(1, 0); i.running(); i.advance()) ++none;
    EXPECT_EQ(none, 0);
}

struct ToIntegerCase {
    long double x;
    std::optional<Integer> expected;  // nothing: error 6
};

TEST(ConversionTest, ToIntegerRoundsTiesToEvenAndChecksRange) {
    const ToIntegerCase cases[] = {
        {2.5L, 2},        {3.5L, 4},         {-2.5L, -2},         {0.5L, 0},
        {-0.5L, 0},       {32767.49L, 32767}, {32767.5L, {}},      {-32768.5L, -32768},
        {-32768.51L, {}}, {1e30L, {}},
    };
    for (const auto& c : cases) {
        NumericFaults faults;
        const Integer result = toInteger(faults, ld(c.x));
        if (c.expected) {
            EXPECT_FALSE(faults.pending()) << c.x;
            EXPECT_EQ(result, *c.expected) << c.x;
        } else {
            EXPECT_EQ(faults.take(), ErrorNumber::Overflow) << c.x;
        }
    }
}

TEST(ConversionTest, ToRealRoundsOnceAndFaultsOnlyPastTheLargestReal) {
    NumericFaults faults;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(toReal(faults, 3.1416)), 0x40490FF9u);  // 3.1415998935699462890625
    EXPECT_EQ(toReal(faults, 0.03), 0.02999999932944774627685546875f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(toReal(faults, ld(1e-40L))), 71362u);  // subnormal, no fault
    // Halfway between the largest Real and 2^128 is where rounding overflows.
    const long double halfway = std::ldexp(2.0L - std::ldexp(1.0L, -24), 127);
    EXPECT_EQ(toReal(faults, ld(std::nextafter(halfway, 0.0L))), 3.4028234663852886e38f);
    EXPECT_FALSE(faults.pending());
    toReal(faults, ld(halfway));
    EXPECT_EQ(faults.take(), ErrorNumber::Overflow);
    toReal(faults, ld(1e39L));
    EXPECT_EQ(faults.take(), ErrorNumber::Overflow);
}

TEST(FunctionTest, FloorMovesDown) {
    EXPECT_EQ(floorReal(ld(-152.7L)), Extended(-153));
    EXPECT_EQ(floorReal(ld(152.7L)), Extended(152));
    EXPECT_EQ(floorReal(ld(-0.5L)), Extended(-1));
    EXPECT_EQ(floorReal(ld(7)), Extended(7));
}

TEST(FunctionTest, PowerByRepeatedSquaring) {
    NumericFaults faults;
    EXPECT_EQ(powReal(faults, 2, 0), Extended(1));
    EXPECT_EQ(powReal(faults, 0, 0), Extended(1));
    EXPECT_EQ(powReal(faults, 0, 3), Extended(0));
    EXPECT_EQ(powReal(faults, 2, 10), Extended(1024));
    EXPECT_EQ(powReal(faults, 2, -1), ld(0.5L));
    EXPECT_EQ(powReal(faults, -2, 3), Extended(-8));
    // 1.8^7 is 1.8 x 1.8, times 1.8, squared, times 1.8, each rounded.
    const long double b = 1.8;
    long double expected = b * b;
    expected = expected * b;
    expected = expected * expected;
    expected = expected * b;
    EXPECT_EQ(powReal(faults, 1.8, 7).native(), expected);
    EXPECT_NEAR(static_cast<double>(powReal(faults, 2, ld(0.5L)).native()), std::sqrt(2.0), 1e-15);
    EXPECT_FALSE(faults.pending());
    powReal(faults, -2, ld(0.5L));
    EXPECT_EQ(faults.take(), ErrorNumber::InvalidArgument);
}

TEST(FunctionTest, RoughnessOfEachLevel) {
    // Each entry is 10000 / 1.8^L rounded to the nearest Integer: 5555.6 gives 5556 for L = 1, and
    // 10000 / 61.22 = 163.3 gives 163 for L = 7.
    const Integer expected[] = {5556, 3086, 1715, 953, 529, 294, 163};
    NumericFaults faults;
    for (Integer L = 1; L <= 7; ++L) {
        EXPECT_EQ(toInteger(faults, divide(faults, 10000, powReal(faults, 1.8, L))), expected[L - 1]);
    }
    EXPECT_FALSE(faults.pending());
}

TEST(FunctionTest, IntegerDivisionIsAFraction) {
    NumericFaults faults;
    EXPECT_EQ(divide(faults, 1, 2), ld(0.5L));
    EXPECT_EQ(toInteger(faults, divide(faults, 1, 2)), 0);
}

TEST(FunctionTest, TrigonometryEdges) {
    NumericFaults faults;
    EXPECT_TRUE(std::signbit(sinReal(faults, ld(-0.0L)).native()));
    EXPECT_EQ(cosReal(faults, 0), Extended(1));
    EXPECT_EQ(atanReal(1).native(), 0.7853981633974483096282022398515465511081856675446033477783203125L);
    EXPECT_EQ(atanReal(ld(-0.0L)), Extended(0));
    EXPECT_FALSE(faults.pending());
    sinReal(faults, ld(9223372036854775808.0L));
    EXPECT_EQ(faults.take(), ErrorNumber::InvalidArgument);
    cosReal(faults, ld(-9223372036854775808.0L));
    EXPECT_EQ(faults.take(), ErrorNumber::InvalidArgument);
}

// Units in the last place of `expected` between the two.
long double ulpsApart(long double actual, long double expected) {
    const long double ulp = std::nextafter(std::fabs(expected), 1.0L / 0.0L) - std::fabs(expected);
    return std::fabs(actual - expected) / ulp;
}

TEST(FunctionTest, SineAndCosineAreWithinAFewUlps) {
    NumericFaults faults;
    // Within pi/4 no reduction is needed.
    for (long double x = -0.78L; x <= 0.78L; x += 0.0009765625L * 1.1L) {
        EXPECT_LE(ulpsApart(sinReal(faults, ld(x)).native(), std::sin(x)), 2) << double(x);
        EXPECT_LE(ulpsApart(cosReal(faults, ld(x)).native(), std::cos(x)), 2) << double(x);
    }
    // Beyond it the argument is reduced by the held pi/4, whose error grows
    // with the number of quarter turns taken off: tiny for the angles drawn.
    for (long double x = -8; x <= 8; x += 0.001953125L * 3.1L) {
        EXPECT_NEAR(double(sinReal(faults, ld(x)).native() - std::sin(x)), 0.0, 0x1p-60) << double(x);
        EXPECT_NEAR(double(cosReal(faults, ld(x)).native() - std::cos(x)), 0.0, 0x1p-60) << double(x);
    }
    for (long double x : {1e6L, -123456.789L}) {  // the remainder's path
        EXPECT_NEAR(double(sinReal(faults, ld(x)).native()), double(std::sin(x)), 1e-9) << double(x);
    }
    EXPECT_FALSE(faults.pending());
}

TEST(FaultTest, EachFaultHasItsNumberAndOnlyTheFirstCounts) {
    NumericFaults faults;
    divide(faults, 1, 0);
    EXPECT_EQ(faults.take(), ErrorNumber::DivisionByZero);
    divide(faults, 0, 0);
    EXPECT_EQ(faults.take(), ErrorNumber::DivisionByZero);
    sqrtReal(faults, -1);
    EXPECT_EQ(faults.take(), ErrorNumber::InvalidArgument);
    EXPECT_TRUE(std::signbit(sqrtReal(faults, ld(-0.0L)).native()));
    EXPECT_FALSE(faults.pending());

    sqrtReal(faults, -1);
    divide(faults, 1, 0);
    toReal(faults, ld(1e39L));
    EXPECT_EQ(failureOf([&] { faults.check(); }), ErrorNumber::InvalidArgument);
}

TEST(ComparisonTest, NegativeZeroEqualsZero) {
    EXPECT_EQ(ld(-0.0L), Extended(0));
    EXPECT_FALSE(ld(-0.0L) < Extended(0));
}

}  // namespace
}  // namespace landscape
