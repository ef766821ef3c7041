/*
 * Steps a 32-bit state and scales its top 31 bits to a fraction; the lowest bit does not show in
 * the value but still feeds the next step.
 */
#include "terrain/random.h"

#include "numbers/bit_cast.h"

namespace landscape {

void RandomSource::seedFrom(NumericFaults& faults, Extended seed) {
    const auto asReal = nearestReal(seed);
    if (!asReal) {
        faults.note(ErrorNumber::Overflow);
        return;
    }
    randomState = bitCast<std::uint32_t>(*asReal);
}

Extended RandomSource::nextRandom() {
    randomState = randomState * multiplier + increment;  // wraps at 2^32
    const std::uint32_t k = randomState >> 1;
    constexpr Extended step = Extended::fromParts(false, 1, -31);
    return Extended::fromWhole(k) * step;  // exact
}

}  // namespace landscape
