#pragma once
// 64 x 64 -> 128-bit products and 128 / 64-bit quotients for the software
// Extended. Where the compiler has a 128-bit integer the quick forms use it;
// the portable forms (32-bit halves) serve every other target, and tests
// hold each pair to the same results.

#include <bit>
#include <cstdint>

namespace landscape::wide {

struct Product {
    std::uint64_t high;
    std::uint64_t low;
};

struct Division {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

constexpr Product multiplyPortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}

// (high:low) / divisor for high < divisor, by two steps of 32-bit digits
// (the long division of Hacker's Delight, divlu).
constexpr Division dividePortable(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    constexpr std::uint64_t base = 1ull << 32;
    const int shift = std::countl_zero(divisor);
    divisor <<= shift;
    const std::uint64_t divisorHigh = divisor >> 32, divisorLow = divisor & 0xFFFFFFFFu;
    const std::uint64_t top = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    low <<= shift;
    const std::uint64_t lowHigh = low >> 32, lowLow = low & 0xFFFFFFFFu;

    // One 32-bit digit of the quotient of (rest:next) by the divisor.
    auto digit = [&](std::uint64_t rest, std::uint64_t next, std::uint64_t& remainder) {
        std::uint64_t q = rest / divisorHigh;
        std::uint64_t r = rest - q * divisorHigh;
        while (q >= base || q * divisorLow > ((r << 32) | next)) {
            --q;
            r += divisorHigh;
            if (r >= base) break;
        }
        remainder = ((rest << 32) | next) - q * divisor;
        return q;
    };
    std::uint64_t middle = 0, remainder = 0;
    const std::uint64_t q1 = digit(top, lowHigh, middle);
    const std::uint64_t q0 = digit(middle, lowLow, remainder);
    return {(q1 << 32) | q0, remainder >> shift};
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Unsigned128;

constexpr Product multiply(std::uint64_t a, std::uint64_t b) {
    const Unsigned128 p = static_cast<Unsigned128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

constexpr Division divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const Unsigned128 n = (static_cast<Unsigned128>(high) << 64) | low;
    const auto q = static_cast<std::uint64_t>(n / divisor);
    return {q, low - q * divisor};
}
#else
constexpr Product multiply(std::uint64_t a, std::uint64_t b) { return multiplyPortable(a, b); }
constexpr Division divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    return dividePortable(high, low, divisor);
}
#endif

}  // namespace landscape::wide
