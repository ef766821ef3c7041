#include "numbers/format_number.h"
#include "numbers/parse_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "numbers/errors.h"
#include "tests/support/test_support.h"

namespace landscape {
namespace {

Extended whole(std::uint64_t v) { return Extended::fromWhole(v); }

struct FormatCase {
    Extended number;
    const char* text;
};

TEST(FormatNumberTest, PlainAndExponentForms) {
    const FormatCase cases[] = {
        {1, " 1 "},
        {7, " 7 "},
        {32767, " 32767 "},
        {-5, "-5 "},
        {0, " 0 "},
        {-0.0, " 0 "},
        {1.5, " 1.5 "},
        {0.5, " .5 "},
        {0.1, " .1 "},
        {-0.25, "-.25 "},
        {0.0625, " 6.25E-002 "},
        {1e20, " 1E+020 "},
        {1e16, " 1E+016 "},
        {whole(9999999999999999), " 9999999999999999 "},
        {whole(123456789012345678), " 1.234567890123457E+017 "},
        {Extended::quotient(1, 3), " .3333333333333333 "},
        {Extended::quotient(2, 3), " .6666666666666667 "},
        {0.09, " 9E-002 "},
        {1e-300, " 1E-300 "},
        {1000, " 1000 "},
        {-1234.5, "-1234.5 "},
        {100.25, " 100.25 "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.number), c.text) << c.number.toDouble();
}

TEST(FormatNumberTest, SixteenDigitsRoundTiesToEven) {
    // 2^53 + 1 and its neighbours carry 16 digits plus one after rounding.
    EXPECT_EQ(formatNumber(whole(12345678901234565)), " 1.234567890123456E+016 ");
    EXPECT_EQ(formatNumber(whole(12345678901234575)), " 1.234567890123458E+016 ");
}

TEST(FormatNumberTest, InfinityAndNanFailWithOverflow) {
    for (double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        try {
            formatNumber(Extended(v));
            ADD_FAILURE();
        } catch (const FailedCheck& failed) {
            EXPECT_EQ(failed.number, ErrorNumber::Overflow);
        }
    }
}

struct ParseCase {
    const char* text;
    Extended value;
};

TEST(ParseNumberTest, FormsAndLimits) {
    const ParseCase cases[] = {
        {"7", 7},
        {"7 levels", 7},
        {"  7", 0},  // blanks are not skipped here
        {"3.5", 3.5},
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
        {"25D-1", 2.5},
        {"1E", 0},
        {"5E", 0},
        {"1E+", 0},
        {"-2", -2},
        {"+1", 1},
        {"1,5", 1},
        {"32768", 32768},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"-", 0},
        {"1.5.3", 1.5},
        {"123456789012345678", whole(123456789012345678)},
        {"1234567890123456789", 0},  // 19 digits
        {"0000000000000000001", 0},  // leading zeros count
        {"1E307", 0},
        {"1E-307", 0},
        {"1E324", 0},
        {"1E325", 0},
        {"1E0000000000005", 1e5},
        {"12345", 12345},
    };
    for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseNumberTest, MinusZeroIsNegativeZero) {
    EXPECT_TRUE(parseNumber("-0").negative());
    EXPECT_TRUE(parseNumber("-0.000E5").negative());
    EXPECT_FALSE(parseNumber("0").negative());
}

TEST(ParseNumberTest, PowersOfTenAtTheLimits) {
    EXPECT_EQ(parseNumber("3.7"), Extended::quotient(37, 10));
    for (const char* text : {"1E306", "0.1E307", "1000E303", ".01E308"}) {
        EXPECT_NEAR(parseNumber(text).toDouble() / 1e306, 1.0, 1e-15) << text;
    }
    EXPECT_NEAR(parseNumber("1E-306").toDouble() * 1e306, 1.0, 1e-15);
    // The limit is on the power of ten, not on the value.
    EXPECT_NEAR(parseNumber("10E306").toDouble() / 1e307, 1.0, 1e-15);
}

// Ten to a power is formed from the exponent's leading bit down, each
// product rounded: 10^31 becomes 0xFC6F7C4045812297 x 2^39, one unit above
// the nearest (which the lowest-bit-up order gives), and this quotient ends
// in ...000 where the correctly rounded reading ends in ...001.
TEST(ParseNumberTest, PowerOfTenFromTheLeadingBitDown) {
    const Extended fromLeadingBit = Extended::fromParts(false, 0x80CF648000000000u, -127);
    EXPECT_TRUE(testing::sameBits(parseNumber("545532108639E-31"), fromLeadingBit));
}

}  // namespace
}  // namespace landscape
