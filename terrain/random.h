#pragma once
// The landscape's one random sequence: a 32-bit linear congruential
// recurrence whose state is the bit pattern of the typed seed as a Real.

#include <cstdint>

#include "numbers/extended.h"
#include "numbers/numeric.h"

namespace landscape {

class RandomSource {
public:
    static constexpr std::uint32_t multiplier = 134775813;
    static constexpr std::uint32_t increment = 1;

    std::uint32_t randomState = 0xFFFFFFFFu;

    // The state becomes the bits of `seed` as the nearest Real. A seed too
    // large for a Real notes error 6 and keeps the state.
    void seedFrom(NumericFaults& faults, Extended seed);

    // The next value, k x 2^-31 for the state's top 31 bits k: in [0, 1),
    // exact in Extended.
    Extended nextRandom();
};

}  // namespace landscape
