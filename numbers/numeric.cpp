#include "numbers/numeric.h"

#include <cmath>

namespace landscape {
namespace {

Integer fitInteger(std::int32_t exact) {
    if (exact < -32768 || exact > 32767) failCheck(ErrorNumber::Overflow);
    return static_cast<Integer>(exact);
}

bool isWhole(long double x) { return std::isfinite(x) && std::floor(x) == x; }

// b^n for a whole n with 1 <= n < 65536: from the leading bit of n down,
// square, and multiply by b where the bit is 1. Every product rounds once.
Extended powerBySquaring(Extended base, std::uint32_t n) {
    int bit = 15;
    while (((n >> bit) & 1u) == 0) --bit;
    Extended result = base;
    for (--bit; bit >= 0; --bit) {
        result = result * result;
        if ((n >> bit) & 1u) result = result * base;
    }
    return result;
}

}  // namespace

Integer checkedAdd(Integer a, Integer b) { return fitInteger(std::int32_t{a} + b); }
Integer checkedSubtract(Integer a, Integer b) { return fitInteger(std::int32_t{a} - b); }
Integer checkedMultiply(Integer a, Integer b) { return fitInteger(std::int32_t{a} * b); }
Integer checkedNegate(Integer a) { return fitInteger(-std::int32_t{a}); }

std::optional<Integer> nearestInteger(Extended x) {
    const std::int32_t nearest = x.roundToInt32();
    if (nearest < -32768 || nearest > 32767) return std::nullopt;
    return static_cast<Integer>(nearest);
}

Integer toInteger(NumericFaults& faults, Extended x) {
    if (auto nearest = nearestInteger(x)) return *nearest;
    faults.note(ErrorNumber::Overflow);
    return 0;
}

std::optional<Real> nearestReal(Extended x) {
    const Real nearest = static_cast<Real>(x.native());
    if (!std::isfinite(nearest)) return std::nullopt;
    return nearest;
}

Real toReal(NumericFaults& faults, Extended x) {
    if (auto nearest = nearestReal(x)) return *nearest;
    faults.note(ErrorNumber::Overflow);
    return 0;
}

Extended divide(NumericFaults& faults, Extended a, Extended b) {
    if (b == Extended(0)) {
        faults.note(ErrorNumber::DivisionByZero);
        return 0;
    }
    return Extended::fromNative(a.native() / b.native());
}

Extended floorReal(Extended x) { return Extended::fromNative(std::floor(x.native())); }

Extended sqrtReal(NumericFaults& faults, Extended x) {
    if (x < Extended(0)) {
        faults.note(ErrorNumber::InvalidArgument);
        return 0;
    }
    return Extended::fromNative(std::sqrt(x.native()));
}

namespace {
// Arguments this large cannot be reduced.
constexpr long double trigArgumentLimit = 9223372036854775808.0L;  // 2^63
// pi/4 as held in the working format, and twice it (exact).
constexpr long double quarterPi = 0.7853981633974483096282022398515465511081856675446033477783203125L;
constexpr long double halfPi = 2 * quarterPi;

bool trigArgumentTooLarge(NumericFaults& faults, Extended x) {
    if (std::fabs(x.native()) < trigArgumentLimit) return false;
    faults.note(ErrorNumber::InvalidArgument);
    return true;
}

// |x| as r + q * halfPi with |r| <= quarterPi: the remainder is exact, and
// so is the step into the lower half of the quadrant (Sterbenz).
struct Reduced {
    long double r;
    unsigned quadrant;
};

Reduced reduce(long double magnitude) {
    long double r;
    unsigned quadrant;
    if (magnitude < 3 * halfPi) {
        // One or two halfPi off: exact subtractions, the same as the remainder.
        quadrant = magnitude < halfPi ? 0u : (magnitude < 2 * halfPi ? 1u : 2u);
        r = magnitude - quadrant * halfPi;
    } else {
        r = std::fmod(magnitude, halfPi);
        quadrant = static_cast<unsigned>(static_cast<unsigned long long>(std::rint((magnitude - r) / halfPi)) & 3u);
    }
    if (r > quarterPi) {
        r -= halfPi;
        quadrant = (quadrant + 1) & 3u;
    }
    return {r, quadrant};
}

// On a reduced argument the unit's own instructions are exact to within
// an ulp, and quicker than the library's polynomials.
long double sine(long double r) {
    long double result;
    asm("fsin" : "=t"(result) : "0"(r));
    return result;
}
long double cosine(long double r) {
    long double result;
    asm("fcos" : "=t"(result) : "0"(r));
    return result;
}

long double sineOfQuadrant(const Reduced& reduced) {
    switch (reduced.quadrant) {
        case 0: return sine(reduced.r);
        case 1: return cosine(reduced.r);
        case 2: return -sine(reduced.r);
        default: return -cosine(reduced.r);
    }
}
}  // namespace

Extended sinReal(NumericFaults& faults, Extended x) {
    if (trigArgumentTooLarge(faults, x)) return 0;
    const long double v = x.native();
    if (v == 0) return x;
    const long double sine = sineOfQuadrant(reduce(std::fabs(v)));
    return Extended::fromNative(v < 0 ? -sine : sine);
}

Extended cosReal(NumericFaults& faults, Extended x) {
    if (trigArgumentTooLarge(faults, x)) return 0;
    Reduced reduced = reduce(std::fabs(x.native()));
    reduced.quadrant = (reduced.quadrant + 1) & 3u;  // cos x = sin(x + pi/2)
    return Extended::fromNative(sineOfQuadrant(reduced));
}

Extended atanReal(Extended x) { return Extended::fromNative(std::atan(x.native())); }

Extended powReal(NumericFaults& faults, Extended base, Extended exponent) {
    const long double b = base.native();
    const long double e = exponent.native();
    if (e == 0) return 1;
    if (b == 0 && e > 0) return 0;
    if (isWhole(e) && std::fabs(e) < 65536.0L) {
        const Extended power = powerBySquaring(base, static_cast<std::uint32_t>(std::fabs(e)));
        return e < 0 ? divide(faults, 1, power) : power;
    }
    if (b > 0) return Extended::fromNative(std::exp2(e * std::log2(b)));
    if (!isWhole(e)) {
        faults.note(ErrorNumber::InvalidArgument);
        return 0;
    }
    return Extended::fromNative(std::pow(b, e));  // a case this program never meets
}

}  // namespace landscape
