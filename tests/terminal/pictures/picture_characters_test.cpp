#include "terminal/pictures/picture_characters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <queue>

#include "terminal/pictures/picture_layout.h"
#include "tests/support/picture_test_screens.h"
#include "tests/terminal/pictures/picture_characters_decoder.h"

namespace landscape::terminal {
namespace {

using testing::PlayedScreen;

std::string describe(const TerminalSize& size) {
    return std::to_string(size.columns) + "x" + std::to_string(size.rows) + " cells, " +
           std::to_string(size.pixelWidth) + "x" + std::to_string(size.pixelHeight) + " pixels";
}

// Which dots a character shows, as (x, y) within the cell, with the colour
// each shows; nullopt for a character that is not of the set.
struct ShownDot { int x, y, colour; };
std::optional<std::vector<ShownDot>> dotsOf(CharacterSet set, const testing::PlayedCell& cell) {
    const char32_t c = cell.character;
    std::vector<ShownDot> dots;
    if (set == CharacterSet::Braille) {
        if (c < 0x2801 || c > 0x28FF) return std::nullopt;
        EXPECT_EQ(cell.background, 40);
        // Dots 1-2-3 down the left, 4-5-6 down the right, then 7 and 8 below.
        static constexpr std::pair<int, int> braille[8] = {{0, 0}, {0, 1}, {0, 2}, {1, 0},
                                                           {1, 1}, {1, 2}, {0, 3}, {1, 3}};
        for (int bit = 0; bit < 8; ++bit)
            if ((c - 0x2800) & (1u << bit)) dots.push_back({braille[bit].first, braille[bit].second, cell.foreground});
        return dots;
    }
    // Half blocks: the foreground draws the block, a background other than
    // black the other half.
    const bool paper = cell.background != 40;
    if (c == U'\u2588') return std::vector<ShownDot>{{0, 0, cell.foreground}, {0, 1, cell.foreground}};
    if (c == U'\u2580') dots.push_back({0, 0, cell.foreground});
    else if (c == U'\u2584') dots.push_back({0, 1, cell.foreground});
    else return std::nullopt;
    if (paper) dots.push_back({0, c == U'\u2580' ? 1 : 0, cell.background - 10});
    return dots;
}

struct DotGrid {
    int wide = 0, high = 0;
    std::vector<int> foreground;  // SGR of a set dot's colour; 0 where unset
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
            const auto dots = dotsOf(set, cell);
            EXPECT_TRUE(dots.has_value()) << "not of the set: " << static_cast<unsigned>(cell.character);
            if (!dots || column >= area.columns || row >= area.rows) continue;
            for (const ShownDot& dot : *dots)
                grid.foreground[static_cast<std::size_t>(row * perCell.high + dot.y) * grid.wide + column * perCell.wide + dot.x] = dot.colour;
        }
    }
    return grid;
}

// The source pixels [first, last) under dot `dot` of `dots`.
std::pair<int, int> pixelsUnder(int dot, int dots, int pixels) {
    const int first = dot * pixels / dots;
    return {first, std::max(first + 1, ((dot + 1) * pixels + dots - 1) / dots)};
}

// The pixels of each colour in a rectangle of the screen.
std::array<int, 4> countsUnder(const GraphicsScreen& screen, std::pair<int, int> xs, std::pair<int, int> ys) {
    std::array<int, 4> counts{};
    for (int y = ys.first; y < ys.second; ++y)
        for (int x = xs.first; x < xs.second; ++x) ++counts[screen.at(x, y) & 3];
    return counts;
}

constexpr int sgrOf[4] = {0, 36, 31, 37};

// The colour of most coloured pixels, land on a tie.
int majorityColour(const std::array<int, 4>& counts) {
    const int coloured = counts[1] + counts[2] + counts[3];
    if (coloured == 0) return 0;
    if (2 * counts[3] >= coloured) return 3;
    return counts[1] >= counts[2] ? 1 : 2;
}

class CharacterPictureTest : public ::testing::TestWithParam<CharacterSet> {
protected:
    DotGrid play(const GraphicsScreen& screen, const TerminalSize& size) {
        const std::string out = charactersShowPicture(screen, size, {GetParam(), ColourDepth::Palette});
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

TEST_P(CharacterPictureTest, EverySetPixelShowsAndEveryDotHasAPixelUnderIt) {
    const CellDots perCell = cellDots(GetParam());
    // Braille colours whole cells; half blocks each dot.
    const CellDots coloured = GetParam() == CharacterSet::Braille ? perCell : CellDots{1, 1};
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
            // The majority colour of each area (a braille cell, a half
            // block) and whether it has land, from the pixels under its dots.
            const int areasWide = dots.wide / coloured.wide, areasHigh = dots.high / coloured.high;
            std::vector<int> majority(static_cast<std::size_t>(areasWide) * areasHigh);
            std::vector<bool> hasLand(majority.size());
            for (int areaY = 0; areaY < areasHigh; ++areaY) {
                for (int areaX = 0; areaX < areasWide; ++areaX) {
                    std::array<int, 4> counts{};
                    for (int y = areaY * coloured.high; y < (areaY + 1) * coloured.high; ++y)
                        for (int x = areaX * coloured.wide; x < (areaX + 1) * coloured.wide; ++x) {
                            const auto under = countsUnder(screen, pixelsUnder(x, dots.wide, 320), pixelsUnder(y, dots.high, 200));
                            for (int c = 0; c < 4; ++c) counts[c] += under[c];
                        }
                    majority[static_cast<std::size_t>(areaY) * areasWide + areaX] = majorityColour(counts);
                    hasLand[static_cast<std::size_t>(areaY) * areasWide + areaX] = counts[3] > 0;
                }
            }
            const auto landAround = [&](int areaX, int areaY) {
                for (int j = std::max(0, areaY - 1); j <= std::min(areasHigh - 1, areaY + 1); ++j)
                    for (int i = std::max(0, areaX - 1); i <= std::min(areasWide - 1, areaX + 1); ++i)
                        if (majority[static_cast<std::size_t>(j) * areasWide + i] == 3) return true;
                return false;
            };
            for (int y = 0; y < dots.high; ++y) {
                for (int x = 0; x < dots.wide; ++x) {
                    if (!dots.at(x, y)) continue;
                    const int areaX = x / coloured.wide, areaY = y / coloured.high;
                    const std::size_t area = static_cast<std::size_t>(areaY) * areasWide + areaX;
                    const int colour = hasLand[area] && !landAround(areaX, areaY) ? 3 : majority[area];
                    wrongColour += dots.at(x, y) != sgrOf[colour];
                    const auto under = countsUnder(screen, pixelsUnder(x, dots.wide, 320), pixelsUnder(y, dots.high, 200));
                    spurious += under[1] + under[2] + under[3] == 0;
                }
            }
            EXPECT_EQ(missing, 0);
            EXPECT_EQ(wrongColour, 0);
            EXPECT_EQ(spurious, 0);
        }
    }
}

TEST(BraillePicture, TheCoastSitsWhereThePictureHasItAndLoneLandStaysLand) {
    // Cells of 4 x 5 pixels. Cells 0 and 1 of row 0 are all land; the cells
    // beside them hold some land rows over sea. Far off, a cell with one
    // land row in the sea, alone.
    const TerminalSize size{81, 41, 1620, 1230};  // 80 x 40 cells for the picture
    GraphicsScreen screen;
    const auto fillCell = [&](int column, int row, int landRows) {
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 4; ++x) screen.at(4 * column + x, 5 * row + y) = y < landRows ? 3 : 1;
    };
    fillCell(0, 0, 5);
    fillCell(1, 0, 5);
    fillCell(2, 0, 2);   // two fifths land, next to land: sea
    fillCell(2, 1, 3);   // three fifths: land
    fillCell(0, 1, 1);   // one fifth, next to land: sea
    fillCell(40, 20, 1); // one fifth, alone: land, or the land would vanish
    const auto played = testing::playCharacters(
        charactersShowPicture(screen, size, {CharacterSet::Braille, ColourDepth::Palette}), size.columns, size.rows);
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->at(1, 0).foreground, 37);
    EXPECT_EQ(played->at(2, 0).foreground, 36);
    EXPECT_EQ(played->at(2, 1).foreground, 37);
    EXPECT_EQ(played->at(0, 1).foreground, 36);
    EXPECT_EQ(played->at(40, 20).foreground, 37);
}

TEST_P(CharacterPictureTest, ExactColoursAreThePicturesOwn) {
    GraphicsScreen screen;
    testing::drawTestLine(screen, 0, 0, 319, 0, 3);
    testing::drawTestLine(screen, 0, 199, 319, 199, 1);
    const std::string out = charactersShowPicture(screen, {80, 24}, {GetParam(), ColourDepth::Exact});
    const auto played = testing::playCharacters(out, 80, 24);
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->at(10, 0).foreground, testing::exactColour | 0xAAAAAA);
    EXPECT_EQ(played->at(10, 0).background, testing::exactColour | 0x000000);
    EXPECT_EQ(played->at(10, 22).foreground, testing::exactColour | 0x00AAAA);
    EXPECT_EQ(out.find("\x1b[0;30"), std::string::npos) << "no palette colour";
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

TEST_P(CharacterPictureTest, ThinLinesStayConnectedAtEverySize) {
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

TEST_P(CharacterPictureTest, NothingIsWrittenWithoutRoom) {
    for (const TerminalSize& size : {TerminalSize{80, 1}, TerminalSize{0, 24}, TerminalSize{-5, -5}})
        EXPECT_EQ(charactersShowPicture(testing::wireframeScreen(), size, {GetParam(), ColourDepth::Palette}), "")
            << describe(size);
}

TEST_P(CharacterPictureTest, HugeTerminalsAreBounded) {
    const std::string out =
        charactersShowPicture(testing::wireframeScreen(), {60000, 60000}, {GetParam(), ColourDepth::Palette});
    const auto played = testing::playCharacters(out, characterPictureWidestColumns, characterPictureTallestRows);
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->writtenOutside, 0);
}

INSTANTIATE_TEST_SUITE_P(CharacterSets, CharacterPictureTest,
                         ::testing::Values(CharacterSet::Braille, CharacterSet::HalfBlocks), [](const auto& info) {
                             return std::string(info.param == CharacterSet::Braille ? "Braille" : "HalfBlocks");
                         });

}  // namespace
}  // namespace landscape::terminal
