#pragma once
// SoftwareExtended: the 80-bit extended format computed with integers, for
// targets whose long double is not that format. The bits are the format's
// own: a sign, a 15-bit biased exponent and a 64-bit significand with an
// explicit leading bit. Every operation rounds once to nearest, ties to
// even, with gradual underflow; overflow gives an infinity and an invalid
// operation the default NaN, as the 80-bit unit does with its faults masked,
// so the callers' checks see the same values on every target.

#include <bit>
#include <compare>
#include <cstdint>

#include "numbers/bit_cast.h"

namespace landscape {

class SoftwareExtended {
public:
    static constexpr int exponentBias = 16383;
    static constexpr std::uint16_t maxBiasedExponent = 0x7FFF;
    static constexpr std::uint64_t leadingBit = 1ull << 63;

    constexpr SoftwareExtended() = default;
    // An Integer, a Real or a 64-bit constant enters an expression exactly.
    constexpr SoftwareExtended(std::int16_t v) : SoftwareExtended(static_cast<int>(v)) {}
    constexpr SoftwareExtended(int v) {
        const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        *this = fromParts(v < 0, magnitude, 0);
    }
    constexpr SoftwareExtended(float v) { *this = fromBinary<FloatFormat>(bitCast<std::uint32_t>(v)); }
    constexpr SoftwareExtended(double v) { *this = fromBinary<DoubleFormat>(bitCast<std::uint64_t>(v)); }

    static constexpr SoftwareExtended fromWhole(std::uint64_t v) { return fromParts(false, v, 0); }
    // +-significand x 2^exponent, which must be representable exactly. A
    // zero goes the normal range's way, its exponent cleared: whole numbers
    // and Reals are zero often and unforeseeably, and a branch on it would
    // often go wrong.
    static constexpr SoftwareExtended fromParts(bool negative, std::uint64_t significand, int exponent) {
        const bool zero = significand == 0;
        const int shift = std::countl_zero(significand) & 63;
        const int biased = exponent - shift + 63 + exponentBias;
        if (zero | ((biased > 0) & (biased < maxBiasedExponent))) {
            return fromBits(negative, static_cast<std::uint16_t>(zero ? 0 : biased), significand << shift);
        }
        return pack(negative, exponent - shift, significand << shift, 0);
    }
    static constexpr SoftwareExtended fromBits(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
        SoftwareExtended e;
        e.signExponent_ = static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | biasedExponent);
        e.significand_ = significand;
        return e;
    }
    static constexpr SoftwareExtended infinity(bool negative) { return fromBits(negative, maxBiasedExponent, leadingBit); }
    // The unit's default NaN ("indefinite"): negative, quiet, no payload.
    static constexpr SoftwareExtended defaultNaN() { return fromBits(true, maxBiasedExponent, 0xC000000000000000u); }

    constexpr std::uint16_t signAndExponent() const { return signExponent_; }
    constexpr std::uint64_t significandBits() const { return significand_; }
    constexpr bool negative() const { return (signExponent_ & 0x8000u) != 0; }
    constexpr std::uint16_t biasedExponent() const { return signExponent_ & 0x7FFFu; }
    constexpr bool isNaN() const { return biasedExponent() == maxBiasedExponent && significand_ != leadingBit; }
    constexpr bool isFinite() const { return biasedExponent() != maxBiasedExponent; }
    constexpr bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }
    // Neither zero, subnormal, infinite nor NaN: the operations' quick path.
    constexpr bool isNormal() const { return static_cast<std::uint16_t>(biasedExponent() - 1) < maxBiasedExponent - 1; }

    // A finite value as +-significand x 2^exponent, the significand's
    // leading bit set unless the value is zero.
    struct Parts {
        bool negative;
        std::uint64_t significand;
        int exponent;
    };
    constexpr Parts parts() const {
        if (significand_ == 0) return {negative(), 0, 0};
        const int shift = std::countl_zero(significand_);
        const int biased = biasedExponent() == 0 ? 1 : biasedExponent();
        return {negative(), significand_ << shift, biased - exponentBias - 63 - shift};
    }

    // Rounds (high + low / 2^64) x 2^exponent, high's leading bit set or
    // high and low both zero, to the format; `low`'s last bit may stand for
    // any further non-zero bits. The operations end here. A result in the
    // normal range, nearly every one, is rounded inline and without a branch
    // on which way it goes, which is as good as random; packAnywhere rounds
    // every result, and the tests hold the two to the same bits.
    static constexpr SoftwareExtended pack(bool negative, int exponent, std::uint64_t high, std::uint64_t low) {
        const int biased = exponent + 63 + exponentBias;
        const std::uint64_t rounded = high + roundsUp(high, low);
        if ((rounded != 0) & (biased > 0) & (biased < maxBiasedExponent)) {
            return fromBits(negative, static_cast<std::uint16_t>(biased), rounded);
        }
        return packAnywhere(negative, exponent, high, low);
    }
    static SoftwareExtended packAnywhere(bool negative, int exponent, std::uint64_t high, std::uint64_t low);

    friend SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b) { return add(a, b, false); }
    friend SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b) { return add(a, b, true); }
    friend SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b);
    friend constexpr SoftwareExtended operator-(SoftwareExtended a) {
        a.signExponent_ ^= 0x8000u;
        return a;
    }
    // a / b as the unit divides: x / 0 is an infinity, 0 / 0 the NaN.
    static SoftwareExtended quotient(SoftwareExtended a, SoftwareExtended b);
    SoftwareExtended squareRoot() const;
    SoftwareExtended floor() const;
    // The exact remainder of a / b with a's sign (the C library's fmod).
    static SoftwareExtended remainder(SoftwareExtended a, SoftwareExtended b);
    constexpr SoftwareExtended magnitude() const { return fromBits(false, biasedExponent(), significand_); }

    // Exact comparisons; -0 equals +0; a NaN is unordered.
    friend constexpr bool operator==(SoftwareExtended a, SoftwareExtended b) {
        return (a <=> b) == std::partial_ordering::equivalent;
    }
    friend constexpr std::partial_ordering operator<=>(SoftwareExtended a, SoftwareExtended b) {
        if (a.isNaN() || b.isNaN()) return std::partial_ordering::unordered;
        if (a.isZero() && b.isZero()) return std::partial_ordering::equivalent;
        if (a.negative() != b.negative()) {
            return a.negative() ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        const auto order = a.biasedExponent() != b.biasedExponent() ? a.biasedExponent() <=> b.biasedExponent()
                                                                    : a.significand_ <=> b.significand_;
        const std::partial_ordering magnitudeOrder = order;
        return a.negative() ? 0 <=> magnitudeOrder : magnitudeOrder;
    }

    // The nearest 32-bit whole number, ties to even; INT32_MIN when it does
    // not fit (or for NaN), as the unit's integer store gives.
    std::int32_t roundToInt32() const;
    // The nearest Real or 64-bit value, ties to even, subnormal where it is
    // small; an infinity where it is too large.
    float toFloat() const { return bitCast<float>(static_cast<std::uint32_t>(toBinary<FloatFormat>())); }
    double toDouble() const { return bitCast<double>(toBinary<DoubleFormat>()); }

private:
    // 1 when high + low / 2^64 rounds up to the next whole number, to
    // nearest with ties to even: `low` over a half, or a half and high odd.
    static constexpr std::uint64_t roundsUp(std::uint64_t high, std::uint64_t low) {
        return (low >> 63) & (static_cast<std::uint64_t>((low << 1) != 0) | high);
    }

    struct FloatFormat {
        using Bits = std::uint32_t;
        static constexpr int fractionBits = 23, exponentBits = 8, bias = 127;
    };
    struct DoubleFormat {
        using Bits = std::uint64_t;
        static constexpr int fractionBits = 52, exponentBits = 11, bias = 1023;
    };

    template <class Format>
    static constexpr SoftwareExtended fromBinary(typename Format::Bits bits) {
        constexpr int totalBits = 1 + Format::exponentBits + Format::fractionBits;
        constexpr int maxExponent = (1 << Format::exponentBits) - 1;
        const bool negative = (bits >> (totalBits - 1)) & 1u;
        const int biased = static_cast<int>((bits >> Format::fractionBits) & static_cast<unsigned>(maxExponent));
        const std::uint64_t fraction = bits & ((typename Format::Bits{1} << Format::fractionBits) - 1);
        if (biased == maxExponent) {
            if (fraction == 0) return infinity(negative);
            // A NaN keeps its payload and becomes quiet, as the unit loads it.
            return fromBits(negative, maxBiasedExponent, 0xC000000000000000u | (fraction << (63 - Format::fractionBits)));
        }
        if (biased == 0) return fromParts(negative, fraction, 1 - Format::bias - Format::fractionBits);
        return fromParts(negative, fraction | (std::uint64_t{1} << Format::fractionBits),
                         biased - Format::bias - Format::fractionBits);
    }

    template <class Format>
    std::uint64_t toBinary() const;

    static SoftwareExtended add(SoftwareExtended a, SoftwareExtended b, bool subtract);

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

}  // namespace landscape
