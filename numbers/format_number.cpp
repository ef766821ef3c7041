/*
 * Prints a number by expanding it to its exact decimal digits, rounding those once to 16, and
 * laying them out plainly or with a power of ten. Infinite values, NaN and zero leave early,
 * because the expansion needs a finite value other than zero.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "numbers/errors.h"
#include "numbers/exact_decimal.h"
#include "numbers/format_number.h"

namespace landscape {
namespace {

constexpr int significantDigits = 16;

std::string plainForm(const DecimalValue& value) {
    const int n = static_cast<int>(value.digits.size());
    if (value.exponent >= 0) return value.digits + std::string(value.exponent, '0');
    const int fractionDigits = -value.exponent;
    // Digits 25 with exponent -1 give 2.5; with exponent -2 they give .25, without a zero before
    // the point.
    if (fractionDigits < n) {
        return value.digits.substr(0, n - fractionDigits) + "." +
               value.digits.substr(n - fractionDigits);
    }
    return "." + std::string(fractionDigits - n, '0') + value.digits;
}

std::string exponentForm(const DecimalValue& value) {
    const int n = static_cast<int>(value.digits.size());
    std::string text = value.digits.substr(0, 1);
    if (n > 1) text += "." + value.digits.substr(1);
    // The power belongs to the first digit: 125 x 10^-5 has 3 - 1 - 5 = -3 and prints as
    // 1.25E-003.
    const int power = n - 1 + value.exponent;
    char powerText[16];
    std::snprintf(powerText, sizeof powerText, "%c%03d", power < 0 ? '-' : '+', std::abs(power));
    return text + "E" + powerText;
}

}  // namespace

std::string formatNumber(Extended x) {
    if (!x.isFinite()) failCheck(ErrorNumber::Overflow);
    const Extended::Parts parts = x.parts();
    const std::string sign = parts.negative && !x.isZero() ? "-" : " ";
    if (x.isZero()) return sign + "0 ";
    const DecimalValue exact = exactDecimal(parts.significand, parts.exponent);
    // The form goes by the magnitude before the rounding: 0.1 up to 10^16.
    const int leadingPower = static_cast<int>(exact.digits.size()) - 1 + exact.exponent;
    // 9999999999999999.5 has leading power 15 and stays plain, although rounding makes it
    // 10000000000000000.
    const bool plain = leadingPower >= -1 && leadingPower <= 15;
    const DecimalValue decimal = roundToSignificantDigits(exact, significantDigits);
    return sign + (plain ? plainForm(decimal) : exponentForm(decimal)) + " ";
}

}  // namespace landscape
