#pragma once
// Small helpers shared by the core's tests.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "numbers/errors.h"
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
