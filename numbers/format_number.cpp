#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "numbers/errors.h"
#include "numbers/number_text.h"

namespace landscape {
namespace {

constexpr int significantDigits = 16;

// A magnitude as D x 10^E: exactly, or rounded to 16 significant digits
// with D's trailing zeros taken into E, which changes neither form's text.
struct DecimalValue {
    std::string digits;  // D, no leading or trailing zeros
    int exponent = 0;    // E
};

// A whole number of any size, as 32-bit limbs, least significant first.
class WholeNumber {
public:
    explicit WholeNumber(std::uint64_t v) : limbs_{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)} {}

    void multiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void shiftLeft(int bits) {
        for (; bits >= 31; bits -= 31) multiplyBy(1u << 31);
        if (bits > 0) multiplyBy(1u << bits);
    }
    // The decimal digits, without leading zeros.
    std::string digits() const {
        constexpr std::uint32_t chunk = 1000000000;  // nine digits at a time
        std::vector<std::uint32_t> rest = limbs_;
        std::string reversed;
        while (!rest.empty()) {
            std::uint64_t remainder = 0;
            for (auto limb = rest.rbegin(); limb != rest.rend(); ++limb) {
                const std::uint64_t current = (remainder << 32) | *limb;
                *limb = static_cast<std::uint32_t>(current / chunk);
                remainder = current % chunk;
            }
            while (!rest.empty() && rest.back() == 0) rest.pop_back();
            for (int i = 0; i < 9 && (remainder != 0 || !rest.empty()); ++i) {
                reversed += static_cast<char>('0' + remainder % 10);
                remainder /= 10;
            }
        }
        return {reversed.rbegin(), reversed.rend()};
    }

private:
    std::vector<std::uint32_t> limbs_;
};

// The exact decimal digits S and power X of significand x 2^exponent:
// for a negative exponent, significand x 5^-exponent x 10^exponent.
DecimalValue exactDecimal(std::uint64_t significand, int exponent) {
    WholeNumber n(significand);
    if (exponent >= 0) {
        n.shiftLeft(exponent);
        return {n.digits(), 0};
    }
    int fives = -exponent;
    for (; fives >= 13; fives -= 13) n.multiplyBy(1220703125);  // 5^13
    std::uint32_t rest = 1;
    for (; fives > 0; --fives) rest *= 5;
    n.multiplyBy(rest);
    return {n.digits(), exponent};
}

// Rounds to 16 significant digits, ties to even.
DecimalValue roundToDecimal(const DecimalValue& exact) {
    DecimalValue value = exact;
    const int n = static_cast<int>(value.digits.size());
    if (n > significantDigits) {
        const std::string dropped = value.digits.substr(significantDigits);
        value.digits.resize(significantDigits);
        value.exponent += n - significantDigits;
        const auto firstNonZero = dropped.find_first_not_of('0', 1);
        const bool overHalf = dropped[0] > '5' || (dropped[0] == '5' && firstNonZero != std::string::npos);
        const bool half = dropped[0] == '5' && firstNonZero == std::string::npos;
        const bool odd = (value.digits.back() - '0') % 2 == 1;
        if (overHalf || (half && odd)) {
            int i = significantDigits - 1;
            while (i >= 0 && value.digits[i] == '9') value.digits[i--] = '0';
            if (i >= 0) {
                ++value.digits[i];
            } else {
                value.digits.insert(value.digits.begin(), '1');  // 999... became 1000...
            }
        }
    }
    while (value.digits.size() > 1 && value.digits.back() == '0') {
        value.digits.pop_back();
        ++value.exponent;
    }
    return value;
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
    if (!x.isFinite()) failCheck(ErrorNumber::Overflow);
    const Extended::Parts parts = x.parts();
    const std::string sign = parts.negative && !x.isZero() ? "-" : " ";
    if (x.isZero()) return sign + "0 ";
    const DecimalValue exact = exactDecimal(parts.significand, parts.exponent);
    // The form goes by the magnitude before the rounding: 0.1 up to 10^16.
    const int leadingPower = static_cast<int>(exact.digits.size()) - 1 + exact.exponent;
    const bool plain = leadingPower >= -1 && leadingPower <= 15;
    const DecimalValue decimal = roundToDecimal(exact);
    return sign + (plain ? plainForm(decimal) : exponentForm(decimal)) + " ";
}

}  // namespace landscape
