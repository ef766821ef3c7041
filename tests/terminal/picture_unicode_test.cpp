#include "terminal/picture_unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <queue>

#include "terminal/picture_layout.h"
#include "tests/terminal/picture_test_screens.h"
#include "tests/terminal/picture_unicode_decoder.h"

namespace landscape::terminal {
namespace {

using testing::PlayedScreen;

std::string describe(const TerminalSize& size) {
    return std::to_string(size.columns) + "x" + std::to_string(size.rows) + " cells, " +
           std::to_string(size.pixelWidth) + "x" + std::to_string(size.pixelHeight) + " pixels";
}

// Which dots a character shows, as (x, y) within the cell; nullopt for a
// character that is not of the set.
std::optional<std::vector<std::pair<int, int>>> dotsOf(CharacterSet set, char32_t c) {
    std::vector<std::pair<int, int>> dots;
    if (set == CharacterSet::Braille) {
        if (c < 0x2801 || c > 0x28FF) return std::nullopt;
        // Dots 1-2-3 down the left, 4-5-6 down the right, then 7 and 8 below.
        static constexpr std::pair<int, int> braille[8] = {{0, 0}, {0, 1}, {0, 2}, {1, 0},
                                                           {1, 1}, {1, 2}, {0, 3}, {1, 3}};
        for (int bit = 0; bit < 8; ++bit)
            if ((c - 0x2800) & (1u << bit)) dots.push_back(braille[bit]);
        return dots;
    }
    const std::u32string blocks = set == CharacterSet::Quadrants
        ? U" \u2598\u259D\u2580\u2596\u258C\u259E\u259B\u2597\u259A\u2590\u259C\u2584\u2599\u259F\u2588"
        : U" \u2580\u2584\u2588";
    const std::size_t bits = blocks.find(c);
    if (bits == std::u32string::npos || bits == 0) return std::nullopt;
    const int wide = set == CharacterSet::Quadrants ? 2 : 1;
    for (int bit = 0; bit < 4; ++bit)
        if (bits & (1u << bit)) dots.push_back({bit % wide, bit / wide});
    return dots;
}

struct DotGrid {
    int wide = 0, high = 0;
    std::vector<int> foreground;  // SGR of the cell a set dot is in; 0 where unset
    int at(int x, int y) const { return foreground[static_cast<std::size_t>(y) * wide + x]; }
};

// The dots the played cells show over the picture's area.
DotGrid playedDots(const PlayedScreen& played, CellArea area, CharacterSet set) {
    const CellDots perCell = cellDots(set);
    DotGrid grid{area.columns * perCell.wide, area.rows * perCell.high, {}};
    grid.foreground.assign(static_cast<std::size_t>(grid.wide) * grid.high, 0);
    for (int row = 0; row < played.rows; ++row) {
        for (int column = 0; column < played.columns; ++column) {
            const auto& cell = played.at(column, row);
            if (cell.character == 0 || cell.character == U' ') continue;
            EXPECT_TRUE(column < area.columns && row < area.rows) << "drawn outside the picture";
            EXPECT_EQ(cell.background, 40);
            const auto dots = dotsOf(set, cell.character);
            EXPECT_TRUE(dots.has_value()) << "not of the set: " << static_cast<unsigned>(cell.character);
            if (!dots || column >= area.columns || row >= area.rows) continue;
            for (auto [x, y] : *dots)
                grid.foreground[static_cast<std::size_t>(row * perCell.high + y) * grid.wide + column * perCell.wide + x] = cell.foreground;
        }
    }
    return grid;
}

// The source pixels [first, last) under dot `dot` of `dots`.
std::pair<int, int> pixelsUnder(int dot, int dots, int pixels) {
    // The start rounds down and the end up, so neighbouring dots share a pixel that lies under
    // both. With 158 dots over 320 pixels, dot 0 covers [0, 3) and dot 1 covers [2, 5).
    const int first = dot * pixels / dots;
    return {first, std::max(first + 1, ((dot + 1) * pixels + dots - 1) / dots)};
}

int strongestUnder(const GraphicsScreen& screen, std::pair<int, int> xs, std::pair<int, int> ys) {
    int strongest = 0;
    for (int y = ys.first; y < ys.second; ++y)
        for (int x = xs.first; x < xs.second; ++x) strongest = std::max<int>(strongest, screen.at(x, y));
    return strongest;
}

constexpr int sgrOf[4] = {0, 36, 31, 37};

class UnicodePictureTest : public ::testing::TestWithParam<CharacterSet> {
protected:
    DotGrid play(const GraphicsScreen& screen, const TerminalSize& size) {
        const std::string out = unicodeShowPicture(screen, size, GetParam());
        const std::optional<PlayedScreen> played = testing::playCharacters(out, size.columns, size.rows);
        EXPECT_TRUE(played.has_value());
        if (!played) return {};
        EXPECT_EQ(played->writtenOutside, 0);
        for (int column = 0; column < size.columns; ++column)
            EXPECT_EQ(played->at(column, size.rows - 1).character, 0u) << "wrote into the last row";
        EXPECT_EQ(played->sgrWithoutChange, 0);
        EXPECT_EQ(played->endsWithReset, !out.empty());
        return playedDots(*played, fitPictureCells(size), GetParam());
    }
};

TEST_P(UnicodePictureTest, EverySetPixelShowsAndEveryDotHasAPixelUnderIt) {
    const CellDots perCell = cellDots(GetParam());
    for (const auto& [name, screen] : testing::testScreens()) {
        for (const TerminalSize& size : testing::testTerminalSizes()) {
            SCOPED_TRACE(name + " at " + describe(size));
            const DotGrid dots = play(screen, size);
            ASSERT_GT(dots.wide, 0);
            int missing = 0, wrongColour = 0, spurious = 0;
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 320; ++x) {
                    if (screen.at(x, y)) missing += dots.at(x * dots.wide / 320, y * dots.high / 200) == 0;
                }
            }
            for (int cellY = 0; cellY < dots.high; cellY += perCell.high) {
                for (int cellX = 0; cellX < dots.wide; cellX += perCell.wide) {
                    // One colour per cell: the strongest under the whole cell, land first.
                    const int strongest = strongestUnder(screen,
                        {pixelsUnder(cellX, dots.wide, 320).first, pixelsUnder(cellX + perCell.wide - 1, dots.wide, 320).second},
                        {pixelsUnder(cellY, dots.high, 200).first, pixelsUnder(cellY + perCell.high - 1, dots.high, 200).second});
                    for (int y = cellY; y < cellY + perCell.high; ++y) {
                        for (int x = cellX; x < cellX + perCell.wide; ++x) {
                            if (!dots.at(x, y)) continue;
                            wrongColour += dots.at(x, y) != sgrOf[strongest];
                            spurious += strongestUnder(screen, pixelsUnder(x, dots.wide, 320), pixelsUnder(y, dots.high, 200)) == 0;
                        }
                    }
                }
            }
            EXPECT_EQ(missing, 0);
            EXPECT_EQ(wrongColour, 0);
            EXPECT_EQ(spurious, 0);
        }
    }
}

// The number of 8-connected groups of set dots.
int dotGroups(const DotGrid& dots) {
    std::vector<bool> seen(dots.foreground.size());
    int groups = 0;
    for (int start = 0; start < static_cast<int>(seen.size()); ++start) {
        if (!dots.foreground[start] || seen[start]) continue;
        ++groups;
        std::queue<int> next;
        next.push(start);
        // Marked when queued and not when taken out, so no dot enters the queue twice.
        seen[start] = true;
        while (!next.empty()) {
            const int x = next.front() % dots.wide, y = next.front() / dots.wide;
            next.pop();
            for (int ny = std::max(0, y - 1); ny <= std::min(dots.high - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(dots.wide - 1, x + 1); ++nx)
                    if (const int i = ny * dots.wide + nx; dots.foreground[i] && !seen[i]) {
                        seen[i] = true;
                        next.push(i);
                    }
        }
    }
    return groups;
}

// One group means the line is there and whole: a gap would give two, an empty picture none. The
// four lines are a shallow one, a steep one, a corner-to-corner one and one drawn from right to
// left.
TEST_P(UnicodePictureTest, ThinLinesStayConnectedAtEverySize) {
    struct Line { int x0, y0, x1, y1; };
    for (const Line line : {Line{0, 100, 319, 140}, Line{10, 0, 30, 199}, Line{0, 0, 319, 199}, Line{300, 10, 20, 12}}) {
        GraphicsScreen screen;
        testing::drawTestLine(screen, line.x0, line.y0, line.x1, line.y1, 1);
        for (const TerminalSize& size : testing::testTerminalSizes()) {
            SCOPED_TRACE(describe(size) + " line from " + std::to_string(line.x0) + "," + std::to_string(line.y0));
            EXPECT_EQ(dotGroups(play(screen, size)), 1);
        }
    }
}

TEST_P(UnicodePictureTest, NothingIsWrittenWithoutRoom) {
    for (const TerminalSize& size : {TerminalSize{80, 1}, TerminalSize{0, 24}, TerminalSize{-5, -5}})
        EXPECT_EQ(unicodeShowPicture(testing::wireframeScreen(), size, GetParam()), "") << describe(size);
}

TEST_P(UnicodePictureTest, HugeTerminalsAreBounded) {
    const std::string out = unicodeShowPicture(testing::wireframeScreen(), {60000, 60000}, GetParam());
    const auto played = testing::playCharacters(out, unicodeWidestColumns, unicodeTallestRows);
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->writtenOutside, 0);
}

INSTANTIATE_TEST_SUITE_P(CharacterSets, UnicodePictureTest,
                         ::testing::Values(CharacterSet::Braille, CharacterSet::Quadrants, CharacterSet::HalfBlocks),
                         [](const auto& info) {
                             switch (info.param) {
                                 case CharacterSet::Braille: return std::string("Braille");
                                 case CharacterSet::Quadrants: return std::string("Quadrants");
                                 case CharacterSet::HalfBlocks: return std::string("HalfBlocks");
                             }
                             return std::string("Unknown");
                         });

}  // namespace
}  // namespace landscape::terminal
