#include "numbers/numeric.h"

#include <cmath>

#include "numbers/elementary.h"

namespace landscape {
namespace {

Integer fitInteger(std::int32_t exact) {
    // The 32-bit operand cannot overflow first: the largest product is 32768 x 32768 = 2^30.
    // Negating -32768 gives 32768 and fails here.
    if (exact < -32768 || exact > 32767) failCheck(ErrorNumber::Overflow);
    return static_cast<Integer>(exact);
}

// The finite test is needed because the floor of an infinity equals itself.
bool isWhole(Extended x) { return x.isFinite() && x.floor() == x; }

// b^n for a whole n with 1 <= n < 65536: from the leading bit of n down,
// square, and multiply by b where the bit is 1. Every product rounds once.
Extended powerBySquaring(Extended base, std::uint32_t n) {
    // n must not be 0, or this search for the leading bit would run past bit 0.
    int bit = 15;
    while (((n >> bit) & 1u) == 0) --bit;
    Extended result = base;
    for (--bit; bit >= 0; --bit) {
        // For n = 13, binary 1101, the result goes b, b^3, b^6, b^13. A different order of
        // products could round differently.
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
    // INT32_MIN, the answer for NaN and values beyond 32 bits, also falls outside this range.
    if (nearest < -32768 || nearest > 32767) return std::nullopt;
    return static_cast<Integer>(nearest);
}

Integer toInteger(NumericFaults& faults, Extended x) {
    if (auto nearest = nearestInteger(x)) return *nearest;
    faults.note(ErrorNumber::Overflow);
    return 0;
}

std::optional<Real> nearestReal(Extended x) {
    const Real nearest = x.toFloat();
    // The test follows the rounding, so a value slightly above the largest Real that rounds down
    // to it is accepted.
    if (!std::isfinite(nearest)) return std::nullopt;
    return nearest;
}

Real toReal(NumericFaults& faults, Extended x) {
    if (auto nearest = nearestReal(x)) return *nearest;
    faults.note(ErrorNumber::Overflow);
    return 0;
}

Extended divide(NumericFaults& faults, Extended a, Extended b) {
    // Matches -0 too, and 0 / 0 also counts as a division by zero.
    if (b == Extended(0)) {
        faults.note(ErrorNumber::DivisionByZero);
        return 0;
    }
    return Extended::quotient(a, b);
}

Extended floorReal(Extended x) { return x.floor(); }

Extended sqrtReal(NumericFaults& faults, Extended x) {
    if (x < Extended(0)) {
        faults.note(ErrorNumber::InvalidArgument);
        return 0;
    }
    return x.squareRoot();
}

namespace {
// Arguments this large cannot be reduced.
constexpr Extended trigArgumentLimit = Extended::fromParts(false, 1, 63);

bool trigArgumentTooLarge(NumericFaults& faults, Extended x) {
    // A NaN compares false here and is therefore refused along with 2^63 and above.
    if (x.magnitude() < trigArgumentLimit) return false;
    faults.note(ErrorNumber::InvalidArgument);
    return true;
}
}  // namespace

Extended sinReal(NumericFaults& faults, Extended x) {
    if (trigArgumentTooLarge(faults, x)) return 0;
    return elementary::sine(x);
}

SineAndCosine sinCosReal(NumericFaults& faults, Extended x) {
    if (trigArgumentTooLarge(faults, x)) return {0, 0};
    const auto both = elementary::sineAndCosine(x);
    return {both.sine, both.cosine};
}

Extended atanReal(Extended x) { return elementary::arctangent(x); }

Extended powReal(NumericFaults& faults, Extended base, Extended exponent) {
    // Comes first, so a zero base to the power 0 gives 1.
    if (exponent == Extended(0)) return 1;
    if (base == Extended(0) && exponent > Extended(0)) return 0;
    const Extended size = exponent.magnitude();
    if (isWhole(exponent) && size < Extended(65536)) {
        const Extended power = powerBySquaring(base, static_cast<std::uint32_t>(size.roundToInt32()));
        // A negative power is the reciprocal of the positive one: 2^-3 is 1 / 8. With a zero base,
        // divide notes error 11.
        return exponent < Extended(0) ? divide(faults, 1, power) : power;
    }
    if (base > Extended(0)) return elementary::exp2(exponent * elementary::log2(base));
    // A zero base with a negative fractional exponent, such as 0^-0.5, also ends here, with error
    // 5.
    if (!isWhole(exponent)) {
        faults.note(ErrorNumber::InvalidArgument);
        return 0;
    }
    // A case this program never meets: a negative base to a whole power of
    // 65536 or more, its sign from the power's parity.
    const Extended power = elementary::exp2(exponent * elementary::log2(base.magnitude()));
    // Half of an even whole number is whole, so this tests for an even exponent.
    return isWhole(exponent * Extended(0.5)) ? power : -power;
}

}  // namespace landscape
