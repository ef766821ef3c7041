#include "terminal/text_view.h"

#include <gtest/gtest.h>

#include <string>

namespace landscape::terminal {
namespace {

// Columns come before rows, then the pixel size, left at zero here. With 24 rows, the screen's row
// 25 is out of view.
const TerminalSize standard{80, 24, 0, 0};
const std::string greyOnBlack = "\x1b[0;37;40m";
// The colours come first because a terminal that paints erased cells does so in the background
// colour then in force.
const std::string clearAll = greyOnBlack + "\x1b[H\x1b[2J";
const std::string hideCursor = "\x1b[?25l";

// Rows and columns count from 1. The column only runs on to the right, so the text must fit in its
// row. Nothing is painted until the next paint().
void put(TextScreen& screen, int row, int column, std::string_view text, std::uint8_t attribute = 7) {
    for (char c : text) screen.at(row, column++) = TextCell{static_cast<std::uint8_t>(c), attribute};
}

// A view that has painted `screen` once, and the screen itself.
struct PaintedView {
    TextView view;
    TextScreen screen;
    TerminalSize size = standard;
    PaintedView() { paint(); }
    std::string paint() {
        std::string out;
        view.paint(screen, size, out);
        return out;
    }
};

TEST(AttributeSequence, MapsPcColoursToTerminalColours) {
    struct Case { std::uint8_t attribute; const char* expected; };
    const Case cases[] = {
        {0x07, "\x1b[0;37;40m"},    // light grey on black
        {0x70, "\x1b[0;30;47m"},    // black on light grey
        {0x1E, "\x1b[0;93;44m"},    // yellow on blue: blue and yellow swap places
        {0x0C, "\x1b[0;91;40m"},    // bright red
        {0x8F, "\x1b[0;97;40;5m"},  // blinking white
        {0x31, "\x1b[0;34;46m"},    // blue on cyan
    };
    for (const Case& c : cases) EXPECT_EQ(attributeSequence(c.attribute), c.expected) << int(c.attribute);
    // A 24-bit terminal gets the display's own shades.
    EXPECT_EQ(attributeSequence(0x07, ColourDepth::Exact), "\x1b[0;38;2;170;170;170m\x1b[48;2;0;0;0m");
    EXPECT_EQ(attributeSequence(0x9E, ColourDepth::Exact), "\x1b[0;38;2;255;255;85m\x1b[48;2;0;0;170;5m");
    EXPECT_EQ(attributeSequence(0x06, ColourDepth::Exact), "\x1b[0;38;2;170;85;0m\x1b[48;2;0;0;0m");
}

TEST(ShownCharacter, NoControlByteReachesTheTerminal) {
    EXPECT_EQ(shownCharacter('A'), 'A');
    EXPECT_EQ(shownCharacter(' '), ' ');
    EXPECT_EQ(shownCharacter('~'), '~');
    EXPECT_EQ(shownCharacter(0), ' ');
    // 27 starts an escape sequence and 155 is its one-byte form for ESC [, so either could turn
    // screen text into a command. Code 0 is left out because it shows as a blank.
    for (int code : {1, 7, 8, 10, 13, 27, 127, 128, 155, 255}) {
        EXPECT_EQ(shownCharacter(static_cast<std::uint8_t>(code)), '?') << code;
    }
}

TEST(TextView, FirstPaintClearsInTheConsoleColoursAndHidesTheCursor) {
    TextView view;
    TextScreen screen;
    std::string out;
    view.paint(screen, standard, out);
    EXPECT_EQ(out, clearAll + hideCursor);
}

TEST(TextView, FirstPaintWritesOnlyTheCellsThatAreNotBlank) {
    TextView view;
    TextScreen screen;
    put(screen, 4, 30, "AB");
    std::string out;
    view.paint(screen, standard, out);
    // One move serves both letters, since writing A carries the cursor to column 31.
    EXPECT_EQ(out, clearAll + "\x1b[4;30HAB" + hideCursor);
}

TEST(TextView, AnUnchangedScreenWritesNothing) {
    PaintedView painted;
    EXPECT_EQ(painted.paint(), "");
}

TEST(TextView, AChangedCellIsPositionedAndWritten) {
    PaintedView painted;
    put(painted.screen, 11, 21, "1");
    EXPECT_EQ(painted.paint(), "\x1b[11;21H1");
    put(painted.screen, 11, 22, "2");
    EXPECT_EQ(painted.paint(), "2");  // the cursor already stands there
}

TEST(TextView, ShortGapsAreRewrittenLongGapsArePositioned) {
    PaintedView painted;
    put(painted.screen, 5, 1, "A");
    put(painted.screen, 5, 5, "B");   // three unchanged blanks between
    put(painted.screen, 5, 20, "C");  // far away
    // After A the cursor is in column 2, and three blanks are shorter than the six bytes of a
    // move. After B it is in column 6, and 14 blanks would be longer than the seven-byte move to
    // column 20.
    EXPECT_EQ(painted.paint(), "\x1b[5;1HA   B\x1b[5;20HC");
}

TEST(TextView, TheNextRowStartsWithCarriageReturnAndLineFeed) {
    PaintedView painted;
    put(painted.screen, 12, 1, "N");
    put(painted.screen, 13, 1, "W");
    EXPECT_EQ(painted.paint(), "\x1b[12;1HN\r\nW");
    put(painted.screen, 13, 2, "x");  // cursor now after "W" on row 13
    put(painted.screen, 14, 1, "y");
    EXPECT_EQ(painted.paint(), "x\r\ny");
    put(painted.screen, 14, 80, "z");
    put(painted.screen, 15, 1, "q");
    // After the last column the terminal's cursor waits to wrap: positioned afresh.
    EXPECT_EQ(painted.paint(), "\x1b[14;80Hz\x1b[15;1Hq");
}

TEST(TextView, AnAttributeChangeIsWrittenOnceForARun) {
    PaintedView painted;
    put(painted.screen, 2, 2, "ab", 0x1E);
    put(painted.screen, 2, 4, "c");
    // The first paint left grey on black in force, so the run needs one change before it and one
    // back for c.
    EXPECT_EQ(painted.paint(), "\x1b[2;2H\x1b[0;93;44mab\x1b[0;37;40mc");
}

TEST(TextView, TheCursorShowsAtTheCursorCellOnlyWhileVisible) {
    PaintedView painted;
    painted.screen.cursorVisible = true;
    painted.screen.cursorRow = 11;
    painted.screen.cursorColumn = 21;
    EXPECT_EQ(painted.paint(), "\x1b[11;21H\x1b[?25h");
    EXPECT_EQ(painted.paint(), "");
    put(painted.screen, 11, 21, "7");
    painted.screen.cursorColumn = 22;
    EXPECT_EQ(painted.paint(), "7");  // written where the cursor stood; it moves on by itself
    painted.screen.cursorVisible = false;
    EXPECT_EQ(painted.paint(), hideCursor);
}

TEST(TextView, OnlyWhatFitsASmallTerminalIsPainted) {
    PaintedView painted;
    painted.size = {60, 20, 0, 0};
    painted.screen.cursorRow = painted.screen.cursorColumn = 1;
    // The new size causes a full repaint; dropping it here leaves only differences for the checks
    // below.
    painted.paint();
    put(painted.screen, 21, 1, "hidden row");
    put(painted.screen, 3, 61, "hidden column");
    EXPECT_EQ(painted.paint(), "");
    put(painted.screen, 3, 55, "edge!!");
    // Six characters from column 55 end exactly in column 60, the last one in view.
    EXPECT_EQ(painted.paint(), "\x1b[3;55Hedge!!");
}

TEST(TextView, ASmallTerminalKeepsTheCursorsRowAndColumnInView) {
    PaintedView painted;
    // Screen row 11 becomes terminal row 11 - 4 + 1 = 8, and the R in column 1 falls off the left
    // edge.
    painted.size = {20, 8, 0, 0};
    put(painted.screen, 11, 1, "Random Number Seed?");
    painted.screen.cursorVisible = true;
    painted.screen.cursorRow = 11;
    painted.screen.cursorColumn = 21;
    // Rows 4 to 11 and columns 2 to 21: the prompt on the last row, the cursor in the last column.
    EXPECT_EQ(painted.paint(), clearAll + "\x1b[8;1Handom Number Seed? \x1b[?25h");
    painted.size = standard;  // grown again: everything in its place
    // The final blank carries the cursor from column 20 to 21. It is already visible, so it is not
    // shown again.
    EXPECT_EQ(painted.paint(), clearAll + "\x1b[11;1HRandom Number Seed? ");
}

TEST(TextView, WhereErasingDoesNotPaintTheClearWritesEveryCell) {
    // With the second argument false, each row of the 3 by 2 terminal is filled with blanks after
    // the erase, and the cursor then goes home.
    TextView view(ColourDepth::Palette, false);
    TextScreen screen;
    std::string out;
    view.paint(screen, {3, 2, 0, 0}, out);
    EXPECT_EQ(out, clearAll + "\x1b[1;1H   \x1b[2;1H   \x1b[H" + hideCursor);
}

TEST(TextView, TheCursorIsLightGreyWhereTheTerminalTakesItsColour) {
    TextScreen screen;
    screen.cursorVisible = true;
    for (const bool colour : {false, true}) {
        TextView view(ColourDepth::Palette, true, colour);
        std::string out;
        view.paint(screen, standard, out);
        // Comparing with the flag also proves that the sequence is absent when the flag is false.
        EXPECT_EQ(out.find("\x1b]12;#aaaaaa\x1b\\") != std::string::npos, colour);
        out.clear();
        view.paint(screen, standard, out);
        EXPECT_EQ(out, "") << "set once";
    }
}

TEST(TextView, Row25IsShownOnlyWhenTheTerminalHasIt) {
    PaintedView painted;
    put(painted.screen, 25, 1, "row 25");
    EXPECT_EQ(painted.paint(), "");
    painted.size = {80, 25, 0, 0};
    EXPECT_EQ(painted.paint(), clearAll + "\x1b[25;1Hrow 25");
}

TEST(TextView, ANewSizeOrForgettingPaintsEverythingAgain) {
    PaintedView painted;
    put(painted.screen, 4, 30, "TITLE");
    painted.paint();
    painted.size = {100, 30, 0, 0};
    EXPECT_EQ(painted.paint(), clearAll + "\x1b[4;30HTITLE");
    painted.view.forget();
    // A new size repaints the cells but still knows that the cursor is hidden; forget() drops that
    // too, so the hiding sequence is sent again.
    EXPECT_EQ(painted.paint(), clearAll + "\x1b[4;30HTITLE" + hideCursor);
}

TEST(TextView, PlaceCursorMovesToTheCursorCellWithinTheTerminal) {
    PaintedView painted;
    painted.screen.cursorRow = 15;
    painted.screen.cursorColumn = 24;
    std::string out;
    painted.view.placeCursor(painted.screen, painted.size, out);
    EXPECT_EQ(out, "\x1b[15;24H");
    out.clear();
    painted.view.placeCursor(painted.screen, {60, 10, 0, 0}, out);
    // Row 15 does not fit in 10 rows, so the cursor lands on the last one; column 24 fits and
    // stays.
    EXPECT_EQ(out, "\x1b[10;24H");
}

}  // namespace
}  // namespace landscape::terminal
