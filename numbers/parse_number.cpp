#include "numbers/parse_number.h"

#include <cstdint>
#include <optional>

#include "numbers/numeric.h"

namespace landscape {
namespace {

constexpr int maxDecimalDigits = 18;
constexpr int maxExponentDigitsValue = 324;
constexpr int maxPowerOfTen = 306;

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 99;
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool atEnd() const { return position_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[position_]; }
    char take() { return text_[position_++]; }
    bool takeIf(char a, char b = '\0') {
        const char c = peek();
        if (atEnd() || (c != a && (b == '\0' || c != b))) return false;
        ++position_;
        return true;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// "&" then a base letter (H 16, O or Q 8, B 2; anything else: base 8 with
// the digits starting there), then digits gathered as an unsigned 16-bit
// value, read back as a signed Integer.
std::optional<Extended> readPrefixed(Reader& in) {
    int base = 8;
    if (in.takeIf('H', 'h')) base = 16;
    else if (in.takeIf('O', 'o') || in.takeIf('Q', 'q')) base = 8;
    else if (in.takeIf('B', 'b')) base = 2;
    std::uint32_t value = 0;
    int digits = 0;
    while (!in.atEnd() && digitValue(in.peek()) < base) {
        value = value * base + digitValue(in.take());
        if (value > 65535) return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return Extended(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
}

// The exponent after "E" or "D": optional sign, at least one digit, and a
// gathered value that never passes 324.
std::optional<int> readExponent(Reader& in) {
    const bool negative = in.peek() == '-';
    in.takeIf('+', '-');
    int value = 0;
    int digits = 0;
    while (isDecimalDigit(in.peek())) {
        value = value * 10 + (in.take() - '0');
        if (value > maxExponentDigitsValue) return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return negative ? -value : value;
}

// Ten to a whole power, formed as every power is: from the leading bit of
// the exponent down. 10^p is exact up to 10^27, so most values round only
// once, in the final step.
Extended powerOfTen(int p) {
    NumericFaults none;  // 10^p for p <= 306 cannot fault
    return powReal(none, 10, p);
}

std::optional<Extended> readDecimal(Reader& in) {
    const bool negative = in.peek() == '-';
    in.takeIf('+', '-');
    std::uint64_t whole = 0;
    int digits = 0, fractionDigits = 0;
    auto gather = [&](bool fraction) {
        while (isDecimalDigit(in.peek())) {
            whole = whole * 10 + static_cast<std::uint64_t>(in.take() - '0');
            ++digits;
            if (fraction) ++fractionDigits;
        }
    };
    gather(false);
    if (in.takeIf('.')) gather(true);
    if (digits == 0 || digits > maxDecimalDigits) return std::nullopt;
    int exponent = 0;
    if (in.takeIf('E', 'e') || in.takeIf('D', 'd')) {
        const auto read = readExponent(in);
        if (!read) return std::nullopt;
        exponent = *read;
    }
    const int power = exponent - fractionDigits;
    if (power < -maxPowerOfTen || power > maxPowerOfTen) return std::nullopt;
    Extended value = Extended::fromWhole(whole);
    value = power >= 0 ? value * powerOfTen(power) : Extended::quotient(value, powerOfTen(-power));
    return negative ? -value : value;
}

}  // namespace

Extended parseNumber(std::string_view text) {
    Reader in(text);
    const auto value = in.takeIf('&') ? readPrefixed(in) : readDecimal(in);
    return value.value_or(Extended(0));
}

}  // namespace landscape
