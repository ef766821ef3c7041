/*
 * Turns the screen's pixels into a grid of dots, packs the dots into character cells and writes
 * the cells as cursor moves, colours and UTF-8 glyphs. The size is bounded and fitted first; the
 * fitted cells times the dots per cell give the grid. One CellWriter then takes the rows from top
 * to bottom, carrying the colour in force from row to row, and finish comes last because it gives
 * the text away.
 */
#include "terminal/picture_unicode.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "terminal/picture_layout.h"

namespace landscape::terminal {

namespace {

// Colour indexes double as priorities: land (3) over red (2) over sea (1)
// over nothing (0).
using Colour = std::uint8_t;

// The 16-colour SGR foreground of each colour index.
constexpr int foregroundSgr[4] = {30, 36, 31, 37};

// The source pixels [first, last) that lie under dot `dot` of `dots`, at
// least one even when dots are smaller than pixels.
struct Span { int first, last; };
// The start is rounded down and the end up, so neighbouring spans may share a pixel but none is
// left out. With 320 pixels under 200 dots, dot 0 covers [0, 2) and dot 1 covers [1, 4).
Span pixelsUnderDot(int dot, int dots, int pixels) {
    const long long first = 1LL * dot * pixels / dots;
    const long long last = (1LL * (dot + 1) * pixels + dots - 1) / dots;
    return {static_cast<int>(first), static_cast<int>(std::max(last, first + 1))};
}

// The strongest colour under every dot of a dotsWide x dotsHigh grid.
std::vector<Colour> dotColours(const GraphicsScreen& screen, int dotsWide, int dotsHigh) {
    constexpr int width = GraphicsScreen::width, height = GraphicsScreen::height;
    // The work is done in two passes, first across each pixel row and then down the columns of
    // that result, so wide and tall spans do not multiply. The largest index wins in both.
    std::vector<Colour> rowDots(static_cast<std::size_t>(height) * dotsWide);
    for (int i = 0; i < dotsWide; ++i) {
        const Span span = pixelsUnderDot(i, dotsWide, width);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = &screen.pixels[static_cast<std::size_t>(y) * width];
            rowDots[static_cast<std::size_t>(y) * dotsWide + i] =
                *std::max_element(row + span.first, row + span.last) & 3;
        }
    }
    // Dots start at 0, the weakest colour, so the maximum below can build up row by row.
    std::vector<Colour> dots(static_cast<std::size_t>(dotsHigh) * dotsWide);
    for (int j = 0; j < dotsHigh; ++j) {
        const Span span = pixelsUnderDot(j, dotsHigh, height);
        Colour* out = &dots[static_cast<std::size_t>(j) * dotsWide];
        for (int y = span.first; y < span.last; ++y) {
            const Colour* in = &rowDots[static_cast<std::size_t>(y) * dotsWide];
            for (int i = 0; i < dotsWide; ++i) out[i] = std::max(out[i], in[i]);
        }
    }
    return dots;
}

// The bit of dot (x, y) of a cell in the character set's own numbering.
int dotBit(CharacterSet set, int x, int y) {
    switch (set) {
        // Braille counts down the left column (0 to 2), then the right (3 to 5), and the bottom
        // row comes last: dot (1, 2) is bit 5 and dot (1, 3) is bit 7.
        case CharacterSet::Braille: return y == 3 ? 6 + x : 3 * x + y;
        case CharacterSet::Quadrants: return 2 * y + x;
        case CharacterSet::HalfBlocks: return y;
    }
    return 0;
}

char32_t glyph(CharacterSet set, unsigned bits) {
    // Quadrant blocks by bits: top left 1, top right 2, bottom left 4, bottom right 8.
    static constexpr char32_t quadrants[16] = {
        U' ', U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
        U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
    static constexpr char32_t halfBlocks[4] = {U' ', U'\u2580', U'\u2584', U'\u2588'};
    switch (set) {
        // The braille block is laid out by dot pattern, so the bits are simply an offset: bits 0
        // and 6 give U+2841.
        case CharacterSet::Braille: return U'\u2800' + bits;
        case CharacterSet::Quadrants: return quadrants[bits & 15];
        case CharacterSet::HalfBlocks: return halfBlocks[bits & 3];
    }
    return U' ';
}

// Covers code points up to U+FFFF in at most three bytes, which is enough for every character
// glyph returns. U+2580 becomes E2 96 80.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A cell has a single colour, the strongest among its dots, so weaker dots sharing the cell are
// drawn in that colour too.
struct Cell {
    unsigned bits = 0;  // 0: nothing to draw
    Colour colour = 0;
};

class CellWriter {
public:
    explicit CellWriter(CharacterSet set) : set_(set) {}

    // Writes only from the first drawn cell to the last, and nothing for a row without any. With
    // cells 2 and 7 drawn, the cursor goes to column index 2, the gap of four is jumped, and end
    // is 8.
    void writeRow(int row, const std::vector<Cell>& cells) {
        const auto drawn = [](const Cell& cell) { return cell.bits != 0; };
        const auto last = std::find_if(cells.rbegin(), cells.rend(), drawn);
        if (last == cells.rend()) return;
        // The distance from a reverse iterator to rend is the index of its element plus one, so
        // end lies just past the last drawn cell.
        const int end = static_cast<int>(cells.rend() - last);
        int column = static_cast<int>(std::find_if(cells.begin(), cells.end(), drawn) - cells.begin());
        moveTo(row, column);
        for (int gap = 0; column < end; ++column) {
            const Cell& cell = cells[column];
            if (!cell.bits) { ++gap; continue; }
            skip(gap);
            gap = 0;
            setColour(cell.colour);
            appendUtf8(out_, glyph(set_, cell.bits));
        }
    }

    // Moves the text out, so it is called once, after the last row. A picture with no dots stays
    // empty, without even the reset.
    std::string finish() {
        if (!out_.empty()) out_ += "\x1b[0m";
        return std::move(out_);
    }

private:
    void moveTo(int row, int column) {
        out_ += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
    }
    // Blank cells are already black: short gaps as spaces, long ones jumped.
    void skip(int cells) {
        // A jump takes at least four bytes, so up to three spaces are shorter. A gap always
        // follows a drawn cell, so black paper is already set for them.
        if (cells > 3) out_ += "\x1b[" + std::to_string(cells) + 'C';
        else out_.append(static_cast<std::size_t>(cells), ' ');
    }
    // Drawn cells have colours 1 to 3, so 0 in current_ can only mean that no colour was set yet.
    // Land first and then sea gives CSI 0;40;37 m and then CSI 36 m.
    void setColour(Colour colour) {
        if (colour == current_) return;
        // The first change also resets the other attributes and sets black paper.
        out_ += (current_ == 0 ? "\x1b[0;40;" : "\x1b[") + std::to_string(foregroundSgr[colour]) + 'm';
        current_ = colour;
    }

    CharacterSet set_;
    std::string out_;
    Colour current_ = 0;
};

// The same cell pixels, with no more than the widest useful number of cells.
TerminalSize boundedSize(const TerminalSize& size) {
    // The cell size is taken from the full window before the counts are cut. The pixel sizes are
    // then rebuilt from it, so that fitting finds the same cell shape again.
    const CellPixelSize cell = cellPixelSize(size);
    TerminalSize bounded{std::min(size.columns, unicodeWidestColumns),
                         std::min(size.rows, unicodeTallestRows), 0, 0};
    bounded.pixelWidth = bounded.columns * cell.width;
    bounded.pixelHeight = bounded.rows * cell.height;
    return bounded;
}

}  // namespace

// These grids must match the coordinates dotBit numbers and the bits glyph looks up.
CellDots cellDots(CharacterSet set) {
    switch (set) {
        case CharacterSet::Braille: return {2, 4};
        case CharacterSet::Quadrants: return {2, 2};
        case CharacterSet::HalfBlocks: return {1, 2};
    }
    return {1, 1};
}

std::string unicodeShowPicture(const GraphicsScreen& screen, const TerminalSize& size, CharacterSet set) {
    const CellArea area = fitPictureCells(boundedSize(size));
    if (area.columns == 0) return "";
    const CellDots perCell = cellDots(set);
    const int dotsWide = area.columns * perCell.wide, dotsHigh = area.rows * perCell.high;
    const std::vector<Colour> dots = dotColours(screen, dotsWide, dotsHigh);

    CellWriter writer(set);
    std::vector<Cell> cells(static_cast<std::size_t>(area.columns));
    for (int row = 0; row < area.rows; ++row) {
        // The row buffer is reused, so the bits and colours of the row above must go first.
        std::fill(cells.begin(), cells.end(), Cell{});
        for (int y = 0; y < perCell.high; ++y) {
            const Colour* line = &dots[static_cast<std::size_t>(row * perCell.high + y) * dotsWide];
            for (int i = 0; i < dotsWide; ++i) {
                // A dot of colour 0 sets no bit, which leaves the black background showing.
                if (!line[i]) continue;
                Cell& cell = cells[i / perCell.wide];
                cell.bits |= 1u << dotBit(set, i % perCell.wide, y);
                cell.colour = std::max(cell.colour, line[i]);
            }
        }
        writer.writeRow(row, cells);
    }
    return writer.finish();
}

}  // namespace landscape::terminal
