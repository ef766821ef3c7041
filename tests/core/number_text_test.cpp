#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numbers/errors.h"

namespace landscape {
namespace {

Extended ld(long double v) { return Extended::fromNative(v); }

struct FormatCase {
    long double number;
    const char* text;
};

TEST(FormatNumberTest, PlainAndExponentForms) {
    const FormatCase cases[] = {
        {1, " 1 "},
        {7, " 7 "},
        {32767, " 32767 "},
        {-5, "-5 "},
        {0, " 0 "},
        {-0.0L, " 0 "},
        {1.5L, " 1.5 "},
        {0.5L, " .5 "},
        {0.1L, " .1 "},
        {-0.25L, "-.25 "},
        {0.0625L, " 6.25E-002 "},
        {1e20L, " 1E+020 "},
        {1e16L, " 1E+016 "},
        {9999999999999999.0L, " 9999999999999999 "},
        {123456789012345678.0L, " 1.234567890123457E+017 "},
        {1.0L / 3, " .3333333333333333 "},
        {2.0L / 3, " .6666666666666667 "},
        {0.09L, " 9E-002 "},
        {1e-300L, " 1E-300 "},
        {1000, " 1000 "},
        {-1234.5L, "-1234.5 "},
        {100.25L, " 100.25 "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(ld(c.number)), c.text) << double(c.number);
}

TEST(FormatNumberTest, SixteenDigitsRoundTiesToEven) {
    // 2^53 + 1 and its neighbours carry 16 digits plus one after rounding.
    EXPECT_EQ(formatNumber(ld(12345678901234565.0L)), " 1.234567890123456E+016 ");
    EXPECT_EQ(formatNumber(ld(12345678901234575.0L)), " 1.234567890123458E+016 ");
}

TEST(FormatNumberTest, InfinityAndNanFailWithOverflow) {
    for (long double v : {std::numeric_limits<long double>::infinity(),
                          std::numeric_limits<long double>::quiet_NaN()}) {
        try {
            formatNumber(ld(v));
            ADD_FAILURE();
        } catch (const FailedCheck& failed) {
            EXPECT_EQ(failed.number, ErrorNumber::Overflow);
        }
    }
}

struct ParseCase {
    const char* text;
    long double value;
};

TEST(ParseNumberTest, FormsAndLimits) {
    const ParseCase cases[] = {
        {"7", 7},
        {"7 levels", 7},
        {"  7", 0},  // blanks are not skipped here
        {"3.5", 3.5L},
        {"", 0},
        {"abc", 0},
        {"&H7", 7},
        {"&h1f", 31},
        {"&HFFFF", -1},
        {"&H10000", 0},
        {"&O17", 15},
        {"&q17", 15},
        {"&17", 15},
        {"&18", 1},
        {"&B101", 5},
        {"&B2", 0},
        {"&", 0},
        {"&H", 0},
        {"1E1", 10},
        {"1e+2", 100},
        {"25D-1", 2.5L},
        {"1E", 0},
        {"5E", 0},
        {"1E+", 0},
        {"-2", -2},
        {"+1", 1},
        {"1,5", 1},
        {"32768", 32768},
        {".5", 0.5L},
        {"5.", 5},
        {".", 0},
        {"-", 0},
        {"1.5.3", 1.5L},
        {"123456789012345678", 123456789012345678.0L},
        {"1234567890123456789", 0},  // 19 digits
        {"0000000000000000001", 0},  // leading zeros count
        {"1E307", 0},
        {"1E-307", 0},
        {"1E324", 0},
        {"1E325", 0},
        {"1E0000000000005", 1e5L},
        {"12345", 12345},
    };
    for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), ld(c.value)) << '"' << c.text << '"';
}

TEST(ParseNumberTest, MinusZeroIsNegativeZero) {
    EXPECT_TRUE(std::signbit(parseNumber("-0").native()));
    EXPECT_TRUE(std::signbit(parseNumber("-0.000E5").native()));
    EXPECT_FALSE(std::signbit(parseNumber("0").native()));
}

TEST(ParseNumberTest, PowersOfTenAtTheLimits) {
    EXPECT_EQ(parseNumber("3.7").native(), 37.0L / 10.0L);
    for (const char* text : {"1E306", "0.1E307", "1000E303", ".01E308"}) {
        EXPECT_NEAR(static_cast<double>(parseNumber(text).native() / 1e306L), 1.0, 1e-15) << text;
    }
    EXPECT_NEAR(static_cast<double>(parseNumber("1E-306").native() * 1e306L), 1.0, 1e-15);
    // The limit is on the power of ten, not on the value.
    EXPECT_NEAR(static_cast<double>(parseNumber("10E306").native() / 1e307L), 1.0, 1e-15);
}

}  // namespace
}  // namespace landscape
