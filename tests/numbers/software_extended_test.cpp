// The software Extended's roundings and special values, as bits, on every
// target (where there is no x87 unit to compare it with).
#include "numbers/software_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "numbers/bit_cast.h"

namespace landscape {
namespace {

using Soft = SoftwareExtended;

constexpr std::uint64_t top = 1ull << 63;

Soft bits(std::uint16_t signExponent, std::uint64_t significand) {
    return Soft::fromBits((signExponent & 0x8000u) != 0, signExponent & 0x7FFFu, significand);
}

::testing::AssertionResult hasBits(Soft x, std::uint16_t signExponent, std::uint64_t significand) {
    if (x.signAndExponent() == signExponent && x.significandBits() == significand) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << x.signAndExponent() << ':' << x.significandBits()
                                         << " instead of " << signExponent << ':' << significand;
}

std::string bitsOfText(Soft x) {
    char text[40];
    std::snprintf(text, sizeof text, "%04X:%016llX", x.signAndExponent(),
                  static_cast<unsigned long long>(x.significandBits()));
    return text;
}

struct Case {
    const char* what;
    Soft result;
    std::uint16_t signExponent;
    std::uint64_t significand;
};

TEST(SoftwareExtendedTest, RoundingTiesAndTheEndsOfTheRange) {
    const Soft one = 1, halfStep = Soft::fromParts(false, 1, -64);  // half an ulp of 1
    const Soft largest = bits(0x7FFE, ~0ull), smallest = bits(0, 1);
    const Case cases[] = {
        {"1 + half an ulp: tie to even, down", one + halfStep, 0x3FFF, top},
        {"1 + 3 half ulps: tie to even, up", one + Soft::fromParts(false, 3, -64), 0x3FFF, top | 2},
        {"just over the tie rounds up", one + Soft::fromParts(false, 0x8000000000000001u, -127), 0x3FFF, top | 1},
        {"(2^32 + 1)^2 needs 65 bits: tie", Soft::fromWhole((1ull << 32) + 1) * Soft::fromWhole((1ull << 32) + 1),
         0x3FFF + 64, top | (1ull << 32)},
        {"1 / 3", Soft::quotient(1, 3), 0x3FFD, 0xAAAAAAAAAAAAAAABu},
        {"2 / 3", Soft::quotient(2, 3), 0x3FFE, 0xAAAAAAAAAAAAAAABu},
        {"the square root of 2", Soft(2).squareRoot(), 0x3FFF, 0xB504F333F9DE6484u},
        {"largest + largest overflows", largest + largest, 0x7FFF, top},
        {"largest x 2 overflows, negative", largest * Soft(-2), 0xFFFF, top},
        {"largest + a half ulp: tie to even goes up, past the range", largest + bits(0x7FFE - 64, top), 0x7FFF, top},
        {"half the smallest subnormal: tie to even, zero", smallest * Soft(0.5), 0, 0},
        {"1.5 smallest subnormals: tie to even, 2", Soft::quotient(bits(0, 3), 2), 0, 2},
        {"the smallest normal halved is subnormal", bits(1, top) * Soft(0.5), 0, top >> 1},
        {"a subnormal doubled back into the normal range", bits(0, top >> 1) + bits(0, top >> 1), 1, top},
        {"subnormal rounding up into the normal range", bits(0, ~0ull >> 1) + bits(0, 1), 1, top},
        {"-0 + -0 is -0", Soft(-0.0) + Soft(-0.0), 0x8000, 0},
        {"x - x is +0", Soft(-3) - Soft(-3), 0, 0},
        {"the square root of -0 is -0", Soft(-0.0).squareRoot(), 0x8000, 0},
        {"floor(-0.5) is -1", Soft(-0.5).floor(), 0xBFFF, top},
        {"floor(-0) is -0", Soft(-0.0).floor(), 0x8000, 0},
        {"floor(0.75) is +0", Soft(0.75).floor(), 0, 0},
        {"floor(-(2^64 - 1) / 2) carries", bits(0xC03D, ~0ull).floor(), 0xC03E, top},
        {"fmod(-7, 2) keeps the sign", Soft::remainder(-7, 2), 0xBFFF, top},
        {"fmod(-4, 2) is -0", Soft::remainder(-4, 2), 0x8000, 0},
        {"a subnormal double enters exactly", Soft(0x1p-1074), 0x3FFF - 1074, top},
        {"a subnormal Real enters exactly", Soft(bitCast<float>(1u)), 0x3FFF - 149, top},
    };
    for (const Case& c : cases) EXPECT_TRUE(hasBits(c.result, c.signExponent, c.significand)) << c.what;
}

// The value is kept unpacked; its bits are made again on asking. Every kind
// of encoding the format has comes back as it went in, and orders as its
// value does.
TEST(SoftwareExtendedTest, EveryKindOfEncodingComesBackAsItWentIn) {
    struct Encoding {
        const char* what;
        std::uint16_t signExponent;
        std::uint64_t significand;
    };
    const Encoding encodings[] = {
        {"+0", 0, 0},
        {"-0", 0x8000, 0},
        {"the smallest subnormal", 0, 1},
        {"the largest subnormal", 0, ~0ull >> 1},
        {"a negative subnormal", 0x8000, 0x0000123456789ABCu},
        {"the smallest normal", 1, top},
        {"one", 0x3FFF, top},
        {"the largest finite, negative", 0xFFFE, ~0ull},
        {"+infinity", 0x7FFF, top},
        {"-infinity", 0xFFFF, top},
        {"the default NaN", 0xFFFF, 0xC000000000000000u},
        {"a quiet NaN with a payload", 0x7FFF, 0xC000000000001234u},
        {"a signalling NaN", 0x7FFF, top | 1},
    };
    for (const Encoding& e : encodings) {
        EXPECT_TRUE(hasBits(bits(e.signExponent, e.significand), e.signExponent, e.significand)) << e.what;
    }
    const Soft ordered[] = {Soft::infinity(true),
                            bits(0xFFFE, ~0ull),
                            -1,
                            bits(0x8000, 1),
                            0,
                            bits(0, 1),
                            bits(0, ~0ull >> 1),
                            bits(1, top),
                            1,
                            bits(0x7FFE, ~0ull),
                            Soft::infinity(false)};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_TRUE(ordered[i] < ordered[i + 1]) << bitsOfText(ordered[i]) << " < " << bitsOfText(ordered[i + 1]);
        EXPECT_FALSE(ordered[i + 1] <= ordered[i]);
    }
    EXPECT_TRUE(Soft(0) == Soft(-0.0) && !(Soft(0) < Soft(-0.0)) && !(Soft(-0.0) < Soft(0)));
}

TEST(SoftwareExtendedTest, InvalidOperationsGiveTheNaNAndDivisionByZeroAnInfinity) {
    const Soft infinity = Soft::infinity(false), zero = 0;
    for (Soft nan : {infinity - infinity, -infinity + infinity, zero * infinity, Soft::quotient(zero, zero),
                     Soft::quotient(infinity, -infinity), Soft(-1).squareRoot(), Soft::remainder(infinity, 2),
                     Soft::remainder(3, zero)}) {
        EXPECT_TRUE(hasBits(nan, 0xFFFF, 0xC000000000000000u));
    }
    EXPECT_TRUE(hasBits(Soft::quotient(1, zero), 0x7FFF, top));
    EXPECT_TRUE(hasBits(Soft::quotient(-1, zero), 0xFFFF, top));
    EXPECT_TRUE(hasBits(Soft::quotient(1, -0.0), 0xFFFF, top));
    // A NaN goes through every operation and never compares.
    const Soft nan = Soft::defaultNaN();
    for (Soft x : {nan + 1, nan * 2, Soft::quotient(1, nan), nan.squareRoot(), nan.floor()}) EXPECT_TRUE(x.isNaN());
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan < Soft(0) || nan > Soft(0) || nan <= Soft(0));
    EXPECT_EQ(nan.roundToInt32(), INT32_MIN);
    EXPECT_TRUE(std::isnan(nan.toFloat()));
}

TEST(SoftwareExtendedTest, RealsAndWholeNumbersRoundTiesToEven) {
    // Halfway between the largest Real and 2^128 overflows; just below does not.
    EXPECT_TRUE(std::isinf(Soft::fromParts(false, 0xFFFFFF8000000000u, 64).toFloat()));
    EXPECT_EQ(Soft::fromParts(false, 0xFFFFFF7FFFFFFFFFu, 64).toFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(bitCast<std::uint32_t>(Soft::fromParts(false, 3, -150).toFloat()), 2u);  // 1.5 steps: 2
    EXPECT_EQ(bitCast<std::uint32_t>(Soft::fromParts(false, 1, -150).toFloat()), 0u);  // a half step: 0
    EXPECT_EQ(bitCast<std::uint32_t>(Soft::fromParts(false, 5, -151).toFloat()), 1u);  // 1.25 steps: 1
    EXPECT_EQ(bitCast<std::uint32_t>(Soft(-0.0).toFloat()), 0x80000000u);
    EXPECT_EQ(Soft::fromWhole((1ull << 53) + 1).toDouble(), 0x1p53);      // tie to even, down
    EXPECT_EQ(Soft::fromWhole((1ull << 53) + 3).toDouble(), 0x1p53 + 4);  // tie to even, up
    const std::pair<double, std::int32_t> whole[] = {{2.5, 2},
                                                     {3.5, 4},
                                                     {-2.5, -2},
                                                     {-0.5, 0},
                                                     {0.5, 0},
                                                     {2147483647.49, 2147483647},
                                                     {2147483647.5, INT32_MIN},
                                                     {-2147483648.5, -2147483647 - 1},
                                                     {-2147483649.0, INT32_MIN},
                                                     {1e300, INT32_MIN}};
    for (auto [x, expected] : whole) EXPECT_EQ(Soft(x).roundToInt32(), expected) << x;
}

// Significands where the roundings to 64, 53 and 24 bits turn: ties, either
// side of them, carries into the next power of two, and a few others.
std::vector<std::uint64_t> roundingSignificands() {
    std::vector<std::uint64_t> significands{
        top, top | 1, top | 2, top | 3, ~0ull, ~0ull - 1, 0xC000000000000001u, 0xAAAAAAAAAAAAAAABu};
    for (int kept : {24, 53}) {
        const std::uint64_t half = 1ull << (63 - kept), odd = half << 1;
        for (std::uint64_t m : {top, top | odd, ~std::uint64_t{0} << (64 - kept)}) {
            for (std::uint64_t below : {half, half - 1, half + 1}) significands.push_back((m & ~(odd - 1)) | below);
        }
    }
    return significands;
}

// The rounding words below a 64-bit significand: zero, the least, under,
// at and over a half, all ones.
constexpr std::uint64_t roundingWords[] = {0, 1, top - 1, top, top | 1, ~0ull};

TEST(SoftwareExtendedTest, EveryExponentRoundsInTheNormalRangeAsInAnyRange) {
    for (int biased = -70; biased <= SoftwareExtended::maxBiasedExponent + 2; ++biased) {
        const int exponent = biased - SoftwareExtended::exponentBias - 63;
        for (const bool negative : {false, true}) {
            for (const std::uint64_t high : roundingSignificands()) {
                for (const std::uint64_t low : roundingWords) {
                    const Soft quick = Soft::pack(negative, exponent, high, low);
                    const Soft any = Soft::packAnywhere(negative, exponent, high, low);
                    ASSERT_TRUE(hasBits(quick, any.signAndExponent(), any.significandBits()))
                        << "exponent " << biased << ", " << std::hex << high << ':' << low;
                }
            }
        }
        EXPECT_TRUE(hasBits(Soft::pack(false, exponent, 0, 0), 0, 0));
    }
}

// Every value, scaled exactly in a long double (64 significant bits or more
// on every target built), then rounded once by the platform's own
// conversion: the nearest Real and double, subnormal, zero or infinite
// where they are.
TEST(SoftwareExtendedTest, EveryExponentRoundsToRealsAndDoublesAsThePlatformConverts) {
    if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "long double cannot hold the values exactly";
    for (int biased = 1; biased < SoftwareExtended::maxBiasedExponent; ++biased) {
        const int exponent = biased - SoftwareExtended::exponentBias - 63;
        for (const std::uint64_t m : roundingSignificands()) {
            for (const bool negative : {false, true}) {
                const Soft x = Soft::fromBits(negative, static_cast<std::uint16_t>(biased), m);
                const long double exact = std::ldexp(static_cast<long double>(m), exponent) * (negative ? -1 : 1);
                ASSERT_EQ(bitCast<std::uint32_t>(x.toFloat()), bitCast<std::uint32_t>(static_cast<float>(exact)))
                    << bitsOfText(x);
                ASSERT_EQ(bitCast<std::uint64_t>(x.toDouble()), bitCast<std::uint64_t>(static_cast<double>(exact)))
                    << bitsOfText(x);
            }
        }
    }
}

}  // namespace
}  // namespace landscape
