#include "formats/text_outputs.h"

namespace landscape {

void writeScreenText(const TextScreen& screen, TextBuffer& out) {
    for (const auto& row : screen.cells) {
        std::size_t length = row.size();
        while (length > 0 && row[length - 1].code == ' ') --length;
        for (std::size_t i = 0; i < length; ++i) out << static_cast<char>(row[i].code);
        out << '\n';
    }
}

void writeHeights(const HeightGrid& grid, TextBuffer& out) {
    // "X Y height" is at most 3 + 1 + 3 + 1 + 6 + 1 bytes.
    out.reserve(out.text().size() + static_cast<std::size_t>(grid.E + 1) * (grid.E + 2) / 2 * 15);
    for (int x = 0; x <= grid.E; ++x) {
        for (int y = 0; y <= x; ++y) {
            out << x << ' ' << y << ' ' << grid.readHeight(static_cast<Integer>(x), static_cast<Integer>(y)) << '\n';
        }
    }
}

}  // namespace landscape
