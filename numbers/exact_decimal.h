#pragma once
// The exact decimal value of a binary fraction, and its rounding to a
// number of significant digits.

#include <cstdint>
#include <string>

namespace landscape {

// D x 10^E.
struct DecimalValue {
    std::string digits;  // D, no leading zeros
    int exponent = 0;    // E
};

// significand x 2^exponent exactly, for a significand other than 0.
DecimalValue exactDecimal(std::uint64_t significand, int exponent);

// Rounded to `count` significant digits, ties to even, with D's trailing
// zeros taken into E.
DecimalValue roundToSignificantDigits(const DecimalValue& exact, int count);

}  // namespace landscape
