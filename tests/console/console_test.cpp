#include "console/console.h"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"

namespace landscape {
namespace {

using testing::FakePlatform;
using testing::InputBatch;
using testing::line;
using testing::rowText;
using testing::typed;

class ConsoleTest : public ::testing::Test {
protected:
    explicit ConsoleTest(std::vector<InputBatch> batches = {}) : platform(std::move(batches)) {
        console.clearScreen();
    }
    void moveTo(int row, int column) { console.moveCursor(row, column); }
    // Typed now: the console takes them at its next look at the keyboard.
    void give(std::vector<Keystroke> keys) { platform.typeNow(keys); }
    std::string row(int r) const { return rowText(console.screen(), r); }

    FakePlatform platform;
    GraphicsScreen graphics;
    Console console{platform, graphics};
};

TEST_F(ConsoleTest, WriteTextWrapsAtTheRightEdge) {
    moveTo(3, 78);
    console.writeText("abcde");
    EXPECT_EQ(row(3), std::string(77, ' ') + "abc");
    EXPECT_EQ(row(4), "de");
    EXPECT_EQ(console.screen().cursorRow, 4);
    EXPECT_EQ(console.screen().cursorColumn, 3);
}

TEST_F(ConsoleTest, TextEndingInColumn80LeavesTheCursorOnTheNextRow) {
    moveTo(5, 71);
    console.printText("0123456789");
    EXPECT_EQ(console.screen().cursorRow, 6);
    EXPECT_EQ(console.screen().cursorColumn, 1);
    console.printLineEnd();
    EXPECT_EQ(console.screen().cursorRow, 7);
    EXPECT_EQ(row(6), "");
}

TEST_F(ConsoleTest, PrintTextStartsANewRowWhenItDoesNotFit) {
    moveTo(2, 72);
    console.printText("0123456789");  // 9 cells left
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "0123456789");
    moveTo(8, 72);
    console.writeText("0123456789");  // no fit rule
    EXPECT_EQ(row(8), std::string(71, ' ') + "012345678");
    EXPECT_EQ(row(9), "9");
}

TEST_F(ConsoleTest, LineEndOnTheLastRowScrollsTheWindowOnly) {
    for (int r = 1; r <= 24; ++r) {
        moveTo(r, 1);
        console.writeText("row " + std::to_string(r));
    }
    moveTo(25, 1);
    console.writeText("#");  // row 25 is never written by a line end; it must not move
    moveTo(24, 10);
    console.printLineEnd();
    EXPECT_EQ(row(1), "row 2");
    EXPECT_EQ(row(23), "row 24");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "#");
    EXPECT_EQ(console.screen().cursorRow, 24);
    EXPECT_EQ(console.screen().cursorColumn, 1);
}

TEST_F(ConsoleTest, LineEndDoesNotBlankTheRestOfTheRow) {
    console.writeText("abcdef");
    moveTo(1, 3);
    console.printLineEnd();
    EXPECT_EQ(row(1), "abcdef");
}

TEST_F(ConsoleTest, ClearScreenBlanksAllRowsAndHomesTheCursor) {
    moveTo(25, 1);
    console.writeText("x");
    moveTo(12, 40);
    console.showCursor(true);
    console.clearScreen();
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), "");
    EXPECT_EQ(console.screen().cursorRow, 1);
    EXPECT_EQ(console.screen().cursorColumn, 1);
    EXPECT_FALSE(console.screen().cursorVisible);
    EXPECT_EQ(console.screen().at(25, 80), (TextCell{' ', 7}));
}

TEST_F(ConsoleTest, ProgressLineIsNineteenCharacters) {
    console.printText("WORKING ON LEVEL");
    console.printNumber(1);
    EXPECT_EQ(console.screen().cursorColumn, 20);
    EXPECT_EQ(rowText(console.screen(), 1), "WORKING ON LEVEL 1");
}

TEST_F(ConsoleTest, ReadLineEditsWithBackspaceLeftArrowAndEscape) {
    console.writeText("? ");
    give(typed("12x"));
    give({Keystroke::character(char_code::backspace)});
    give(typed("3y"));
    give({Keystroke::extended(key_code::left)});
    give(typed("4"));
    give(line(""));
    EXPECT_EQ(console.readLine(), "1234");
    EXPECT_EQ(row(1), "? 1234");
    EXPECT_EQ(console.screen().cursorColumn, 7);
    EXPECT_FALSE(console.screen().cursorVisible);

    moveTo(2, 1);
    console.writeText("? ");
    give(typed("abc"));
    give({Keystroke::character(char_code::escape)});
    give(typed("7"));
    give(line(""));
    EXPECT_EQ(console.readLine(), "7");
    EXPECT_EQ(row(2), "? 7");
}

TEST_F(ConsoleTest, ReadLineIgnoresOtherKeysAndEmptyLineErases) {
    give({Keystroke::character(char_code::backspace), Keystroke::character(char_code::escape),
          Keystroke::character(char_code::tab), Keystroke::character(127), Keystroke::character(200),
          Keystroke::character(1), Keystroke::extended(key_code::f1),
          Keystroke::extended(key_code::right), Keystroke::extended(75 + 128)});
    give(typed("K"));
    give(line(""));
    EXPECT_EQ(console.readLine(), "K");
    EXPECT_EQ(row(1), "K");
}

TEST_F(ConsoleTest, ReadLineTakesAtMost255Characters) {
    give(typed(std::string(300, '9')));
    give({Keystroke::character(char_code::backspace)});
    give(typed("8"));
    give(line(""));
    const std::string expected = std::string(254, '9') + "8";
    EXPECT_EQ(console.readLine(), expected);
}

TEST_F(ConsoleTest, EchoWrapsAndErasingStepsBackAcrossTheRow) {
    moveTo(10, 76);
    give(typed("abcdefgh"));  // abcde on row 10 ends in column 80, fgh on row 11
    give(std::vector<Keystroke>(4, Keystroke::character(char_code::backspace)));
    give(line(""));
    EXPECT_EQ(console.readLine(), "abcd");
    EXPECT_EQ(row(10), std::string(75, ' ') + "abcd");
    EXPECT_EQ(row(11), "");
    EXPECT_EQ(console.screen().cursorRow, 10);
    EXPECT_EQ(console.screen().cursorColumn, 80);
}

TEST_F(ConsoleTest, EchoOnTheLastRowScrollsAndErasingFollowsIt) {
    moveTo(24, 79);
    console.writeText("? ");  // the prompt ends in column 80: the window scrolls
    give(typed("xyz"));
    give({Keystroke::character(char_code::escape)});
    give(line("5"));
    EXPECT_EQ(console.readLine(), "5");
    EXPECT_EQ(row(23), std::string(78, ' ') + "?");
    EXPECT_EQ(row(24), "5");
}

TEST_F(ConsoleTest, PromptNumberSkipsLeadingBlanks) {
    moveTo(12, 1);
    give(line("  7 levels"));
    EXPECT_EQ(console.promptNumber("NUMBER OF LEVELS"), Extended(7));
    EXPECT_EQ(row(12), "NUMBER OF LEVELS?   7 levels");
    EXPECT_EQ(console.screen().cursorRow, 13);
    EXPECT_EQ(console.screen().cursorColumn, 1);
}

TEST_F(ConsoleTest, PollKeyGivesOneOrTwoCharacters) {
    EXPECT_EQ(console.pollKey(), "");
    give({Keystroke::character('q'), Keystroke::extended(key_code::f1)});
    EXPECT_EQ(console.pollKey(), "q");
    EXPECT_EQ(console.pollKey(), std::string("\0;", 2));
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(platform.waits, 0);
}

TEST_F(ConsoleTest, BreakIsActedOnOnlyWhereTheConsoleLooks) {
    platform.pressBreakNow();
    console.writeText("ok");
    console.printLineEnd();
    EXPECT_EQ(console.pollKey(), "");  // no key waiting: the break waits too
    EXPECT_TRUE(console.breakRequested());
    give(typed("ab"));
    EXPECT_THROW(console.pollKey(), BreakActedOn);
    EXPECT_FALSE(console.breakRequested());
    EXPECT_TRUE(console.keys().empty());
    platform.pressBreakNow();
    EXPECT_THROW(console.printText("x"), BreakActedOn);
    platform.pressBreakNow();
    EXPECT_THROW(console.printNumber(1), BreakActedOn);
    EXPECT_EQ(row(1), "ok");
}

class ConsoleBreakTest : public ConsoleTest {
protected:
    ConsoleBreakTest() : ConsoleTest({{typed("12")}, {{}, true}, {line("3")}}) {}
};

TEST_F(ConsoleBreakTest, BreakWhileALineIsTypedEndsTheEntry) {
    EXPECT_THROW(console.readLine(), BreakActedOn);
    EXPECT_EQ(row(1), "12");
    EXPECT_EQ(platform.waits, 1);
    EXPECT_TRUE(console.keys().empty());
}

// Work the console is given for a wait is done at the next one, once the
// screens show, and only once.
TEST(ConsoleWaitTest, WorkLeftForTheNextWaitIsDoneThereOnce) {
    FakePlatform platform({{}, {line("12")}, {}, {line("3")}});
    GraphicsScreen graphics;
    Console console(platform, graphics);
    int done = 0, presentsWhenDone = -1;
    console.doWhileWaiting([&] {
        ++done;
        presentsWhenDone = platform.presents;
    });
    EXPECT_EQ(console.readLine(), "12");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(presentsWhenDone, 1);
    EXPECT_EQ(console.readLine(), "3");  // waits twice more
    EXPECT_EQ(done, 1);
}

// Keys already waiting answer without a wait, and leave the work undone;
// work taken back is never done.
TEST(ConsoleWaitTest, WorkIsLeftUndoneWithoutAWaitOrWhenTakenBack) {
    FakePlatform platform({{line("12")}, {line("3")}});
    GraphicsScreen graphics;
    Console console(platform, graphics);
    int done = 0;
    console.doWhileWaiting([&] { ++done; });
    EXPECT_EQ(console.readLine(), "12");
    EXPECT_EQ(platform.waits, 0);
    console.doWhileWaiting(nullptr);
    EXPECT_EQ(console.readLine(), "3");
    EXPECT_EQ(platform.waits, 1);
    EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace landscape
