#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "numbers/errors.h"
#include "numbers/number_text.h"

namespace landscape {
namespace {

constexpr int significantDigits = 16;

// The magnitude rounded to 16 significant digits (ties to even, as the C
// library's conversion rounds in the default mode), as D x 10^E with D's
// trailing zeros taken into E, which changes neither form's text.
struct DecimalValue {
    std::string digits;  // D, no leading or trailing zeros
    int exponent = 0;    // E
};

DecimalValue roundToDecimal(long double magnitude) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", significantDigits - 1, magnitude);
    // buffer: d.ddddddddddddddde[+-]xx
    std::string text(buffer);
    const auto ePosition = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, ePosition - 2);
    int exponent = std::stoi(text.substr(ePosition + 1)) - (significantDigits - 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return {digits, exponent};
}

std::string plainForm(const DecimalValue& value) {
    const int n = static_cast<int>(value.digits.size());
    if (value.exponent >= 0) return value.digits + std::string(value.exponent, '0');
    const int fractionDigits = -value.exponent;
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
    const int power = n - 1 + value.exponent;
    char powerText[16];
    std::snprintf(powerText, sizeof powerText, "%c%03d", power < 0 ? '-' : '+', std::abs(power));
    return text + "E" + powerText;
}

}  // namespace

std::string formatNumber(Extended x) {
    const long double value = x.native();
    if (!std::isfinite(value)) failCheck(ErrorNumber::Overflow);
    const std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
    if (value == 0) return sign + "0 ";
    const long double magnitude = std::fabs(value);
    const DecimalValue decimal = roundToDecimal(magnitude);
    const bool plain = magnitude >= 0.1L && magnitude < 1e16L;
    return sign + (plain ? plainForm(decimal) : exponentForm(decimal)) + " ";
}

}  // namespace landscape
