#include "terrain/random.h"

#include "console/console.h"
#include "numbers/bit_cast.h"
#include "numbers/number_text.h"
#include "numbers/numeric.h"

namespace landscape {

Extended RandomSource::nextRandom() {
    randomState = randomState * multiplier + increment;  // wraps at 2^32
    const std::uint32_t k = randomState >> 1;
    constexpr Extended step = Extended::fromParts(false, 1, -31);
    return Extended::fromWhole(k) * step;  // exact
}

void seedRandom(Console& console, NumericFaults& faults, RandomSource& random) {
    console.printLineEnd();
    console.writeText("Random Number Seed? ");
    const Extended seed = parseNumber(console.readLine());
    const auto asReal = nearestReal(seed);
    if (!asReal) {
        faults.note(ErrorNumber::Overflow);
        return;
    }
    random.randomState = bitCast<std::uint32_t>(*asReal);
}

}  // namespace landscape
