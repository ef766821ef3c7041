#include "numbers/software_extended.h"

#include <cmath>
#include <utility>

#include "numbers/wide_arithmetic.h"

namespace landscape {
namespace {

using Parts = SoftwareExtended::Parts;
// Bit 62 marks a NaN as quiet. In a rounding word, where the top bit stands for one half, it
// serves as an amount below half.
constexpr std::uint64_t quietBit = 1ull << 62;

SoftwareExtended quieted(SoftwareExtended nan) {
    return SoftwareExtended::fromBits(nan.negative(), SoftwareExtended::maxBiasedExponent,
                                      nan.significandBits() | quietBit);
}

// An operation on a NaN gives that NaN, made quiet; of two NaNs, the one
// with the larger significand, as the 80-bit unit chooses.
SoftwareExtended propagatedNaN(SoftwareExtended a, SoftwareExtended b) {
    // At least one operand must be a NaN; if b is not, a is taken to be.
    if (!b.isNaN()) return quieted(a);
    if (!a.isNaN()) return quieted(b);
    // The quiet bit is set on both sides so that it does not decide the comparison. On a tie, a
    // wins.
    return quieted((a.significandBits() | quietBit) >= (b.significandBits() | quietBit) ? a : b);
}

SoftwareExtended zero(bool negative) { return SoftwareExtended::fromBits(negative, 0, 0); }

// How a remainder r of a division by d (0 <= r < d) stands to half of d,
// as the rounding word below the quotient: zero, under, at or over half
// (its two top bits 00, 01, 10 or 11).
std::uint64_t roundingWord(std::uint64_t remainder, std::uint64_t divisor) {
    const std::uint64_t rest = divisor - remainder;
    const std::uint64_t word = (std::uint64_t{remainder >= rest} << 63) | (std::uint64_t{remainder != rest} << 62);
    return word & (0 - std::uint64_t{remainder != 0});
}

// (high:low) = significand x 2^-shift, the bits shifted past 128 kept as a
// sticky last bit. Below 64, as mostly, one way for every shift.
void alignRight(std::uint64_t significand, int shift, std::uint64_t& high, std::uint64_t& low) {
    if (shift < 64) {
        high = significand >> shift;
        low = (significand << (63 - shift)) << 1;
    } else if (shift < 128) {
        high = 0;
        low = shift == 64 ? significand : significand >> (shift - 64);
        if (shift > 64 && (significand << (128 - shift)) != 0) low |= 1u;
    } else {
        high = 0;
        low = 1;
    }
}

}  // namespace

// Below the normal range fewer bits are kept; past it the value is infinite.
SoftwareExtended SoftwareExtended::packAnywhere(bool negative, int exponent, std::uint64_t high, std::uint64_t low) {
    if (high == 0) return zero(negative);
    int biased = exponent + 63 + exponentBias;
    if (biased >= maxBiasedExponent) return infinity(negative);
    if (biased <= 0) {
        const int shift = 1 - biased;
        if (shift < 64) {
            low = (high << (64 - shift)) | (low != 0 ? 1u : 0u);
            high >>= shift;
        } else {
            // At 64 the significand is the rounding word; beyond, the
            // value is under half the smallest step: only a sticky bit.
            low = shift == 64 ? high | (low != 0 ? 1u : 0u) : 1u;
            high = 0;
        }
        biased = 0;
    }
    if (roundsUp(high, low)) {
        ++high;
        if (high == 0) {  // carried out of the significand
            high = leadingBit;
            if (++biased >= maxBiasedExponent) return infinity(negative);
        } else if (biased == 0 && (high & leadingBit)) {
            biased = 1;  // rounded up into the normal range
        }
    }
    return fromBits(negative, static_cast<std::uint16_t>(biased), high);
}

SoftwareExtended SoftwareExtended::sumOfAny(const SoftwareExtended& a, const SoftwareExtended& b) {
    if (!a.ordinary() || !b.ordinary()) {
        if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
        if (!a.isFinite() || !b.isFinite()) {
            if (a.isFinite()) return b;
            if (b.isFinite() || a.negative() == b.negative()) return a;
            return defaultNaN();  // infinity minus infinity
        }
        if (b.isZero()) return a.isZero() ? zero(a.negative() && b.negative()) : a;
        if (a.isZero()) return b;
    }
    Parts large = a.ordinaryParts(), small = b.ordinaryParts();
    if (magnitudeBelow(large, small)) std::swap(large, small);
    std::uint64_t high, low;
    alignRight(small.significand, large.exponent - small.exponent, high, low);
    int exponent = large.exponent;
    if (large.negative == small.negative) {
        // A carry (as good as random) makes one bit more: shifted back
        // without a branch, the last bit kept as sticky.
        const std::uint64_t sum = large.significand + high;
        const std::uint64_t carried = sum < high ? 1 : 0;
        low = (low >> carried) | (sum << 63 & (0 - carried)) | (low & carried);
        high = (sum >> carried) | (carried << 63);
        return pack(large.negative, exponent + static_cast<int>(carried), high, low);
    }
    const std::uint64_t borrow = low != 0 ? 1 : 0;
    low = 0 - low;
    high = large.significand - high - borrow;
    if (high == 0 && low == 0) return zero(false);  // x - x is +0
    const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
    if (shift >= 64) {
        high = low << (shift - 64);
        low = 0;
    } else {
        high = (high << shift) | ((low >> 1) >> (63 - shift));
        low <<= shift;
    }
    return pack(large.negative, exponent - shift, high, low);
}

SoftwareExtended SoftwareExtended::productOfAny(const SoftwareExtended& a, const SoftwareExtended& b, int exponent,
                                                std::uint64_t high, std::uint64_t low) {
    const bool negative = a.negative() != b.negative();
    if (!a.ordinary() || !b.ordinary()) {
        if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
        if (!a.isFinite() || !b.isFinite()) {
            if (a.isZero() || b.isZero()) return defaultNaN();  // zero times infinity
            return infinity(negative);
        }
        return zero(negative);
    }
    return packAnywhere(negative, exponent, high, low);
}

SoftwareExtended SoftwareExtended::quotient(SoftwareExtended a, SoftwareExtended b) {
    const bool negative = a.negative() != b.negative();
    if (!a.ordinary() || !b.ordinary()) {
        if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
        if (!a.isFinite()) return b.isFinite() ? infinity(negative) : defaultNaN();
        if (!b.isFinite()) return zero(negative);
        if (b.isZero()) return a.isZero() ? defaultNaN() : infinity(negative);
        if (a.isZero()) return zero(negative);
    }
    const Parts pa = a.ordinaryParts(), pb = b.ordinaryParts();
    // The quotient's 64 bits, then the remainder for the rounding.
    const bool shifted = pa.significand >= pb.significand;
    const wide::Division d = wide::divide(shifted ? pa.significand >> 1 : pa.significand,
                                          shifted ? pa.significand << 63 : 0, pb.significand);
    const int exponent = pa.exponent - pb.exponent - (shifted ? 63 : 64);
    return pack(negative, exponent, d.quotient, roundingWord(d.remainder, pb.significand));
}

SoftwareExtended SoftwareExtended::squareRoot() const {
    if (isNaN()) return quieted(*this);
    // Stands before the sign test, so the root of -0 is -0.
    if (isZero()) return *this;
    if (negative()) return defaultNaN();
    if (!isFinite()) return *this;
    const Parts p = parts();
    // The root of N = significand x 2^s, s being 63 or 64 so that the
    // exponent left over is even; N lies in [2^126, 2^128).
    const bool odd = ((p.exponent - 63) & 1) != 0;
    // For 4, which is 2^63 x 2^-61, s is 63: N is 2^126, its root 2^63, and the exponent (-61 -
    // 63) / 2 = -62, which gives 2.
    const int s = odd ? 64 : 63;
    const std::uint64_t high = odd ? p.significand : p.significand >> 1;
    const std::uint64_t low = odd ? 0 : p.significand << 63;
    // A first root from the 64-bit one, one Newton step, then exact steps.
    const double estimate = std::ldexp(std::sqrt(static_cast<double>(high)), 32);
    // Converting 2^64 to a 64-bit integer would be undefined, so the estimate is capped.
    std::uint64_t root = estimate >= 0x1p64 ? ~0ull : static_cast<std::uint64_t>(estimate);
    if (high == ~0ull) {
        root = ~0ull;  // N is at least (2^64 - 1) 2^64
    } else {
        if (root <= high) root = ~0ull;  // N / root must fit 64 bits: start from above
        const wide::Division d = wide::divide(high, low, root);
        // The mean of root and quotient without forming their sum, which could overflow: for 5 and
        // 7, 2 + 3 + 1 = 6.
        root = (root >> 1) + (d.quotient >> 1) + (root & d.quotient & 1u);
    }
    // The two loops after this settle on the largest root whose square does not exceed N, however
    // the estimate was rounded. The second stops at the largest 64-bit value, since adding 1 would
    // wrap to 0.
    auto squareAbove = [&](std::uint64_t r) {  // r^2 > N
        const wide::Product square = wide::multiply(r, r);
        return square.high > high || (square.high == high && square.low > low);
    };
    while (squareAbove(root)) --root;
    while (root != ~0ull && !squareAbove(root + 1)) ++root;
    const wide::Product square = wide::multiply(root, root);
    const std::uint64_t restLow = low - square.low;
    const std::uint64_t restHigh = high - square.high - (low < square.low ? 1 : 0);
    // The exact root lies above root + 1/2 exactly when N - root^2 > root.
    std::uint64_t word = 0;
    // The rest can reach 2 x root, which may need a 65th bit, hence the test of restHigh. An exact
    // half cannot occur, because (root + 1/2)^2 is not a whole number.
    if (restHigh != 0 || restLow > root) word = leadingBit | quietBit;
    else if (restLow != 0) word = quietBit;
    return pack(false, (p.exponent - s) / 2, root, word);
}

SoftwareExtended SoftwareExtended::floor() const {
    if (isNaN()) return quieted(*this);
    if (!isFinite() || isZero()) return *this;
    const Parts p = parts();
    if (p.exponent >= 0) return *this;  // whole already
    if (p.exponent <= -64) return p.negative ? SoftwareExtended(-1) : zero(false);
    const std::uint64_t unit = 1ull << -p.exponent;
    const std::uint64_t fraction = p.significand & (unit - 1);
    if (fraction == 0) return *this;
    // A negative value goes down to the next whole number.
    const std::uint64_t whole = p.significand - fraction + (p.negative ? unit : 0);
    if (p.negative && whole == 0) return fromParts(true, 1, 64 + p.exponent);  // carried out
    return fromParts(p.negative, whole, p.exponent);
}

SoftwareExtended SoftwareExtended::remainder(SoftwareExtended a, SoftwareExtended b) {
    if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
    if (!a.isFinite() || b.isZero()) return defaultNaN();
    if (!b.isFinite() || a.isZero()) return a;
    const Parts pa = a.parts(), pb = b.parts();
    // Past this point the exponent difference is not negative.
    if (magnitudeBelow(pa, pb)) return a;
    // significand(a) x 2^(ea - eb) mod significand(b), a bit at a time.
    std::uint64_t rest = pa.significand >= pb.significand ? pa.significand - pb.significand : pa.significand;
    // rest stays below b's significand, so one subtraction after each doubling is enough. For 7
    // and 2, rest starts at 3 x 2^61, doubles to 6 x 2^61 and drops to 2^62, which is 1. Exponents
    // far apart mean thousands of steps.
    for (int step = pa.exponent - pb.exponent; step > 0; --step) {
        const bool carried = (rest & leadingBit) != 0;
        rest <<= 1;
        // A carried bit means the true value exceeds 64 bits; the unsigned subtraction wraps back
        // to the right rest.
        if (carried || rest >= pb.significand) rest -= pb.significand;
    }
    return fromParts(pa.negative, rest, pb.exponent);
}

std::int32_t SoftwareExtended::roundToInt32() const {
    constexpr std::int32_t indefinite = INT32_MIN;
    if (!isFinite()) return indefinite;
    const Parts p = parts();
    if (p.significand == 0) return 0;
    if (p.exponent >= 0) return indefinite;  // 2^63 or more
    const int shift = -p.exponent;
    std::uint64_t whole = 0;
    if (shift <= 64) {
        whole = shift == 64 ? 0 : p.significand >> shift;
        whole += roundsUp(whole, p.significand << (64 - shift));
    }
    if (p.negative) return whole <= 0x80000000u ? static_cast<std::int32_t>(-static_cast<std::int64_t>(whole)) : indefinite;
    return whole <= 0x7FFFFFFFu ? static_cast<std::int32_t>(whole) : indefinite;
}

template <class Format>
std::uint64_t SoftwareExtended::toBinary() const {
    constexpr int f = Format::fractionBits;
    constexpr int totalBits = 1 + Format::exponentBits + f;
    constexpr std::uint64_t maxBiased = (1u << Format::exponentBits) - 1;
    constexpr int lowestStep = 1 - Format::bias - f;  // the exponent of the smallest subnormal
    const std::uint64_t sign = negative() ? 1ull << (totalBits - 1) : 0;
    const std::uint64_t fractionMask = (1ull << f) - 1;
    // In the format's normal range, as nearly every value, rounded without a
    // branch: the kept bits hold the leading one, 2^f, so added to the
    // exponent less one they give both fields, and rounded up to 2^(f+1)
    // the next exponent's (past the largest, the infinity's).
    // (Zeros, infinities and NaNs have exponents far outside that range.)
    const int biased = exponent_ + 63 + Format::bias;
    if (biased > 0 && biased < static_cast<int>(maxBiased)) {
        const std::uint64_t kept = significand_ >> (63 - f);
        return sign | ((static_cast<std::uint64_t>(biased - 1) << f) + kept + roundsUp(kept, significand_ << (f + 1)));
    }
    if (isNaN()) return sign | (maxBiased << f) | (1ull << (f - 1)) | ((significand_ >> (63 - f)) & fractionMask);
    if (!isFinite()) return sign | (maxBiased << f);
    if (isZero()) return sign;
    const Parts p = parts();
    int step = p.exponent + 63 - f;
    if (step < lowestStep) step = lowestStep;
    const int shift = step - p.exponent;  // at least 63 - f
    std::uint64_t kept = 0;
    bool roundBit = false, sticky = true;
    if (shift < 64) {
        kept = p.significand >> shift;
        roundBit = (p.significand >> (shift - 1)) & 1u;
        sticky = (p.significand & ((1ull << (shift - 1)) - 1)) != 0;
    } else if (shift == 64) {
        roundBit = true;  // the leading bit
        sticky = (p.significand << 1) != 0;
    }
    if (roundBit && (sticky || (kept & 1u))) ++kept;
    if (kept >> (f + 1)) {  // rounded up to the next power of two
        kept >>= 1;
        ++step;
    }
    if (kept < (1ull << f)) return sign | kept;  // subnormal (or zero)
    const std::uint64_t biasedResult = static_cast<std::uint64_t>(step + f + Format::bias);
    if (biasedResult >= maxBiased) return sign | (maxBiased << f);
    return sign | (biasedResult << f) | (kept & fractionMask);
}

// The template's body is visible only here, so both formats have to be instantiated here for
// callers elsewhere to link.
template std::uint64_t SoftwareExtended::toBinary<SoftwareExtended::FloatFormat>() const;
template std::uint64_t SoftwareExtended::toBinary<SoftwareExtended::DoubleFormat>() const;

}  // namespace landscape
