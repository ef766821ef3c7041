#pragma once
// Small helpers shared by the core's tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "numbers/errors.h"
#include "numbers/extended.h"
#include "screens/graphics_screen.h"

namespace landscape::testing {

// The number of the check that `operation` fails.
ErrorNumber failureOf(auto&& operation) {
    try {
        operation();
    } catch (const FailedCheck& failed) {
        return failed.number;
    }
    ADD_FAILURE() << "no check failed";
    return ErrorNumber{};
}

// The same value bit for bit: sign, exponent and significand.
inline bool sameBits(Extended a, Extended b) {
    return a.signAndExponent() == b.signAndExponent() && a.significandBits() == b.significandBits();
}

// A whole picture in one number (FNV-1a over its pixels): any changed
// pixel changes it.
inline std::uint64_t pictureFingerprint(const GraphicsScreen& screen) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t pixel : screen.pixels) hash = (hash ^ pixel) * 1099511628211ull;
    return hash;
}

using Pixels = std::set<std::pair<int, int>>;

inline Pixels pixelsOf(const GraphicsScreen& screen, int colour) {
    Pixels set;
    for (int y = 0; y < GraphicsScreen::height; ++y) {
        for (int x = 0; x < GraphicsScreen::width; ++x) {
            if (screen.at(x, y) == colour) set.insert({x, y});
        }
    }
    return set;
}

}  // namespace landscape::testing
