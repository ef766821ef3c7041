#pragma once
// HardwareExtended: the 80-bit extended format as the x86 floating-point
// unit computes it, through the compiler's long double. Only on x86 and
// x86-64, where long double is that format; LANDSCAPE_HARDWARE_EXTENDED
// says whether this target has it. Its interface is SoftwareExtended's,
// and so are its results, bit for bit.

#include <bit>
#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define LANDSCAPE_HARDWARE_EXTENDED 1
#else
#define LANDSCAPE_HARDWARE_EXTENDED 0
#endif

#if LANDSCAPE_HARDWARE_EXTENDED

namespace landscape {

class HardwareExtended {
public:
    constexpr HardwareExtended() = default;
    // An Integer, a Real or a 64-bit constant enters an expression exactly.
    constexpr HardwareExtended(std::int16_t v) : value_(v) {}
    constexpr HardwareExtended(int v) : value_(v) {}
    constexpr HardwareExtended(float v) : value_(v) {}
    constexpr HardwareExtended(double v) : value_(v) {}

    static constexpr HardwareExtended fromWhole(std::uint64_t v) { return fromNative(static_cast<long double>(v)); }
    // +-significand x 2^exponent, which must be representable exactly.
    static constexpr HardwareExtended fromParts(bool negative, std::uint64_t significand, int exponent) {
        long double value = static_cast<long double>(significand);
        if (std::is_constant_evaluated()) {
            for (; exponent > 0; --exponent) value *= 2;
            for (; exponent < 0; ++exponent) value /= 2;
        } else {
            value = std::ldexp(value, exponent);
        }
        return fromNative(negative ? -value : value);
    }
    static HardwareExtended fromBits(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
        const Bits bits{significand, static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | biasedExponent)};
        long double value = 0;
        std::memcpy(&value, &bits, 10);
        return fromNative(value);
    }
    static constexpr HardwareExtended fromNative(long double v) {
        HardwareExtended e;
        e.value_ = v;
        return e;
    }
    constexpr long double native() const { return value_; }

    std::uint16_t signAndExponent() const { return bits().signExponent; }
    std::uint64_t significandBits() const { return bits().significand; }
    bool negative() const { return std::signbit(value_); }
    bool isNaN() const { return std::isnan(value_); }
    bool isFinite() const { return std::isfinite(value_); }
    bool isZero() const { return value_ == 0; }

    // A finite value as +-significand x 2^exponent, the significand's
    // leading bit set unless the value is zero.
    struct Parts {
        bool negative;
        std::uint64_t significand;
        int exponent;
    };
    Parts parts() const {
        const Bits b = bits();
        const bool negative = (b.signExponent & 0x8000u) != 0;
        if (b.significand == 0) return {negative, 0, 0};
        const int biased = (b.signExponent & 0x7FFF) == 0 ? 1 : (b.signExponent & 0x7FFF);
        const int shift = std::countl_zero(b.significand);
        return {negative, b.significand << shift, biased - 16383 - 63 - shift};
    }

    friend constexpr HardwareExtended operator+(HardwareExtended a, HardwareExtended b) { return fromNative(a.value_ + b.value_); }
    friend constexpr HardwareExtended operator-(HardwareExtended a, HardwareExtended b) { return fromNative(a.value_ - b.value_); }
    friend constexpr HardwareExtended operator*(HardwareExtended a, HardwareExtended b) { return fromNative(a.value_ * b.value_); }
    friend constexpr HardwareExtended operator-(HardwareExtended a) { return fromNative(-a.value_); }
    static constexpr HardwareExtended quotient(HardwareExtended a, HardwareExtended b) { return fromNative(a.value_ / b.value_); }
    HardwareExtended squareRoot() const { return fromNative(std::sqrt(value_)); }
    HardwareExtended floor() const { return fromNative(std::floor(value_)); }
    static HardwareExtended remainder(HardwareExtended a, HardwareExtended b) { return fromNative(std::fmod(a.value_, b.value_)); }
    HardwareExtended magnitude() const { return fromNative(std::fabs(value_)); }

    // Exact comparisons; -0 equals +0; a NaN is unordered.
    friend constexpr bool operator==(HardwareExtended a, HardwareExtended b) { return a.value_ == b.value_; }
    friend constexpr std::partial_ordering operator<=>(HardwareExtended a, HardwareExtended b) {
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
    // Stored through memory, so that the value is rounded once to the
    // narrower format even where the compiler would keep excess precision
    // (32-bit x86 with x87 maths).
    float toFloat() const {
        float rounded;
        asm("fstps %0" : "=m"(rounded) : "t"(value_) : "st");
        return rounded;
    }
    double toDouble() const {
        double rounded;
        asm("fstpl %0" : "=m"(rounded) : "t"(value_) : "st");
        return rounded;
    }

private:
    struct Bits {
        std::uint64_t significand;
        std::uint16_t signExponent;
    };
    Bits bits() const {
        Bits b{};
        std::memcpy(&b, &value_, 10);  // the format's ten bytes, little-endian
        return b;
    }

    long double value_ = 0;
};

// The unit's control word. Every result above assumes 64-bit precision and
// round to nearest, and every exception masked: a fault becomes a value
// (an infinity, a NaN) that the checks notice, never a trap. A process may
// start in other modes (Microsoft's x64 convention starts at 53-bit
// precision), and a library may change them, the masks too.
namespace x87 {

constexpr std::uint16_t precisionBits = 0x0300;   // 11: 64-bit significand
constexpr std::uint16_t roundingBits = 0x0C00;    // 00: to nearest
constexpr std::uint16_t exceptionMasks = 0x003F;  // invalid, denormal, zero divide, overflow, underflow, precision
constexpr std::uint16_t doublePrecision = 0x0200;
constexpr std::uint16_t roundUpward = 0x0800;
// The word as the unit's own reset leaves it (bit 6 reads as set).
constexpr std::uint16_t usualControlWord = 0x0040 | precisionBits | exceptionMasks;

inline std::uint16_t controlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

inline void setControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }

#if defined(__SSE__)
// SSE's control and status register, which the compiler's float and double
// arithmetic uses (x86-64, and i686 built for SSE): every exception masked,
// round to nearest, subnormal numbers kept as they are (no flush to zero,
// none read as zero), no flag raised.
constexpr std::uint32_t usualMxcsr = 0x1F80;

inline std::uint32_t mxcsr() {
    std::uint32_t word;
    asm volatile("stmxcsr %0" : "=m"(word) : : "memory");
    return word;
}

inline void setMxcsr(std::uint32_t word) { asm volatile("ldmxcsr %0" : : "m"(word) : "memory"); }
#endif

// The whole of both, whatever the process started with. The exception
// flags are cleared first, without waiting: a flag raised under an unmasked
// exception would trap at the next instruction that waits.
inline void useUsualModes() {
    asm volatile("fnclex" : : : "memory");
    setControlWord(usualControlWord);
#if defined(__SSE__)
    setMxcsr(usualMxcsr);
#endif
}

}  // namespace x87

}  // namespace landscape

#endif
