#pragma once
// The seed prompt: the typed number becomes the random sequence's state.

#include "console/console.h"
#include "numbers/numeric.h"
#include "terrain/random.h"

namespace landscape {

// Asks for the seed on a new row and seeds the sequence from the typed
// line. A seed too large for a Real notes error 6 (reported by the check
// after the level prompt) and keeps the state.
void seedRandom(Console& console, NumericFaults& faults, RandomSource& random);

}  // namespace landscape
