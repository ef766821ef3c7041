#pragma once
// SoftwareExtended: the 80-bit extended format computed with integers, for
// targets whose long double is not that format: a sign, a 15-bit biased
// exponent and a 64-bit significand with an explicit leading bit, kept
// unpacked (below) and packed only where the bits are asked for. Every
// operation rounds once to nearest, ties to even, with gradual underflow;
// overflow gives an infinity and an invalid operation the default NaN, as
// the 80-bit unit does with its faults masked, so the callers' checks see
// the same values on every target.

#include <bit>
#include <compare>
#include <cstdint>

#include "numbers/bit_cast.h"
#include "numbers/wide_arithmetic.h"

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
    // zero goes the normal range's way: whole numbers and Reals are zero
    // often and unforeseeably, and a branch on it would often go wrong.
    static constexpr SoftwareExtended fromParts(bool negative, std::uint64_t significand, int exponent) {
        const bool zero = significand == 0;
        const int shift = std::countl_zero(significand) & 63;
        const int normalised = exponent - shift;
        const int biased = normalised + 63 + exponentBias;
        if (zero | ((biased > 0) & (biased < maxBiasedExponent))) {
            return SoftwareExtended(negative, significand << shift, zero ? zeroExponent : normalised);
        }
        return pack(negative, normalised, significand << shift, 0);
    }
    // The format's own fields (an unnormal significand is read as the value
    // it stands for).
    static constexpr SoftwareExtended fromBits(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
        if (biasedExponent == maxBiasedExponent) {
            return SoftwareExtended(negative, significand, significand == leadingBit ? infinityExponent : nanExponent);
        }
        if (significand == 0) return SoftwareExtended(negative, 0, zeroExponent);
        const int shift = std::countl_zero(significand);
        const int biased = biasedExponent == 0 ? 1 : biasedExponent;
        return SoftwareExtended(negative, significand << shift, biased - exponentBias - 63 - shift);
    }
    static constexpr SoftwareExtended infinity(bool negative) {
        return SoftwareExtended(negative, leadingBit, infinityExponent);
    }
    // The unit's default NaN ("indefinite"): negative, quiet, no payload.
    static constexpr SoftwareExtended defaultNaN() { return SoftwareExtended(true, 0xC000000000000000u, nanExponent); }

    // The format's fields, made from the value on asking: the operations
    // never need them.
    constexpr std::uint16_t signAndExponent() const {
        return static_cast<std::uint16_t>((negative_ ? 0x8000u : 0u) | biasedExponent());
    }
    constexpr std::uint64_t significandBits() const {
        if (!isFinite() || isZero()) return significand_;
        const int biased = exponent_ + 63 + exponentBias;
        return biased > 0 ? significand_ : significand_ >> (1 - biased);  // subnormal
    }
    constexpr bool negative() const { return negative_; }
    constexpr std::uint16_t biasedExponent() const {
        if (!isFinite()) return maxBiasedExponent;
        const int biased = exponent_ + 63 + exponentBias;
        return static_cast<std::uint16_t>(isZero() || biased < 0 ? 0 : biased);
    }
    constexpr bool isNaN() const { return exponent_ == nanExponent; }
    constexpr bool isFinite() const { return exponent_ < infinityExponent; }
    constexpr bool isZero() const { return exponent_ == zeroExponent; }

    // A finite value as +-significand x 2^exponent, the significand's
    // leading bit set unless the value is zero.
    struct Parts {
        bool negative;
        std::uint64_t significand;
        int exponent;
    };
    constexpr Parts parts() const { return {negative_, significand_, isZero() ? 0 : exponent_}; }

    // Rounds (high + low / 2^64) x 2^exponent, high's leading bit set or
    // high and low both zero, to the format; `low`'s last bit may stand for
    // any further non-zero bits. The operations end here. A result in the
    // normal range, nearly every one, is rounded inline and without a branch
    // on which way it goes, which is as good as random; packAnywhere rounds
    // every result, and the tests hold the two to the same bits.
    [[gnu::always_inline]] static constexpr SoftwareExtended pack(bool negative, int exponent, std::uint64_t high,
                                                                  std::uint64_t low) {
        SoftwareExtended result;
        if (roundsInNormalRange(negative, exponent, high, low, result)) return result;
        return packAnywhere(negative, exponent, high, low);
    }
    static SoftwareExtended packAnywhere(bool negative, int exponent, std::uint64_t high, std::uint64_t low);

    [[gnu::always_inline]] friend SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b) {
        return sum(a, b);
    }
    [[gnu::always_inline]] friend SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b) {
        return sum(a, -b);
    }
    // Every operand is multiplied as though it were finite and not zero, and
    // one test of the result's exponent sends the products of a zero, an
    // infinity or a NaN, and those outside the normal range, to the rest.
    [[gnu::always_inline]] friend SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b) {
        const bool negative = a.negative_ != b.negative_;
        auto [high, low] = wide::multiply(a.significand_, b.significand_);
        // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128):
        // below 2^127 (as good as random) it is shifted up by one, without a branch.
        const std::uint64_t below = ~high >> 63;
        high = (high << below) | (low >> 63 & below);
        low <<= below;
        const int exponent = a.exponent_ + b.exponent_ + 64 - static_cast<int>(below);
        SoftwareExtended result;
        if (roundsInNormalRange(negative, exponent, high, low, result)) return result;
        return productOfAny(a, b, exponent, high, low);
    }
    friend constexpr SoftwareExtended operator-(SoftwareExtended a) {
        a.negative_ = !a.negative_;
        return a;
    }
    // a / b as the unit divides: x / 0 is an infinity, 0 / 0 the NaN.
    static SoftwareExtended quotient(SoftwareExtended a, SoftwareExtended b);
    SoftwareExtended squareRoot() const;
    SoftwareExtended floor() const;
    // The exact remainder of a / b with a's sign (the C library's fmod).
    static SoftwareExtended remainder(SoftwareExtended a, SoftwareExtended b);
    constexpr SoftwareExtended magnitude() const { return SoftwareExtended(false, significand_, exponent_); }

    // Exact comparisons; -0 equals +0; a NaN is unordered. Zeros and
    // infinities order by their exponents as the finite values do.
    [[gnu::always_inline]] friend constexpr bool operator==(SoftwareExtended a, SoftwareExtended b) {
        if (a.isNaN() || b.isNaN()) return false;
        return (a.exponent_ == b.exponent_ && a.significand_ == b.significand_ &&
                (a.negative_ == b.negative_ || a.isZero()));
    }
    [[gnu::always_inline]] friend constexpr std::partial_ordering operator<=>(SoftwareExtended a, SoftwareExtended b) {
        if (a.isNaN() || b.isNaN()) return std::partial_ordering::unordered;
        if (a.negative_ != b.negative_) {
            if (a.isZero() && b.isZero()) return std::partial_ordering::equivalent;
            return a.negative_ ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        const auto order = a.exponent_ != b.exponent_ ? a.exponent_ <=> b.exponent_ : a.significand_ <=> b.significand_;
        const std::partial_ordering magnitudeOrder = order;
        return a.negative_ ? 0 <=> magnitudeOrder : magnitudeOrder;
    }

    // The nearest 32-bit whole number, ties to even; INT32_MIN when it does
    // not fit (or for NaN), as the unit's integer store gives.
    std::int32_t roundToInt32() const;
    // The nearest Real or 64-bit value, ties to even, subnormal where it is
    // small; an infinity where it is too large.
    float toFloat() const { return bitCast<float>(static_cast<std::uint32_t>(toBinary<FloatFormat>())); }
    double toDouble() const { return bitCast<double>(toBinary<DoubleFormat>()); }

private:
    // The value is kept unpacked, as the operations use it: a sign, and a
    // significand with its leading bit set (subnormals too) times 2 to an
    // exponent of any size. Zeros, infinities and NaNs have exponents of
    // their own far outside every finite value's, so that one test of the
    // exponents finds them; a NaN keeps the format's significand bits.
    static constexpr int lowestExponent = 1 - exponentBias - 63 - 63;  // the smallest subnormal's
    static constexpr int highestExponent = maxBiasedExponent - 1 - exponentBias - 63;
    static constexpr int zeroExponent = -(1 << 29);
    static constexpr int infinityExponent = 1 << 28;
    static constexpr int nanExponent = infinityExponent + 1;

    constexpr SoftwareExtended(bool negative, std::uint64_t significand, int exponent)
        : significand_(significand), exponent_(exponent), negative_(negative) {}

    // Finite and not zero: the operations' quick path.
    constexpr bool ordinary() const {
        return static_cast<unsigned>(exponent_ - lowestExponent) <=
               static_cast<unsigned>(highestExponent - lowestExponent);
    }

    constexpr Parts ordinaryParts() const { return {negative_, significand_, exponent_}; }

    // pack's rounding where the result lies in the normal range, as nearly
    // every one does: true, with the result in `result`; false where it
    // does not (or the significand carried out of its 64 bits), and
    // `result` is to be ignored.
    [[gnu::always_inline]] static constexpr bool roundsInNormalRange(bool negative, int exponent, std::uint64_t high,
                                                                     std::uint64_t low, SoftwareExtended& result) {
        const int biased = exponent + 63 + exponentBias;
        const std::uint64_t rounded = high + roundsUp(high, low);
        result = SoftwareExtended(negative, rounded, exponent);
        return (rounded != 0) & (biased > 0) & (biased < maxBiasedExponent);
    }

    // Without a branch: which of two operands is the larger is as good as
    // random.
    static constexpr bool magnitudeBelow(const Parts& a, const Parts& b) {
        return (a.exponent < b.exponent) | ((a.exponent == b.exponent) & (a.significand < b.significand));
    }

    // 1 when high + low / 2^64 rounds up to the next whole number, to
    // nearest with ties to even: `low` over a half, or a half and high odd
    // (high's last bit then makes `low` over a half).
    static constexpr std::uint64_t roundsUp(std::uint64_t high, std::uint64_t low) {
        return (low | (high & 1u)) > leadingBit ? 1 : 0;
    }

    struct FloatFormat {
        using Bits = std::uint32_t;
        static constexpr int fractionBits = 23, exponentBits = 8, bias = 127;
    };
    struct DoubleFormat {
        using Bits = std::uint64_t;
        static constexpr int fractionBits = 52, exponentBits = 11, bias = 1023;
    };

    // A normal value (or zero) enters without a branch on which it is.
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
        const bool zero = biased == 0;
        if (zero && fraction != 0) return fromParts(negative, fraction, 1 - Format::bias - Format::fractionBits);
        const std::uint64_t significand = (fraction | (std::uint64_t{1} << Format::fractionBits))
                                          << (63 - Format::fractionBits);
        return SoftwareExtended(negative, zero ? 0 : significand, zero ? zeroExponent : biased - Format::bias - 63);
    }

    template <class Format>
    std::uint64_t toBinary() const;

    // a + b where both are finite and not zero and their exponents lie
    // less than 64 apart, as nearly all do; sumOfAny adds any two. Which
    // operand is the larger is as good as random: they are ordered without
    // a branch.
    [[gnu::always_inline]] static SoftwareExtended sum(SoftwareExtended a, SoftwareExtended b) {
        const bool aBelow = magnitudeBelow(a.ordinaryParts(), b.ordinaryParts());
        const SoftwareExtended large = aBelow ? b : a, small = aBelow ? a : b;
        const int shift = large.exponent_ - small.exponent_;
        const bool aOrdinary = a.ordinary(), bOrdinary = b.ordinary();
        if (!(aOrdinary & bOrdinary & (shift < 64))) return sumOfAny(a, b);
        const std::uint64_t aligned = small.significand_ >> shift;
        std::uint64_t low = (small.significand_ << (63 - shift)) << 1;
        if (large.negative_ == small.negative_) {
            // A carry (as good as random) makes one bit more: shifted back
            // without a branch, the last bit kept as sticky.
            const std::uint64_t total = large.significand_ + aligned;
            const std::uint64_t carried = total < aligned ? 1 : 0;
            low = (low >> carried) | (total << 63 & (0 - carried)) | (low & carried);
            const std::uint64_t high = (total >> carried) | (carried << 63);
            return pack(large.negative_, large.exponent_ + static_cast<int>(carried), high, low);
        }
        const std::uint64_t borrow = low != 0 ? 1 : 0;
        low = 0 - low;
        std::uint64_t high = large.significand_ - aligned - borrow;
        if (high == 0) return sumOfAny(a, b);  // cancelled past 64 bits, or to zero
        const int normalising = std::countl_zero(high);
        high = (high << normalising) | ((low >> 1) >> (63 - normalising));
        low <<= normalising;
        return pack(large.negative_, large.exponent_ - normalising, high, low);
    }
    // The rest, out of line; given their operands where they lie, so that
    // the quick paths never pack them into registers for a call.
    [[gnu::noinline]] static SoftwareExtended sumOfAny(const SoftwareExtended& a, const SoftwareExtended& b);
    // A product outside the normal range, or of a zero, an infinity or a NaN.
    [[gnu::noinline]] static SoftwareExtended productOfAny(const SoftwareExtended& a, const SoftwareExtended& b,
                                                           int exponent, std::uint64_t high, std::uint64_t low);

    std::uint64_t significand_ = 0;
    int exponent_ = zeroExponent;
    bool negative_ = false;
};

}  // namespace landscape
