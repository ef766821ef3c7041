/*
 * Prompts before it reads, then seeds the generator from one parsed line, without asking again.
 */
#include "program/seed_prompt.h"

#include "numbers/parse_number.h"

namespace landscape {

void seedRandom(Console& console, NumericFaults& faults, RandomSource& random) {
    console.printLineEnd();
    console.writeText("Random Number Seed? ");
    random.seedFrom(faults, parseNumber(console.readLine()));
}

}  // namespace landscape
