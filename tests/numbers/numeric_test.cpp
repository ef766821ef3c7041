#include "numbers/numeric.h"

#include <gtest/gtest.h>

#include "numbers/bit_cast.h"
#include "numbers/elementary.h"
#include "tests/support/test_support.h"

#include <cfloat>
#include <cmath>

namespace landscape {
namespace {

using testing::failureOf;

TEST(CheckedIntegerTest, ExactResultsAndOverflowAtOnce) {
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
    EXPECT_EQ(failureOf([&] {
                  for (CountingLoop i(32765, 32767); i.running(); i.advance()) ++passes;
              }),
              ErrorNumber::Overflow);
    EXPECT_EQ(passes, 3);
    int none = 0;
    for (CountingLoop i(1, 0); i.running(); i.advance()) ++none;
    EXPECT_EQ(none, 0);
}

struct ToIntegerCase {
    double x;
    std::optional<Integer> expected;  // nothing: error 6
};

TEST(ConversionTest, ToIntegerRoundsTiesToEvenAndChecksRange) {
    const ToIntegerCase cases[] = {
        {2.5, 2},        {3.5, 4},          {-2.5, -2},         {0.5, 0},
        {-0.5, 0},       {32767.49, 32767}, {32767.5, {}},      {-32768.5, -32768},
        {-32768.51, {}}, {1e30, {}},
    };
    for (const auto& c : cases) {
        NumericFaults faults;
        const Integer result = toInteger(faults, c.x);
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
    EXPECT_EQ(bitCast<std::uint32_t>(toReal(faults, 3.1416)), 0x40490FF9u);  // 3.1415998935699462890625
    EXPECT_EQ(toReal(faults, 0.03), 0.02999999932944774627685546875f);
    EXPECT_EQ(bitCast<std::uint32_t>(toReal(faults, 1e-40)), 71362u);  // subnormal, no fault
    // Halfway between the largest Real and 2^128 is where rounding overflows.
    const Extended halfway = Extended::fromParts(false, 0xFFFFFF8000000000u, 64);
    const Extended justBelow = Extended::fromParts(false, 0xFFFFFF7FFFFFFFFFu, 64);
    EXPECT_EQ(toReal(faults, justBelow), 3.4028234663852886e38f);
    EXPECT_FALSE(faults.pending());
    toReal(faults, halfway);
    EXPECT_EQ(faults.take(), ErrorNumber::Overflow);
    toReal(faults, 1e39);
    EXPECT_EQ(faults.take(), ErrorNumber::Overflow);
}

TEST(FunctionTest, FloorMovesDown) {
    EXPECT_EQ(floorReal(-152.7), Extended(-153));
    EXPECT_EQ(floorReal(152.7), Extended(152));
    EXPECT_EQ(floorReal(-0.5), Extended(-1));
    EXPECT_EQ(floorReal(7), Extended(7));
}

TEST(FunctionTest, PowerByRepeatedSquaring) {
    NumericFaults faults;
    EXPECT_EQ(powReal(faults, 2, 0), Extended(1));
    EXPECT_EQ(powReal(faults, 0, 0), Extended(1));
    EXPECT_EQ(powReal(faults, 0, 3), Extended(0));
    EXPECT_EQ(powReal(faults, 2, 10), Extended(1024));
    EXPECT_EQ(powReal(faults, 2, -1), Extended(0.5));
    EXPECT_EQ(powReal(faults, -2, 3), Extended(-8));
    // Beyond the squaring's range the sign comes from the power's parity.
    EXPECT_EQ(powReal(faults, -1, 65537), Extended(-1));
    EXPECT_EQ(powReal(faults, -1, 65538), Extended(1));
    // 1.8^7 is 1.8 x 1.8, times 1.8, squared, times 1.8, each rounded: this
    // ends in ...853, where the power of the double 1.8 rounded once would
    // end in ...854.
    const Extended stepwise = Extended::fromParts(false, 0xF4E354CE8E6DF853u, -58);
    EXPECT_TRUE(testing::sameBits(powReal(faults, 1.8, 7), stepwise));
    EXPECT_NEAR(powReal(faults, 2, 0.5).toDouble(), std::sqrt(2.0), 1e-15);
    EXPECT_FALSE(faults.pending());
    powReal(faults, -2, 0.5);
    EXPECT_EQ(faults.take(), ErrorNumber::InvalidArgument);
}

TEST(FunctionTest, RoughnessOfEachLevel) {
    const Integer expected[] = {5556, 3086, 1715, 953, 529, 294, 163};
    NumericFaults faults;
    for (Integer L = 1; L <= 7; ++L) {
        EXPECT_EQ(toInteger(faults, divide(faults, 10000, powReal(faults, 1.8, L))), expected[L - 1]);
    }
    EXPECT_FALSE(faults.pending());
}

TEST(FunctionTest, IntegerDivisionIsAFraction) {
    NumericFaults faults;
    EXPECT_EQ(divide(faults, 1, 2), Extended(0.5));
    EXPECT_EQ(toInteger(faults, divide(faults, 1, 2)), 0);
}

TEST(FunctionTest, TrigonometryEdges) {
    NumericFaults faults;
    EXPECT_TRUE(sinReal(faults, -0.0).negative());
    // pi/4 as held: 0.7853981633974483096282022398515465511081856675446033477783203125
    const Extended quarterPi = Extended::fromParts(false, 0xC90FDAA22168C235u, -64);
    EXPECT_EQ(atanReal(1), quarterPi);
    EXPECT_EQ(atanReal(-1), -quarterPi);
    // A zero comes back as it is, signed: the view takes it for the angle
    // of every point at height 0.
    EXPECT_TRUE(testing::sameBits(atanReal(-0.0), Extended(-0.0)));
    EXPECT_TRUE(testing::sameBits(atanReal(0.0), Extended(0.0)));
    EXPECT_FALSE(faults.pending());
    sinReal(faults, 9223372036854775808.0);
    EXPECT_EQ(faults.take(), ErrorNumber::InvalidArgument);
    sinCosReal(faults, -9223372036854775808.0);
    EXPECT_EQ(faults.take(), ErrorNumber::InvalidArgument);
}

#if LDBL_MANT_DIG >= 64
// The library's long double functions are the reference where that type
// holds every Extended value.
long double asLongDouble(Extended x) {
    const auto parts = x.parts();
    const long double magnitude = std::ldexp(static_cast<long double>(parts.significand), parts.exponent);
    return parts.negative ? -magnitude : magnitude;
}

// Extended's units in the last place of `expected` between the two.
long double ulpsApart(Extended actual, long double expected) {
    if (expected == 0) return actual.isZero() ? 0 : 1e30L;
    const long double ulp = std::ldexp(1.0L, std::ilogb(expected) - 63);
    return std::fabs(asLongDouble(actual) - expected) / ulp;
}

// The arguments of a sweep, each made in Extended so that the function and
// its reference see the same value.
Extended sweep(int i, double step) { return Extended(i) * Extended(step); }

TEST(FunctionTest, SineAndCosineAreWithinAnUlp) {
    NumericFaults faults;
    // Within pi/4 no reduction is needed.
    for (int i = -726; i <= 726; ++i) {
        const Extended x = sweep(i, 0.0009765625 * 1.1);
        const long double v = asLongDouble(x);
        EXPECT_LE(ulpsApart(sinReal(faults, x), std::sin(v)), 1) << double(v);
        EXPECT_LE(ulpsApart(sinCosReal(faults, x).cosine, std::cos(v)), 1) << double(v);
    }
    // Beyond it the argument is reduced by the held pi/4, whose error grows
    // with the number of quarter turns taken off: tiny for the angles drawn.
    for (int i = -1321; i <= 1321; ++i) {
        const Extended x = sweep(i, 0.001953125 * 3.1);
        const long double v = asLongDouble(x);
        EXPECT_NEAR(double(asLongDouble(sinReal(faults, x)) - std::sin(v)), 0.0, 0x1p-60) << double(v);
        EXPECT_NEAR(double(asLongDouble(sinCosReal(faults, x).cosine) - std::cos(v)), 0.0, 0x1p-60) << double(v);
    }
    for (double x : {1e6, -123456.789}) {  // the remainder's path
        EXPECT_NEAR(sinReal(faults, x).toDouble(), double(std::sin(asLongDouble(x))), 1e-9) << x;
    }
    EXPECT_FALSE(faults.pending());
}

TEST(FunctionTest, SineAndCosineTogetherAreTheSameBits) {
    NumericFaults faults;
    for (int i = -511; i <= 511; ++i) {
        const Extended x = sweep(i, 0.0137);
        const SineAndCosine both = sinCosReal(faults, x);
        EXPECT_EQ(both.sine.significandBits(), sinReal(faults, x).significandBits()) << i;
        EXPECT_EQ(both.sine.signAndExponent(), sinReal(faults, x).signAndExponent()) << i;
        EXPECT_EQ(both.cosine.significandBits(), elementary::cosine(x).significandBits()) << i;
        EXPECT_EQ(both.cosine.signAndExponent(), elementary::cosine(x).signAndExponent()) << i;
    }
    EXPECT_TRUE(sinCosReal(faults, -0.0).sine.negative());
    EXPECT_EQ(sinCosReal(faults, 0).cosine, Extended(1));
    EXPECT_FALSE(faults.pending());
    sinCosReal(faults, 0x1p63);
    EXPECT_EQ(faults.take(), ErrorNumber::InvalidArgument);
}

TEST(FunctionTest, ArctangentIsWithinTwoUlps) {
    for (double x : {1e-30, 0x1p-7, 0.0078125 * 1.5, 0.1, 0.3, 0.5, 0.99, 1.01, 2.0, 7.5, 100.0, 1e10, 1e300}) {
        for (Extended v : {Extended(x), -Extended(x)}) {
            EXPECT_LE(ulpsApart(atanReal(v), std::atan(asLongDouble(v))), 2) << x;
        }
    }
    for (int i = 0; i <= 1653; ++i) {
        const Extended x = sweep(i, 0.000977 * 1.3);
        EXPECT_LE(ulpsApart(atanReal(x), std::atan(asLongDouble(x))), 2) << i;
    }
}

TEST(FunctionTest, PowerOfAFractionalExponentIsWithinAFewUlps) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "emscripten's powl is pow, in double precision: no reference to compare with";
#endif
    NumericFaults faults;
    for (double base : {0.001, 0.5, 1.8, 2.0, 10.0, 12345.678}) {
        for (double exponent : {-3.5, -0.25, 0.5, 1.5, 7.25, 100.1}) {
            const long double expected = std::pow(asLongDouble(base), asLongDouble(exponent));
            // y = exponent x log2(base) is rounded before 2^y: its last bit
            // weighs about |y| ulps of the result.
            const double y = std::fabs(exponent * std::log2(base));
            EXPECT_LE(ulpsApart(powReal(faults, base, exponent), expected), 8 + y) << base << '^' << exponent;
        }
    }
    EXPECT_FALSE(faults.pending());
}
#endif

TEST(FaultTest, EachFaultHasItsNumberAndOnlyTheFirstCounts) {
    NumericFaults faults;
    divide(faults, 1, 0);
    EXPECT_EQ(faults.take(), ErrorNumber::DivisionByZero);
    divide(faults, 0, 0);
    EXPECT_EQ(faults.take(), ErrorNumber::DivisionByZero);
    sqrtReal(faults, -1);
    EXPECT_EQ(faults.take(), ErrorNumber::InvalidArgument);
    EXPECT_TRUE(sqrtReal(faults, -0.0).negative());
    EXPECT_FALSE(faults.pending());

    sqrtReal(faults, -1);
    divide(faults, 1, 0);
    toReal(faults, 1e39);
    EXPECT_EQ(failureOf([&] { faults.check(); }), ErrorNumber::InvalidArgument);
}

TEST(ComparisonTest, NegativeZeroEqualsZero) {
    EXPECT_EQ(Extended(-0.0), Extended(0));
    EXPECT_FALSE(Extended(-0.0) < Extended(0));
}

}  // namespace
}  // namespace landscape
