#pragma once
// The number rules: 16-bit Integers with checked arithmetic, single-precision
// Reals, the Extended working format, the conversions between them, the
// mathematical functions, and the pending floating-point fault.

#include <cstdint>
#include <optional>

#include "numbers/errors.h"
#include "numbers/extended.h"

namespace landscape {

using Integer = std::int16_t;
using Real = float;

// Checked Integer arithmetic: an exact result, or error 6 at once.
Integer checkedAdd(Integer a, Integer b);
Integer checkedSubtract(Integer a, Integer b);
Integer checkedMultiply(Integer a, Integer b);
Integer checkedNegate(Integer a);

// The pending fault: the first floating-point fault since the last check.
class NumericFaults {
public:
    void note(ErrorNumber number) {
        if (!pending_) pending_ = number;
    }
    // Stops with the pending fault's number, if any.
    void check() {
        if (pending_) failCheck(*pending_);
    }
    // Empties the slot and tells what it held (the stop reports it).
    std::optional<ErrorNumber> take() {
        auto held = pending_;
        pending_.reset();
        return held;
    }
    bool pending() const { return pending_.has_value(); }

private:
    std::optional<ErrorNumber> pending_;
};

// Conversions. On a fault they note it and return 0; the value is then
// never used, since the check that ends the step stops the program.
Integer toInteger(NumericFaults& faults, Extended x);
Real toReal(NumericFaults& faults, Extended x);
// The nearest Integer (ties to even), or nothing when it does not fit.
std::optional<Integer> nearestInteger(Extended x);
// The nearest Real, or nothing when x is too large for a Real (or NaN).
std::optional<Real> nearestReal(Extended x);

// Storing a result into a variable ends a step of the program: the value is
// converted, then any pending fault stops the program.
inline Real storeReal(NumericFaults& faults, Extended x) {
    const Real stored = toReal(faults, x);
    faults.check();
    return stored;
}
inline Integer storeInteger(NumericFaults& faults, Extended x) {
    const Integer stored = toInteger(faults, x);
    faults.check();
    return stored;
}

// a / b in Extended; a zero divisor notes error 11.
Extended divide(NumericFaults& faults, Extended a, Extended b);

// The functions keep the model's names; each takes and gives an Extended.
Extended floorReal(Extended x);
Extended sqrtReal(NumericFaults& faults, Extended x);
Extended sinReal(NumericFaults& faults, Extended x);
// Both of one angle from one reduction: the same bits as the two calls.
struct SineAndCosine {
    Extended sine;
    Extended cosine;
};
SineAndCosine sinCosReal(NumericFaults& faults, Extended x);
Extended atanReal(Extended x);
Extended powReal(NumericFaults& faults, Extended base, Extended exponent);

// A counting loop over Integers: the limit is taken once, the step checked.
// for (CountingLoop i(first, last); i.running(); i.advance()) use i.value()
class CountingLoop {
public:
    CountingLoop(Integer first, Integer last) : value_(first), last_(last) {}
    bool running() const { return value_ <= last_; }
    void advance() { value_ = checkedAdd(value_, 1); }
    Integer value() const { return value_; }

private:
    Integer value_;
    Integer last_;
};

}  // namespace landscape
