#pragma once
// The 80 x 25 text screen: cells of character code and colour attribute, and
// the cursor that the console keeps.

#include <array>
#include <cstdint>

namespace landscape {

struct TextCell {
    std::uint8_t code = ' ';
    std::uint8_t attribute = 7;
    friend constexpr bool operator==(TextCell, TextCell) = default;
};

struct TextScreen {
    static constexpr int columns = 80;
    static constexpr int rows = 25;
    static constexpr int windowRows = 24;           // output never reaches row 25
    static constexpr std::uint8_t consoleAttribute = 7;  // light grey on black

    // Row and column count from 1 at the top left.
    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = false;  // shown only while a line is being typed
    std::array<std::array<TextCell, columns>, rows> cells{};

    TextCell& at(int row, int column) { return cells[row - 1][column - 1]; }
    const TextCell& at(int row, int column) const { return cells[row - 1][column - 1]; }
};

}  // namespace landscape
