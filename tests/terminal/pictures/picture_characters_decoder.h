#pragma once
// Test helper: plays the character picture's bytes onto a grid of cells,
// understanding only what the program writes (cursor position and forward,
// 16-colour SGR, UTF-8 text). Anything else is a fault.

#include <optional>
#include <string_view>
#include <vector>

#include "terminal/bytes/terminal_size.h"

namespace landscape::testing {

// A 24-bit colour r, g, b is played as exactColour | r << 16 | g << 8 | b.
inline constexpr int exactColour = 1 << 24;

struct PlayedCell {
    char32_t character = 0;  // 0: never written
    int foreground = 39;     // SGR numbers; 39 / 49 the defaults
    int background = 49;
};

struct PlayedScreen {
    int columns = 0, rows = 0;
    std::vector<PlayedCell> cells;
    int writtenOutside = 0;        // characters beyond the given area
    int sgrCount = 0;
    int sgrWithoutChange = 0;      // SGR that changed no attribute
    bool endsWithReset = false;
    const PlayedCell& at(int column, int row) const { return cells[static_cast<std::size_t>(row) * columns + column]; }
};

namespace characters_decoder_detail {

inline std::optional<char32_t> readUtf8(std::string_view bytes, std::size_t& i) {
    const unsigned char first = static_cast<unsigned char>(bytes[i++]);
    const int length = first < 0x80 ? 0 : first >= 0xE0 && first < 0xF0 ? 2 : first >= 0xC0 && first < 0xE0 ? 1 : -1;
    if (length < 0 || i + length > bytes.size()) return std::nullopt;
    char32_t c = length == 0 ? first : length == 1 ? first & 0x1F : first & 0x0F;
    for (int k = 0; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[i++]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    return c;
}

}  // namespace characters_decoder_detail

// Cells beyond `columns` x `rows` are counted, not kept.
inline std::optional<PlayedScreen> playCharacters(std::string_view bytes, int columns, int rows) {
    PlayedScreen screen;
    screen.columns = columns;
    screen.rows = rows;
    screen.cells.resize(static_cast<std::size_t>(columns) * rows);
    int row = 0, column = 0, foreground = 39, background = 49;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '\x1b') {
            const auto c = characters_decoder_detail::readUtf8(bytes, i);
            if (!c || *c < 0x20) return std::nullopt;
            if (column < columns && row < rows) screen.cells[static_cast<std::size_t>(row) * columns + column] = {*c, foreground, background};
            else ++screen.writtenOutside;
            ++column;
            continue;
        }
        if (bytes.substr(i, 2) != "\x1b[") return std::nullopt;
        i += 2;
        std::vector<int> numbers{0};
        while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
            if (bytes[i] == ';') numbers.push_back(0);
            else numbers.back() = numbers.back() * 10 + (bytes[i] - '0');
            ++i;
        }
        if (i >= bytes.size()) return std::nullopt;
        const char final = bytes[i++];
        if (final == 'H' && numbers.size() == 2) {
            row = numbers[0] - 1;
            column = numbers[1] - 1;
        } else if (final == 'C' && numbers.size() == 1) {
            column += numbers[0];
        } else if (final == 'm') {
            const int before[2] = {foreground, background};
            for (std::size_t k = 0; k < numbers.size(); ++k) {
                const int n = numbers[k];
                if (n == 0) foreground = 39, background = 49;
                else if (n >= 30 && n <= 37) foreground = n;
                else if (n >= 40 && n <= 47) background = n;
                else if ((n == 38 || n == 48) && k + 4 < numbers.size() && numbers[k + 1] == 2) {
                    (n == 38 ? foreground : background) =
                        exactColour | numbers[k + 2] << 16 | numbers[k + 3] << 8 | numbers[k + 4];
                    k += 4;
                } else {
                    return std::nullopt;
                }
            }
            ++screen.sgrCount;
            screen.sgrWithoutChange += before[0] == foreground && before[1] == background;
            screen.endsWithReset = i == bytes.size() && numbers == std::vector<int>{0};
        } else {
            return std::nullopt;
        }
    }
    return screen;
}

}  // namespace landscape::testing
