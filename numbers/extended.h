#pragma once
// Extended: the 80-bit working format (64-bit significand) in which every
// division, power, function and mixed operation is evaluated. Today it is
// the compiler's long double; only this file knows that.

#include <cfloat>
#include <compare>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64,
              "landscape needs long double to be the 80-bit extended format with a 64-bit "
              "significand (x86-64 Linux); this platform needs a software Extended type");

namespace landscape {

class Extended {
public:
    constexpr Extended() = default;
    // An Integer, a Real or a 64-bit constant enters an expression exactly.
    constexpr Extended(std::int16_t v) : value_(v) {}
    constexpr Extended(int v) : value_(v) {}
    constexpr Extended(float v) : value_(v) {}
    constexpr Extended(double v) : value_(v) {}
    static constexpr Extended fromNative(long double v) { Extended e; e.value_ = v; return e; }
    constexpr long double native() const { return value_; }

    friend constexpr Extended operator+(Extended a, Extended b) { return fromNative(a.value_ + b.value_); }
    friend constexpr Extended operator-(Extended a, Extended b) { return fromNative(a.value_ - b.value_); }
    friend constexpr Extended operator*(Extended a, Extended b) { return fromNative(a.value_ * b.value_); }
    friend constexpr Extended operator-(Extended a) { return fromNative(-a.value_); }
    // No operator/: a division can fault, so it goes through divide().

    // Exact comparisons; -0 equals +0.
    friend constexpr bool operator==(Extended a, Extended b) { return a.value_ == b.value_; }
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b) {
        return a.value_ <=> b.value_;
    }

    // The nearest 32-bit whole number, ties to even; INT32_MIN when it does
    // not fit (or for NaN). The unit's own conversion does exactly this in
    // its default rounding mode; a C++ cast would switch it to truncation.
    std::int32_t roundToInt32() const {
        std::int32_t rounded;
        asm("fistpl %0" : "=m"(rounded) : "t"(value_) : "st");
        return rounded;
    }

private:
    long double value_ = 0;
};

}  // namespace landscape
