// The software Extended against the x87 unit, bit for bit, where this
// target has both: a table of hard cases, every pair of them, and a few
// hundred thousand random operands; then the functions written in Extended
// operations, computed with each backend.
#include "numbers/hardware_extended.h"
#include "numbers/software_extended.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "numbers/bit_cast.h"
#include "numbers/elementary.h"
#include "numbers/format_number.h"
#include "numbers/wide_arithmetic.h"

namespace landscape {
namespace {

TEST(WideArithmeticTest, PortableFormsAgreeWithTheQuickOnes) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t a = random(), b = random();
        if (i % 4 == 1) a >>= random() % 64;
        if (i % 4 == 2) b |= 1ull << 63;
        const wide::Product quick = wide::multiply(a, b), portable = wide::multiplyPortable(a, b);
        ASSERT_EQ(quick.high, portable.high) << a << " * " << b;
        ASSERT_EQ(quick.low, portable.low) << a << " * " << b;
        if (b == 0) continue;
        const std::uint64_t high = quick.high % b;  // a numerator whose quotient fits 64 bits
        const wide::Division fast = wide::divide(high, quick.low, b);
        const wide::Division slow = wide::dividePortable(high, quick.low, b);
        ASSERT_EQ(fast.quotient, slow.quotient) << high << ':' << quick.low << " / " << b;
        ASSERT_EQ(fast.remainder, slow.remainder) << high << ':' << quick.low << " / " << b;
        const wide::Product back = wide::multiplyPortable(slow.quotient, b);
        const std::uint64_t low = back.low + slow.remainder;
        ASSERT_EQ(low, quick.low);
        ASSERT_EQ(back.high + (low < back.low ? 1 : 0), high);
        ASSERT_LT(slow.remainder, b);
    }
}

#if LANDSCAPE_HARDWARE_EXTENDED

using Soft = SoftwareExtended;
using Hard = HardwareExtended;

Hard hardOf(Soft s) { return Hard::fromBits(s.negative(), s.biasedExponent(), s.significandBits()); }

std::string bitsOf(std::uint16_t signExponent, std::uint64_t significand) {
    char text[40];
    std::snprintf(text, sizeof text, "%04X:%016llX", signExponent, static_cast<unsigned long long>(significand));
    return text;
}
std::string bitsOf(Soft s) { return bitsOf(s.signAndExponent(), s.significandBits()); }
std::string bitsOf(Hard h) { return bitsOf(h.signAndExponent(), h.significandBits()); }

// The same bits; any two NaNs pass (their payloads reach nothing: every
// NaN the program could make ends in a fault).
::testing::AssertionResult same(Soft s, Hard h) {
    if (s.isNaN() && h.isNaN()) return ::testing::AssertionSuccess();
    if (s.signAndExponent() == h.signAndExponent() && s.significandBits() == h.significandBits()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "software " << bitsOf(s) << ", unit " << bitsOf(h);
}

Soft soft(std::uint16_t signExponent, std::uint64_t significand) {
    return Soft::fromBits((signExponent & 0x8000u) != 0, signExponent & 0x7FFFu, significand);
}

// Values where rounding, the ends of the range and the special values meet.
std::vector<Soft> hardCases() {
    std::vector<Soft> cases;
    const std::uint64_t top = 1ull << 63;
    const std::uint64_t significands[] = {top, top | 1, ~0ull, ~0ull - 1, top | (1ull << 62), 0xC000000000000001u,
                                          top | 0x80000000u, 0xAAAAAAAAAAAAAAAAu | top};
    const std::uint16_t exponents[] = {1, 2, 63, 16382, 16383, 16384, 16383 + 31, 16383 + 63, 16383 + 64, 0x7FFE};
    for (std::uint16_t e : exponents) {
        for (std::uint64_t m : significands) cases.push_back(soft(e, m));
    }
    for (std::uint64_t m : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3}, top - 1, top >> 1, top / 3}) cases.push_back(soft(0, m));
    const double doubles[] = {0.5, 1.5, 2.5, 3.5, -2.5, -0.5, 0.1, 1.8, 3.1416, 1e-40, 1e39, 2147483647.5,
                              -2147483648.5, 2147483648.0, -2147483649.0, 32767.5, -32768.5, 9223372036854775808.0,
                              3.4028235677973366e38, 3.4028235677973362e38, 0x1p-149, 0x1.8p-149, 0x1p-150,
                              0x1.000001p-126, 0x1p-1022, 0x1p-1074, 0x1.8p-1074, 1e308};
    for (double d : doubles) {
        cases.push_back(Soft(d));
        cases.push_back(-Soft(d));
    }
    // Halfway between two Reals, and either side of it.
    for (std::uint64_t m : {0xFFFFFF8000000000u, 0xFFFFFF7FFFFFFFFFu, 0xFFFFFF8000000001u, 0x8000008000000000u,
                            0x8000018000000000u, 0x8000000000000400u, 0x8000000000000C00u}) {
        for (int e : {64, -64, -150 - 63, -149 - 63, -127 - 63, -1075 - 63}) cases.push_back(Soft::fromParts(false, m, e));
    }
    cases.push_back(Soft(0));
    cases.push_back(-Soft(0));
    cases.push_back(Soft::infinity(false));
    cases.push_back(Soft::infinity(true));
    cases.push_back(Soft::defaultNaN());
    cases.push_back(soft(0x7FFF, 0xC000000000001234u));
    return cases;
}

// Random operands: mostly near 1 and near each other, some anywhere in the
// range, some subnormal, some with short significands (so that ties occur).
class Operands {
public:
    explicit Operands(unsigned seed) : random_(seed) {}
    Soft next() { return near(pickExponent()); }
    Soft near(int biased) {
        std::uint64_t m = random_() | (1ull << 63);
        if (random_() % 3 == 0) m &= ~0ull << (random_() % 64);  // trailing zeros
        if (biased <= 0) {
            biased = 0;
            m >>= 1 + random_() % 63;
        }
        if (biased >= 0x7FFF) biased = 0x7FFE;
        return Soft::fromBits(random_() & 1, static_cast<std::uint16_t>(biased), m);
    }
    Soft partner(Soft a) {
        const int offset = static_cast<int>(random_() % 141) - 70;
        return random_() % 8 == 0 ? next() : near(a.biasedExponent() + offset);
    }
    std::uint64_t bits() { return random_(); }

private:
    int pickExponent() {
        switch (random_() % 8) {
            case 0: return static_cast<int>(random_() % 0x7FFF);
            case 1: return static_cast<int>(random_() % 80);
            case 2: return 0x7FFE - static_cast<int>(random_() % 80);
            default: return 16383 + static_cast<int>(random_() % 141) - 70;
        }
    }
    std::mt19937_64 random_;
};

#define EXPECT_SAME(s, h, what) EXPECT_TRUE(same(s, h)) << what << " of " << bitsOf(a) << ", " << bitsOf(b)

void expectSameOperations(Soft a, Soft b) {
    const Hard ha = hardOf(a), hb = hardOf(b);
    EXPECT_SAME(a + b, ha + hb, "sum");
    EXPECT_SAME(a - b, ha - hb, "difference");
    EXPECT_SAME(a * b, ha * hb, "product");
    EXPECT_SAME(Soft::quotient(a, b), Hard::quotient(ha, hb), "quotient");
    EXPECT_EQ(a <=> b, ha <=> hb) << "order of " << bitsOf(a) << ", " << bitsOf(b);
    EXPECT_EQ(a == b, ha == hb) << "equality of " << bitsOf(a) << ", " << bitsOf(b);
    const int apart = a.biasedExponent() - b.biasedExponent();
    if (apart < 200 && apart > -200) {
        EXPECT_SAME(Soft::remainder(a, b), Hard::remainder(ha, hb), "remainder");
    }
}

void expectSameConversions(Soft a) {
    const Hard h = hardOf(a);
    const Soft b = a;
    EXPECT_SAME(-a, -h, "negation");
    EXPECT_SAME(a.squareRoot(), h.squareRoot(), "square root");
    EXPECT_SAME(a.floor(), h.floor(), "floor");
    EXPECT_SAME(a.magnitude(), h.magnitude(), "magnitude");
    EXPECT_EQ(a.roundToInt32(), h.roundToInt32()) << "whole number of " << bitsOf(a);
    const float fs = a.toFloat(), fh = h.toFloat();
    if (!(fs != fs && fh != fh)) {
        EXPECT_EQ(bitCast<std::uint32_t>(fs), bitCast<std::uint32_t>(fh)) << "Real of " << bitsOf(a);
    }
    const double ds = a.toDouble(), dh = h.toDouble();
    if (!(ds != ds && dh != dh)) {
        EXPECT_EQ(bitCast<std::uint64_t>(ds), bitCast<std::uint64_t>(dh)) << "double of " << bitsOf(a);
    }
    EXPECT_EQ(a.isFinite(), h.isFinite());
    if (a.isFinite()) {
        EXPECT_EQ(a.parts().significand, h.parts().significand) << bitsOf(a);
        EXPECT_EQ(a.parts().exponent, h.parts().exponent) << bitsOf(a);
    }
}

TEST(ExtendedBackendsTest, HardCasesAndEveryPairOfThem) {
    const std::vector<Soft> cases = hardCases();
    for (Soft a : cases) {
        expectSameConversions(a);
        for (Soft b : cases) expectSameOperations(a, b);
    }
}

TEST(ExtendedBackendsTest, RandomOperands) {
    Operands operands(1);
    for (int i = 0; i < 300000; ++i) {
        const Soft a = operands.next();
        expectSameOperations(a, operands.partner(a));
        expectSameConversions(a);
        if (HasFailure()) break;
    }
}

TEST(ExtendedBackendsTest, WholeNumbersAndRealsNearTheirLimits) {
    Operands operands(2);
    for (int i = 0; i < 100000; ++i) {
        // Around the 32-bit and 16-bit limits and the halves between whole numbers.
        const Soft a = operands.near(16383 + static_cast<int>(operands.bits() % 34));
        const Soft half = Soft::fromParts(false, (operands.bits() % (1ull << 33)) * 2 + 1, -1);
        for (Soft x : {a, half, -half}) {
            const Hard h = hardOf(x);
            ASSERT_EQ(x.roundToInt32(), h.roundToInt32()) << bitsOf(x);
        }
        // Every float and double, subnormals and NaNs among them, enters exactly.
        const std::uint64_t bits = operands.bits();
        const float f = bitCast<float>(static_cast<std::uint32_t>(bits));
        const double d = bitCast<double>(bits);
        ASSERT_TRUE(same(Soft(f), Hard(f))) << bitCast<std::uint32_t>(f);
        ASSERT_TRUE(same(Soft(d), Hard(d))) << bits;
        ASSERT_TRUE(same(Soft::fromWhole(bits >> (bits % 64)), Hard::fromWhole(bits >> (bits % 64)))) << bits;
        ASSERT_TRUE(same(Soft(static_cast<int>(bits)), Hard(static_cast<int>(bits))));
        // Reals' rounding, near its overflow threshold and in its subnormals.
        for (int e : {127 - 63, -126 - 63, -140 - 63, -149 - 63, -151 - 63}) {
            const Soft r = Soft::fromParts(bits & 1, bits | (1ull << 63), e);
            ASSERT_EQ(bitCast<std::uint32_t>(r.toFloat()), bitCast<std::uint32_t>(hardOf(r).toFloat())) << bitsOf(r);
        }
    }
}

TEST(ExtendedBackendsTest, FunctionsGiveTheSameBits) {
    Operands operands(3);
    std::mt19937_64 random(4);
    std::uniform_real_distribution<double> angle(-8, 8), ratio(-3, 3);
    for (int i = 0; i < 30000; ++i) {
        const Soft a = Soft(angle(random)) + Soft::fromParts(false, random() >> 20, -100);
        const Soft b = Soft::quotient(Soft(ratio(random)), Soft(ratio(random)));
        const Soft c = operands.next().magnitude();
        const Soft y = Soft(ratio(random)) * Soft(1 + static_cast<int>(random() % 3000));
        const Hard ha = hardOf(a), hb = hardOf(b), hc = hardOf(c), hy = hardOf(y);
        EXPECT_SAME(elementary::sine(a), elementary::sine(ha), "sine");
        EXPECT_SAME(elementary::cosine(a), elementary::cosine(ha), "cosine");
        EXPECT_SAME(elementary::arctangent(b), elementary::arctangent(hb), "arctangent");
        EXPECT_SAME(elementary::arctangent(c), elementary::arctangent(hc), "arctangent");
        if (c.isFinite() && !c.isZero()) {
            EXPECT_SAME(elementary::log2(c), elementary::log2(hc), "log2");
        }
        EXPECT_SAME(elementary::exp2(y), elementary::exp2(hy), "2^x");
        if (HasFailure()) break;
    }
}

// The digits of a formatted number and the power of its first digit.
std::pair<std::string, int> decimalOf(std::string text) {
    int power = 0;
    if (const auto e = text.find_first_of("Ee"); e != std::string::npos) {
        power = std::stoi(text.substr(e + 1));
        text.resize(e);
    }
    std::string digits;
    int before = -1;
    for (char c : text) {
        if (c == '.') before = static_cast<int>(digits.size());
        else if (c >= '0' && c <= '9') digits += c;
    }
    if (before < 0) before = static_cast<int>(digits.size());
    const auto first = digits.find_first_not_of('0');
    power += before - 1 - static_cast<int>(first);
    digits = digits.substr(first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, power};
}

TEST(ExtendedBackendsTest, SixteenDigitsAsTheCLibraryRoundsThem) {
    Operands operands(5);
    for (int i = 0; i < 20000; ++i) {
        Soft x = i % 100 == 0 ? operands.next() : operands.near(16383 + static_cast<int>(operands.bits() % 400) - 200);
        if (i % 7 == 0) x = Soft::fromWhole(operands.bits() % 100000000000000000ull + 1);  // 17 digits: ties
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15Le", hardOf(x).native());
        Extended e = Extended::fromParts(x.negative(), x.parts().significand, x.parts().exponent);
        EXPECT_EQ(decimalOf(formatNumber(e)), decimalOf(expected)) << expected;
        if (HasFailure()) break;
    }
}

#endif

}  // namespace
}  // namespace landscape
