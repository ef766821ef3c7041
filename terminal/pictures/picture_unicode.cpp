#include "terminal/pictures/picture_unicode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "screens/palette.h"
#include "terminal/bytes/escape_sequences.h"
#include "terminal/bytes/tuning.h"
#include "terminal/pictures/picture_layout.h"

namespace landscape::terminal {

namespace {

using ColourIndex = std::uint8_t;
using colour_index::land;
using colour_index::red;  // never drawn by the program
using colour_index::sea;
constexpr ColourIndex none = colour_index::background;  // nothing drawn

// The pixels of each colour under a dot.
struct Counts {
    std::array<std::uint32_t, 4> of{};
    Counts& operator+=(const Counts& other) {
        for (int c = 0; c < 4; ++c) of[c] += other.of[c];
        return *this;
    }
    bool any() const { return of[sea] + of[red] + of[land] > 0; }
};

// The colour most of the coloured pixels have, land on a tie.
ColourIndex majorityColour(const Counts& counts) {
    const std::uint64_t coloured = std::uint64_t{counts.of[sea]} + counts.of[red] + counts.of[land];
    if (coloured == 0) return none;
    if (2 * std::uint64_t{counts.of[land]} >= coloured) return land;
    return counts.of[sea] >= counts.of[red] ? sea : red;
}

// The source pixels [first, last) that lie under dot `dot` of `dots`, at
// least one even when dots are smaller than pixels.
struct Span { int first, last; };
Span pixelsUnderDot(int dot, int dots, int pixels) {
    const long long first = 1LL * dot * pixels / dots;
    const long long last = (1LL * (dot + 1) * pixels + dots - 1) / dots;
    return {static_cast<int>(first), static_cast<int>(std::max(last, first + 1))};
}

// The colour counts under every dot of a dotsWide x dotsHigh grid: along
// the rows first, then down the columns.
std::vector<Counts> dotCounts(const GraphicsScreen& screen, int dotsWide, int dotsHigh) {
    constexpr int width = GraphicsScreen::width, height = GraphicsScreen::height;
    std::vector<Counts> rowDots(static_cast<std::size_t>(height) * dotsWide);
    for (int i = 0; i < dotsWide; ++i) {
        const Span span = pixelsUnderDot(i, dotsWide, width);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = &screen.pixels[static_cast<std::size_t>(y) * width];
            Counts& counts = rowDots[static_cast<std::size_t>(y) * dotsWide + i];
            for (int x = span.first; x < span.last; ++x) ++counts.of[row[x] & 3];
        }
    }
    std::vector<Counts> dots(static_cast<std::size_t>(dotsHigh) * dotsWide);
    for (int j = 0; j < dotsHigh; ++j) {
        const Span span = pixelsUnderDot(j, dotsHigh, height);
        Counts* out = &dots[static_cast<std::size_t>(j) * dotsWide];
        for (int y = span.first; y < span.last; ++y) {
            const Counts* in = &rowDots[static_cast<std::size_t>(y) * dotsWide];
            for (int i = 0; i < dotsWide; ++i) out[i] += in[i];
        }
    }
    return dots;
}

// The colour of each area of perArea dots (a braille cell, a half block):
// the majority's, so that the coast sits where the picture has it. Only
// land that would show nowhere around it stays land: a thin land line across
// the sea must not vanish.
std::vector<ColourIndex> areaColours(const std::vector<Counts>& dots, int dotsWide, int dotsHigh, CellDots perArea) {
    const int wide = dotsWide / perArea.wide, high = dotsHigh / perArea.high;
    std::vector<ColourIndex> colours(static_cast<std::size_t>(wide) * high);
    std::vector<bool> hasLand(colours.size());
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            Counts all;
            for (int j = 0; j < perArea.high; ++j)
                for (int i = 0; i < perArea.wide; ++i)
                    all += dots[static_cast<std::size_t>(y * perArea.high + j) * dotsWide + x * perArea.wide + i];
            colours[static_cast<std::size_t>(y) * wide + x] = majorityColour(all);
            hasLand[static_cast<std::size_t>(y) * wide + x] = all.of[land] > 0;
        }
    }
    const auto landAround = [&](int x, int y) {
        for (int j = std::max(0, y - 1); j <= std::min(high - 1, y + 1); ++j)
            for (int i = std::max(0, x - 1); i <= std::min(wide - 1, x + 1); ++i)
                if (colours[static_cast<std::size_t>(j) * wide + i] == land) return true;
        return false;
    };
    std::vector<ColourIndex> kept = colours;
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x)
            if (hasLand[static_cast<std::size_t>(y) * wide + x] && !landAround(x, y)) {
                kept[static_cast<std::size_t>(y) * wide + x] = land;
            }
    return kept;
}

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

struct Cell {
    char32_t glyph = 0;  // 0: nothing to draw
    ColourIndex foreground = none;
    ColourIndex background = none;
};

constexpr char32_t upperHalf = U'\u2580', lowerHalf = U'\u2584', fullBlock = U'\u2588';

// A braille cell: dots 1-2-3 down the left, 4-5-6 down the right, 7 and 8 below.
Cell brailleCell(const Counts* dots, int dotsWide, ColourIndex colour) {
    unsigned bits = 0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            if (dots[static_cast<std::size_t>(y) * dotsWide + x].any()) bits |= 1u << (y == 3 ? 6 + x : 3 * x + y);
        }
    }
    if (bits == 0) return {};
    return {U'\u2800' + bits, colour, none};
}

// A half-block cell: the upper half in the foreground, the lower half in
// the background, where both are drawn in different colours.
Cell halfBlockCell(ColourIndex top, ColourIndex bottom) {
    if (top == none && bottom == none) return {};
    if (top == none) return {lowerHalf, bottom, none};
    if (bottom == none) return {upperHalf, top, none};
    if (top == bottom) return {fullBlock, top, none};
    return {upperHalf, top, bottom};
}

// A braille cell as ASCII: the more of its eight dots are set, the darker
// the shade. Nothing stays nothing.
char32_t asciiShade(char32_t braille) {
    if (braille == 0) return 0;
    static constexpr char32_t shades[] = {U'.', U'.', U':', U':', U'+', U'+', U'#', U'#'};
    const int dots = std::popcount(static_cast<unsigned>(braille - U'\u2800'));
    return shades[std::clamp(dots, 1, 8) - 1];
}

class CellWriter {
public:
    explicit CellWriter(ColourDepth depth) : depth_(depth) {}

    void writeRow(int row, const std::vector<Cell>& cells) {
        const auto drawn = [](const Cell& cell) { return cell.glyph != 0; };
        const auto last = std::find_if(cells.rbegin(), cells.rend(), drawn);
        if (last == cells.rend()) return;
        const int end = static_cast<int>(cells.rend() - last);
        int column = static_cast<int>(std::find_if(cells.begin(), cells.end(), drawn) - cells.begin());
        sequence::appendCursorPosition(out_, row + 1, column + 1);
        for (int gap = 0; column < end; ++column) {
            const Cell& cell = cells[column];
            if (!cell.glyph) { ++gap; continue; }
            skip(gap);
            gap = 0;
            setColours(cell.foreground, cell.background);
            appendUtf8(out_, cell.glyph);
        }
    }

    std::string finish() {
        if (!out_.empty()) out_ += sequence::resetAttributes;
        return std::move(out_);
    }

private:
    // Blank cells are already black: short gaps as spaces (on black paper),
    // long ones jumped.
    void skip(int cells) {
        if (cells == 0) return;
        if (cells > 3 || background_ != none) {
            sequence::appendCursorForward(out_, cells);
        } else {
            out_.append(static_cast<std::size_t>(cells), ' ');
        }
    }

    // The first change also resets the other attributes.
    void setColours(ColourIndex foreground, ColourIndex background) {
        const bool first = !started_;
        if (!first && foreground == foreground_ && background == background_) return;
        ColourChange change;
        change.reset = first;
        if (first || foreground != foreground_) change.foreground = pictureColour(foreground);
        if (first || background != background_) change.background = pictureColour(background);
        out_ += colourSequence(depth_, change);
        started_ = true;
        foreground_ = foreground;
        background_ = background;
    }

    ColourDepth depth_;
    std::string out_;
    bool started_ = false;
    ColourIndex foreground_ = none, background_ = none;
};

// The same cell pixels, with no more than the widest useful number of cells.
TerminalSize boundedSize(const TerminalSize& size) {
    const CellPixelSize cell = cellPixelSize(size);
    TerminalSize bounded{std::min(size.columns, tuning::unicodeWidestColumns),
                         std::min(size.rows, tuning::unicodeTallestRows), 0, 0};
    bounded.pixelWidth = bounded.columns * cell.width;
    bounded.pixelHeight = bounded.rows * cell.height;
    return bounded;
}

}  // namespace

CellDots cellDots(CharacterSet set) {
    switch (set) {
        case CharacterSet::Braille:
        case CharacterSet::Ascii: return {2, 4};
        case CharacterSet::HalfBlocks: return {1, 2};
    }
    return {1, 1};
}

std::string unicodeShowPicture(const GraphicsScreen& screen, const TerminalSize& size, CharacterStyle style) {
    const CellArea area = fitPictureCells(boundedSize(size));
    if (area.columns == 0) return "";
    const CellDots perCell = cellDots(style.characters);
    const int dotsWide = area.columns * perCell.wide, dotsHigh = area.rows * perCell.high;
    const std::vector<Counts> dots = dotCounts(screen, dotsWide, dotsHigh);
    const bool braille = style.characters != CharacterSet::HalfBlocks;  // ASCII shades braille's dots
    // Braille colours whole cells, half blocks each dot.
    const std::vector<ColourIndex> colours = areaColours(dots, dotsWide, dotsHigh, braille ? perCell : CellDots{1, 1});

    CellWriter writer(style.colours);
    std::vector<Cell> cells(static_cast<std::size_t>(area.columns));
    for (int row = 0; row < area.rows; ++row) {
        const Counts* top = &dots[static_cast<std::size_t>(row) * perCell.high * dotsWide];
        for (int column = 0; column < area.columns; ++column) {
            if (braille) {
                const ColourIndex colour = colours[static_cast<std::size_t>(row) * area.columns + column];
                cells[column] = brailleCell(top + static_cast<std::size_t>(column) * perCell.wide, dotsWide, colour);
                if (style.characters == CharacterSet::Ascii) cells[column].glyph = asciiShade(cells[column].glyph);
            } else {
                const std::size_t upper = static_cast<std::size_t>(2 * row) * dotsWide + column;
                cells[column] = halfBlockCell(colours[upper], colours[upper + dotsWide]);
            }
        }
        writer.writeRow(row, cells);
    }
    return writer.finish();
}

}  // namespace landscape::terminal
