/*
 * Expands significand x 2^exponent into its complete decimal digits, then cuts such a digit string
 * down to a requested length. The expansion multiplies a vector of limbs that grows as needed; the
 * rounding works on the text alone. Because no digit is lost before the rounding, a tie can be
 * told from a value just above it.
 */
#include "numbers/exact_decimal.h"

#include <vector>

namespace landscape {
namespace {

// A whole number of any size, as 32-bit limbs, least significant first.
class WholeNumber {
public:
    explicit WholeNumber(std::uint64_t v) : limbs_{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)} {}

    void multiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 stays under 2^64.
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void shiftLeft(int bits) {
        // 2^31 is the largest power of two a 32-bit factor holds, so longer shifts go in steps of
        // 31 bits.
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
            // Long division from the top limb down. The remainder stays below 10^9, so each
            // partial quotient fits 32 bits.
            for (auto limb = rest.rbegin(); limb != rest.rend(); ++limb) {
                const std::uint64_t current = (remainder << 32) | *limb;
                *limb = static_cast<std::uint32_t>(current / chunk);
                remainder = current % chunk;
            }
            while (!rest.empty() && rest.back() == 0) rest.pop_back();
            // Inner chunks must give all nine digits, zeros included; the last one stops at its
            // leading digit. 1000000005 gives 5 and eight zeros, then 1. Zero gives an empty
            // string.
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

}  // namespace

// For a negative exponent: significand x 5^-exponent x 10^exponent.
DecimalValue exactDecimal(std::uint64_t significand, int exponent) {
    WholeNumber n(significand);
    if (exponent >= 0) {
        n.shiftLeft(exponent);
        return {n.digits(), 0};
    }
    // 2^-k equals 5^k x 10^-k, so 3 x 2^-2 becomes 3 x 25 = 75 with exponent -2, which is 0.75.
    int fives = -exponent;
    for (; fives >= 13; fives -= 13) n.multiplyBy(1220703125);  // 5^13
    std::uint32_t rest = 1;
    for (; fives > 0; --fives) rest *= 5;
    n.multiplyBy(rest);
    return {n.digits(), exponent};
}

DecimalValue roundToSignificantDigits(const DecimalValue& exact, int count) {
    DecimalValue value = exact;
    const int n = static_cast<int>(value.digits.size());
    if (n > count) {
        // count must be at least 1, since the last kept digit decides a tie.
        const std::string dropped = value.digits.substr(count);
        value.digits.resize(count);
        value.exponent += n - count;
        const auto firstNonZero = dropped.find_first_not_of('0', 1);
        const bool overHalf = dropped[0] > '5' || (dropped[0] == '5' && firstNonZero != std::string::npos);
        const bool half = dropped[0] == '5' && firstNonZero == std::string::npos;
        const bool odd = (value.digits.back() - '0') % 2 == 1;
        // To two digits, 125 stays at 12 and 135 goes up to 14, while 1251 passes the half and
        // gives 13.
        if (overHalf || (half && odd)) {
            int i = count - 1;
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

}  // namespace landscape
