#include "terminal/pictures/picture_characters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "screens/palette.h"
#include "terminal/bytes/escape_sequences.h"
#include "terminal/pictures/picture_layout.h"

namespace landscape::terminal {

namespace {

using ColourIndex = std::uint8_t;
using colour_index::land;
using colour_index::red;  // never drawn by the program
using colour_index::sea;
constexpr ColourIndex none = colour_index::background;  // nothing drawn

// The coloured pixels (sea, red, land) under a dot or an area of dots, as
// three 21-bit counts in one word: adding a pixel, or a dot to its area, is
// one addition. A dot covers at most the screen's 64,000 pixels and an area
// at most 8 dots, so no count runs over into the next.
using PackedCounts = std::uint64_t;
constexpr int countBits = 21;
constexpr PackedCounts pixelCount[4] = {0, 1, PackedCounts{1} << countBits, PackedCounts{1} << (2 * countBits)};

std::uint32_t countOf(PackedCounts counts, ColourIndex colour) {
    return static_cast<std::uint32_t>(counts >> (countBits * (colour - 1))) & ((1u << countBits) - 1);
}

// The colour most of the coloured pixels have, land on a tie.
ColourIndex majorityColour(PackedCounts counts) {
    const std::uint32_t ofSea = countOf(counts, sea), ofRed = countOf(counts, red), ofLand = countOf(counts, land);
    const std::uint32_t coloured = ofSea + ofRed + ofLand;
    if (coloured == 0) return none;
    if (2 * ofLand >= coloured) return land;
    return ofSea >= ofRed ? sea : red;
}

// The source pixels [first, last) that lie under dot `dot` of `dots`, at
// least one even when dots are smaller than pixels.
struct Span {
    int first, last;
};
Span pixelsUnderDot(int dot, int dots, int pixels) {
    const long long first = 1LL * dot * pixels / dots;
    const long long last = (1LL * (dot + 1) * pixels + dots - 1) / dots;
    return {static_cast<int>(first), static_cast<int>(std::max(last, first + 1))};
}

// What the characters need of the dots, area by area (an area is a braille
// cell or a half block's dot), a few bytes each: the dots are counted one
// row of areas at a time and never kept, so that a large window costs
// neither memory nor the first touch of it.
struct Areas {
    int wide = 0, high = 0;
    std::vector<ColourIndex> colours;   // the majority's colour
    std::vector<std::uint8_t> hasLand;  // any land pixel under the area
    std::vector<std::uint8_t> setDots;  // a bit for each dot with a coloured pixel under it
    std::size_t at(int x, int y) const { return static_cast<std::size_t>(y) * wide + x; }
};

// The bit of the dot at (x, y) of an area: the braille dot numbering, dots
// 1-2-3 down the left, 4-5-6 down the right, 7 and 8 below.
unsigned dotBit(int x, int y) { return 1u << (y == 3 ? 6 + x : 3 * x + y); }

Areas countAreas(const GraphicsScreen& screen, int dotsWide, int dotsHigh, CellDots perArea) {
    Areas areas;
    areas.wide = dotsWide / perArea.wide;
    areas.high = dotsHigh / perArea.high;
    const std::size_t count = static_cast<std::size_t>(areas.wide) * areas.high;
    areas.colours.resize(count);
    areas.hasLand.resize(count);
    areas.setDots.resize(count);
    std::vector<Span> columns(static_cast<std::size_t>(dotsWide));
    for (int i = 0; i < dotsWide; ++i) columns[i] = pixelsUnderDot(i, dotsWide, GraphicsScreen::width);
    std::vector<PackedCounts> rowOfAreas(static_cast<std::size_t>(areas.wide));
    std::vector<PackedCounts> underColumn(GraphicsScreen::width);
    for (int y = 0; y < areas.high; ++y) {
        std::fill(rowOfAreas.begin(), rowOfAreas.end(), PackedCounts{0});
        for (int j = 0; j < perArea.high; ++j) {
            // The pixels of each column under this row of dots, then of each dot.
            const Span rows = pixelsUnderDot(y * perArea.high + j, dotsHigh, GraphicsScreen::height);
            std::fill(underColumn.begin(), underColumn.end(), PackedCounts{0});
            for (int row = rows.first; row < rows.last; ++row) {
                const std::uint8_t* pixels = &screen.pixels[static_cast<std::size_t>(row) * GraphicsScreen::width];
                for (int x = 0; x < GraphicsScreen::width; ++x) underColumn[x] += pixelCount[pixels[x] & 3];
            }
            for (int x = 0; x < areas.wide; ++x) {
                for (int k = 0; k < perArea.wide; ++k) {
                    const Span under = columns[static_cast<std::size_t>(x) * perArea.wide + k];
                    PackedCounts dot = 0;
                    for (int column = under.first; column < under.last; ++column) dot += underColumn[column];
                    if (dot != 0) areas.setDots[areas.at(x, y)] |= static_cast<std::uint8_t>(dotBit(k, j));
                    rowOfAreas[x] += dot;
                }
            }
        }
        for (int x = 0; x < areas.wide; ++x) {
            areas.colours[areas.at(x, y)] = majorityColour(rowOfAreas[x]);
            areas.hasLand[areas.at(x, y)] = countOf(rowOfAreas[x], land) > 0;
        }
    }
    return areas;
}

// The colour of each area: the majority's, so that the coast sits where the
// picture has it. Only land that would show nowhere around it stays land: a
// thin land line across the sea must not vanish.
std::vector<ColourIndex> areaColours(const Areas& areas) {
    const int wide = areas.wide, high = areas.high;
    const auto landAround = [&](int x, int y) {
        for (int j = std::max(0, y - 1); j <= std::min(high - 1, y + 1); ++j)
            for (int i = std::max(0, x - 1); i <= std::min(wide - 1, x + 1); ++i)
                if (areas.colours[areas.at(i, j)] == land) return true;
        return false;
    };
    std::vector<ColourIndex> kept = areas.colours;
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x)
            if (areas.hasLand[areas.at(x, y)] && !landAround(x, y)) kept[areas.at(x, y)] = land;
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

// A braille cell: its set dots are the character's.
Cell brailleCell(std::uint8_t setDots, ColourIndex colour) {
    if (setDots == 0) return {};
    return {U'\u2800' + setDots, colour, none};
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
            if (!cell.glyph) {
                ++gap;
                continue;
            }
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
    TerminalSize bounded{std::min(size.columns, characterPictureWidestColumns),
                         std::min(size.rows, characterPictureTallestRows), 0, 0};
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

std::string charactersShowPicture(const GraphicsScreen& screen, const TerminalSize& size, CharacterStyle style) {
    const CellArea area = fitPictureCells(boundedSize(size));
    if (area.columns == 0) return "";
    const CellDots perCell = cellDots(style.characters);
    const int dotsWide = area.columns * perCell.wide, dotsHigh = area.rows * perCell.high;
    const bool braille = style.characters != CharacterSet::HalfBlocks;  // ASCII shades braille's dots
    // Braille colours whole cells, half blocks each dot.
    const Areas areas = countAreas(screen, dotsWide, dotsHigh, braille ? perCell : CellDots{1, 1});
    const std::vector<ColourIndex> colours = areaColours(areas);

    CellWriter writer(style.colours);
    std::vector<Cell> cells(static_cast<std::size_t>(area.columns));
    for (int row = 0; row < area.rows; ++row) {
        for (int column = 0; column < area.columns; ++column) {
            if (braille) {
                const std::size_t cell = areas.at(column, row);
                cells[column] = brailleCell(areas.setDots[cell], colours[cell]);
                if (style.characters == CharacterSet::Ascii) cells[column].glyph = asciiShade(cells[column].glyph);
            } else {
                const std::size_t upper = areas.at(column, 2 * row);
                cells[column] = halfBlockCell(colours[upper], colours[upper + dotsWide]);
            }
        }
        writer.writeRow(row, cells);
    }
    return writer.finish();
}

}  // namespace landscape::terminal
