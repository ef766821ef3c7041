// The incremental painter against a terminal emulator: after any series of
// changes, painted change by change, the terminal shows the text screen, in
// its colours.

#include <gtest/gtest.h>

#include <random>

#include "terminal/text_view.h"
#include "virtual_terminal.h"

namespace landscape::e2e {
namespace {

using terminal::TerminalSize;
using terminal::TextView;

// The screen cell at the terminal's top left, less one: a terminal smaller
// than the text window shows the part that ends at the cursor's row and column.
struct Offset {
    int rows = 0, columns = 0;
};
Offset viewOffset(const TextScreen& screen, const TerminalSize& size) {
    if (size.rows >= 24 && size.columns >= 80) return {};
    return {std::max(0, screen.cursorRow - std::min(size.rows, 25)),
            std::max(0, screen.cursorColumn - std::min(size.columns, 80))};
}

// The row as the terminal should show it: the cells that fit, blanks at the end left out.
std::string expectedRow(const TextScreen& screen, int row, int columns, Offset offset = {}) {
    std::string text;
    for (int column = 1; column <= std::min(columns, TextScreen::columns); ++column) {
        text += terminal::shownCharacter(screen.at(row + offset.rows, column + offset.columns).code);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// One random change of the kinds the console makes: a character typed, a
// row written, a row blanked, a scroll, the cursor shown or moved.
void changeAtRandom(TextScreen& screen, std::mt19937& random) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int row = pick(1, TextScreen::rows);
    switch (pick(0, 5)) {
        case 0: screen.at(row, pick(1, TextScreen::columns)).code = static_cast<std::uint8_t>(pick(0, 255)); break;
        case 1:
            for (int column = pick(1, 80), end = pick(column, 80); column <= end; ++column) {
                screen.at(row, column).code = static_cast<std::uint8_t>(pick(33, 126));
            }
            break;
        case 2: screen.cells[row - 1].fill(TextCell{}); break;
        case 3:
            std::rotate(screen.cells.begin(), screen.cells.begin() + 1, screen.cells.begin() + 24);
            screen.cells[23].fill(TextCell{});
            break;
        case 4: screen.at(row, pick(1, 80)).attribute = static_cast<std::uint8_t>(pick(0, 255)); break;
        default:
            screen.cursorVisible = pick(0, 1) == 1;
            screen.cursorRow = pick(1, 24);
            screen.cursorColumn = pick(1, 80);
    }
}

// The terminal's palette index of a PC colour: the terminal counts red
// first, the PC blue first; 8 and up are the bright ones.
int terminalIndex(int pcColour) {
    constexpr int byPcOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return byPcOrder[pcColour & 7] + (pcColour & 8);
}

// Every cell's background, and the foreground of those that show a
// character, as the cell's attribute has them.
void expectColours(const VirtualTerminal& terminal, const TextScreen& screen, Offset offset, int rows, int columns,
                   int step) {
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const TextCell cell = screen.at(row + offset.rows, column + offset.columns);
            const VirtualTerminal::Colours shown = terminal.colours(row, column);
            ASSERT_EQ(shown.background, terminalIndex(cell.attribute >> 4 & 7))
                << "row " << row << " column " << column << " after step " << step;
            if (terminal::shownCharacter(cell.code) == ' ') continue;
            ASSERT_EQ(shown.foreground, terminalIndex(cell.attribute & 15))
                << "row " << row << " column " << column << " after step " << step;
        }
    }
}

void expectShown(const VirtualTerminal& terminal, const TextScreen& screen, const TerminalSize& size,
                 int step) {
    const int rows = std::min(size.rows, TextScreen::rows);
    const Offset offset = viewOffset(screen, size);
    for (int row = 1; row <= rows; ++row) {
        ASSERT_EQ(terminal.rowText(row), expectedRow(screen, row, size.columns, offset))
            << "row " << row << " after step " << step;
    }
    ASSERT_NO_FATAL_FAILURE(
        expectColours(terminal, screen, offset, rows, std::min(size.columns, TextScreen::columns), step));
    const int cursorRow = screen.cursorRow - offset.rows, cursorColumn = screen.cursorColumn - offset.columns;
    const bool cursorShown = screen.cursorVisible && cursorRow <= rows && cursorColumn <= size.columns;
    ASSERT_EQ(terminal.cursorVisible(), cursorShown) << "step " << step;
    if (cursorShown) {
        ASSERT_EQ(terminal.cursorRow(), cursorRow) << "step " << step;
        ASSERT_EQ(terminal.cursorColumn(), cursorColumn) << "step " << step;
    }
}

TEST(TextViewOnATerminal, ShowsTheScreenAfterEveryChangeAtEverySize) {
    const TerminalSize sizes[] = {{80, 24, 0, 0}, {80, 25, 0, 0}, {132, 43, 0, 0}, {60, 20, 0, 0}, {20, 8, 0, 0}};
    // Erasing paints in libvterm: both ways of clearing must show the same.
    for (const bool erasePaints : {true, false}) {
        for (const TerminalSize& size : sizes) {
            std::mt19937 random(20240601);
            VirtualTerminal terminal(size.rows, size.columns);
            TextView view(terminal::ColourDepth::Palette, erasePaints);
            TextScreen screen;
            for (int step = 0; step < 400; ++step) {
                const int changes = std::uniform_int_distribution<int>(1, 6)(random);
                for (int i = 0; i < changes; ++i) changeAtRandom(screen, random);
                std::string out;
                view.paint(screen, size, out);
                terminal.feed(out);
                ASSERT_NO_FATAL_FAILURE(expectShown(terminal, screen, size, step))
                    << size.columns << "x" << size.rows << (erasePaints ? "" : ", every cell written");
            }
        }
    }
}

TEST(TextViewOnATerminal, ColoursFollowTheAttributes) {
    VirtualTerminal terminal(24, 80);
    TextView view;
    TextScreen screen;
    screen.at(3, 3) = TextCell{'A', 0x1E};  // yellow on blue
    screen.at(3, 4) = TextCell{'B', 0x07};
    std::string out;
    view.paint(screen, {80, 24, 0, 0}, out);
    terminal.feed(out);
    EXPECT_EQ(terminal.colours(3, 3).foreground, 11);
    EXPECT_EQ(terminal.colours(3, 3).background, 4);
    EXPECT_EQ(terminal.colours(3, 4).foreground, 7);
    EXPECT_EQ(terminal.colours(3, 4).background, 0);
    EXPECT_EQ(terminal.colours(24, 80).background, 0);  // the clear paints black
}

}  // namespace
}  // namespace landscape::e2e
