// The real program in a pseudo-terminal, read back through a terminal
// emulator: what a user would see, and the terminal given back at every end.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>

#include "terminal/pictures/picture_sixel.h"
#include "pty_session.h"

namespace landscape::e2e {
namespace {

// Runs the program in a PtySession and checks both the screen its emulator ends up with and the
// raw bytes the program sent. A test builds LaunchOptions, starts a session, waits for the seed
// prompt or the picture, types keys or sends signals, and then checks the exit status and that the
// terminal was given back. The waits matter: input and output are asynchronous, so a check made
// before the awaited state is on the screen would race with the program. Emulator rows and columns
// count from 1, while the row vectors count from 0, so dialogue[10] is row 11. Each session is its
// own process, and the tests depend on no other test's result.
const std::string seedPrompt = "Random Number Seed?";
const std::string levelPrompt = "NUMBER OF LEVELS?";
const std::vector<std::string> titleRows = {
    "", "", "",
    "                             VELMORANTHIQUESCARDIX",
    "                                       BY",
    "                                QUIMBERLANDOVETH",
    "",
    "                       ALGORITHM FROM PLENTHOVARISCULMEN",
    "", ""};

// Launch options that change one thing about the usual start.
LaunchOptions typedAhead(std::string keys) {
    // The keys are there before the program runs, so they reach the terminal while it still has
    // its usual line modes.
    LaunchOptions options;
    options.typedBeforeStart = std::move(keys);
    return options;
}

// The list replaces the one LaunchOptions starts with, so each caller names TERM along with what
// it wants to change.
LaunchOptions withEnvironment(std::vector<std::string> environment) {
    LaunchOptions options;
    options.environment = std::move(environment);
    return options;
}

LaunchOptions withSize(int columns, int rows) {
    LaunchOptions options;
    options.columns = columns;
    options.rows = rows;
    return options;
}

LaunchOptions withInputFromNull() {
    LaunchOptions options;
    options.inputFromNull = true;
    return options;
}

LaunchOptions withCommand(std::vector<std::string> command) {
    LaunchOptions options;
    options.command = std::move(command);
    return options;
}

// An empty status, from a program that did not end in time, counts as failure. WIFEXITED comes
// first because WEXITSTATUS means something only for a normal exit.
bool exitedWithZero(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// True only for a process the signal really killed. One that catches it and exits with 128 + the
// signal number fails here, though a shell would show the same number for both.
bool endedBySignal(const std::optional<int>& status, int signal) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

// ASSERT_GE leaves this helper, not the calling test. It guards the loop, which would otherwise
// read past the end of a shorter screen.
void expectTitleRows(const std::vector<std::string>& rows) {
    ASSERT_GE(rows.size(), titleRows.size());
    for (std::size_t i = 0; i < titleRows.size(); ++i) EXPECT_EQ(rows[i], titleRows[i]) << "row " << i + 1;
}

// Waits until the seed prompt waits for typing.
bool atSeedPrompt(PtySession& session) {
    // The row must be the prompt and nothing more, so this holds only while no seed has been
    // typed. Row 11 follows the ten title rows.
    return session.waitUntil([&] {
        return session.screen().rowText(11) == seedPrompt && session.screen().cursorVisible();
    });
}

// More than 50 cells rules out the 8 letters scribble leaves, so after a scribble only a repaint
// passes. A firstColumn beyond the old window's width shows that the picture was drawn again for a
// wider one.
bool pictureShowing(PtySession& session, int firstColumn = 1) {
    return session.waitUntil([&] {
        return session.screen().alternateScreen() && session.screen().nonBlankCells(firstColumn) > 50;
    });
}

// Waits until a whole sixel image (its DCS and the ST that ends it) has come.
bool wholeSixelImageSent(PtySession& session) {
    // The end is searched for from the DCS on, because other sequences, such as the cursor colour,
    // also end in ST. Without a DCS the inner find gives npos, the outer one then finds nothing,
    // and the wait goes on.
    const std::string& output = session.output();
    return session.waitUntil([&] { return output.find("\x1b\\", output.find("\x1bP")) != std::string::npos; });
}

// The modes, the cursor, the normal screen, and the colours: what the shell
// writes next comes in the terminal's own colours, and from the cursor on
// the screen shows the terminal's own background, where a light theme's
// dark cursor stays visible.
void expectTerminalGivenBack(PtySession& session) {
    EXPECT_TRUE(sameModes(session.modesNow(), session.modesBefore()));
    EXPECT_TRUE(session.screen().cursorVisible());
    EXPECT_FALSE(session.screen().alternateScreen());
    VirtualTerminal& screen = session.screen();
    const int row = screen.cursorRow(), column = screen.cursorColumn();
    int painted = 0;
    for (int r = row; r <= screen.rows(); ++r) {
        for (int c = r == row ? column : 1; c <= screen.columns(); ++c)
            painted += screen.colours(r, c).background != -1;
    }
    EXPECT_EQ(painted, 0) << "cells from the cursor on in the program's background";
    screen.feed("$");
    EXPECT_EQ(screen.colours(row, column).foreground, -1) << "the shell's text in the default colours";
    EXPECT_EQ(screen.colours(row, column).background, -1);
    screen.feed("\b \b");
}

// After the program's last byte that shows something, nothing a terminal
// could draw: no control byte outside an escape sequence (a lone CAN shows as
// a block in some terminals), no stray character.
// `allowed`: the row break that leaves the shell a fresh row.
void expectNothingDrawnAfter(PtySession& session, std::string_view lastShown, std::string_view allowed = "") {
    const std::string& output = session.output();
    // The last occurrence counts, since the same text may have been sent earlier by a repaint. The
    // CAN check below covers the whole output, not just this tail.
    const std::size_t at = output.rfind(lastShown);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(textOutsideSequences(std::string_view(output).substr(at + lastShown.size())), allowed);
    EXPECT_EQ(output.find('\x18'), std::string::npos);
}

// Draws over the emulator's screen, as another program would while this
// one is stopped, to see whether the program paints everything again.
void scribble(PtySession& session) { session.screen().feed("\x1b[H\x1b[2JSCRIBBLE"); }

TEST(Dialogue, AThreeLevelRunShowsItsLinesThenThePictureThenEndsBlank) {
    PtySession session;
    ASSERT_TRUE(atSeedPrompt(session));
    expectTitleRows(session.screen().allRows());
    // The prompt has 19 characters and a blank follows it, so typing starts in column 21.
    EXPECT_EQ(session.screen().cursorColumn(), 21);
    // Light grey on black, the blanks included.
    EXPECT_EQ(session.screen().colours(4, 30).foreground, 7);
    EXPECT_EQ(session.screen().colours(4, 30).background, 0);
    // No text is written at row 20, column 70; its black background shows that the empty part of
    // the screen is painted as well.
    EXPECT_EQ(session.screen().colours(20, 70).background, 0);

    session.type("1\r");
    ASSERT_TRUE(session.waitForRow(12, levelPrompt));
    session.type("3\r");
    ASSERT_TRUE(pictureShowing(session));
    EXPECT_FALSE(session.screen().cursorVisible());

    // Once the picture is up the dialogue is no longer on the screen, so its rows come from the
    // copy the session kept when the alternate screen began.
    const std::vector<std::string>& dialogue = session.screenBeforeAlternate();
    expectTitleRows(dialogue);
    EXPECT_EQ(dialogue[10], "Random Number Seed? 1");
    EXPECT_EQ(dialogue[11], "NUMBER OF LEVELS? 3");
    EXPECT_EQ(dialogue[12], "WORKING ON LEVEL 1");
    EXPECT_EQ(dialogue[13], "WORKING ON LEVEL 2");
    EXPECT_EQ(dialogue[14], "WORKING ON LEVEL 3");
    for (std::size_t row = 15; row < dialogue.size(); ++row) EXPECT_EQ(dialogue[row], "") << row + 1;

    session.type("x");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    // The last thing to show is the erase of the whole screen, and no row break may follow it: the
    // shell starts at the top left of a blank screen.
    expectNothingDrawnAfter(session, "\x1b[2J");
    for (const std::string& row : session.screen().allRows()) EXPECT_EQ(row, "");
    EXPECT_EQ(session.screen().cursorRow(), 1);
    EXPECT_EQ(session.screen().cursorColumn(), 1);
    expectTerminalGivenBack(session);
}

TEST(Dialogue, BackspaceLeftArrowAndEscapeEditTheLine) {
    PtySession session;
    ASSERT_TRUE(atSeedPrompt(session));
    // DEL takes the 2 away and leaves 1. Then 3 is typed, the left arrow erases it like a
    // backspace, and 5 makes 15.
    session.type("12\x7f");
    ASSERT_TRUE(session.waitForRow(11, seedPrompt + " 1"));
    session.type("3\x1b[D5");
    ASSERT_TRUE(session.waitForRow(11, seedPrompt + " 15"));
    session.type("99");
    ASSERT_TRUE(session.waitForRow(11, seedPrompt + " 1599"));
    session.type("\x1b");  // alone: the Escape key, once no more bytes follow
    // The wait also keeps the next bytes apart from the Escape; sent together they could be taken
    // for one sequence.
    ASSERT_TRUE(session.waitForRow(11, seedPrompt));
    EXPECT_EQ(session.screen().cursorColumn(), 21);
    // The backspace meets an empty line and must change nothing. The literal is split because a
    // hex escape takes every hex digit after it: "\x087" would be the single byte 0x87.
    session.type("\x08" "7\r");
    ASSERT_TRUE(session.waitForRow(12, levelPrompt));
    EXPECT_EQ(session.screen().rowText(11), seedPrompt + " 7");

    session.type("\x03");  // the break key at the level prompt keeps the screen
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
    EXPECT_EQ(session.screen().rowText(11), seedPrompt + " 7");
    EXPECT_EQ(session.screen().rowText(12), levelPrompt);
    // The break came on row 12, behind the level prompt, and the program moves down one row so the
    // shell does not write into that line.
    EXPECT_EQ(session.screen().cursorRow(), 13);  // a fresh row for the shell
    EXPECT_EQ(session.screen().cursorColumn(), 1);
}

TEST(Ends, CtrlCAtTheSeedPromptKeepsTheScreen) {
    PtySession session;
    ASSERT_TRUE(atSeedPrompt(session));
    session.type("4");
    ASSERT_TRUE(session.waitForRow(11, seedPrompt + " 4"));
    session.type("\x03");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    // The echoed 4 is the last text shown; just the row break for the shell may come after it.
    expectNothingDrawnAfter(session, "4", "\r\n");
    expectTitleRows(session.screen().allRows());
    EXPECT_EQ(session.screen().rowText(11), seedPrompt + " 4");
    EXPECT_EQ(session.screen().cursorRow(), 12);
    EXPECT_EQ(session.screen().cursorColumn(), 1);
    expectTerminalGivenBack(session);
}

TEST(Ends, CtrlCOnThePictureEndsLikeAnyKey) {
    // Seed 1 and two levels, typed ahead so that the test gets to the picture without waiting for
    // either prompt.
    PtySession session(typedAhead("1\r2\r"));
    ASSERT_TRUE(pictureShowing(session));
    session.type("\x03");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
    // At a prompt Ctrl+C keeps the text; on the picture it ends the run as any other key does,
    // with a blank screen.
    for (const std::string& row : session.screen().allRows()) EXPECT_EQ(row, "");
}

TEST(Ends, LevelCountEightStopsWithError9AndTheLineStays) {
    PtySession session;
    ASSERT_TRUE(atSeedPrompt(session));
    // Eight levels need a grid of side 2^8 = 256, beyond the height array, which holds sides up to
    // 128. The failure comes after level 1 is announced, so that line stays above the error, and
    // the exit status is still 0.
    session.type("1\r8\r");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    // The message ends in a blank, which the search text includes; rowText leaves it out of the
    // row compared below.
    expectNothingDrawnAfter(session, "pgm-ctr: 0 ", "\r\n");
    expectTerminalGivenBack(session);
    EXPECT_EQ(session.screen().rowText(12), levelPrompt + " 8");
    EXPECT_EQ(session.screen().rowText(13), "WORKING ON LEVEL 1");
    EXPECT_EQ(session.screen().rowText(14), "");
    EXPECT_EQ(session.screen().rowText(15), "Error 9  at pgm-ctr: 0");
}

TEST(Dialogue, KeysTypedBeforeTheStartAnswerThePrompts) {
    PtySession session(typedAhead("1\r3\r"));
    ASSERT_TRUE(pictureShowing(session));
    // Typed-ahead answers must leave the same dialogue as answers typed at the prompts, each
    // echoed behind its own prompt.
    const std::vector<std::string>& dialogue = session.screenBeforeAlternate();
    expectTitleRows(dialogue);
    EXPECT_EQ(dialogue[10], "Random Number Seed? 1");
    EXPECT_EQ(dialogue[11], "NUMBER OF LEVELS? 3");
    EXPECT_EQ(dialogue[14], "WORKING ON LEVEL 3");
    session.type(" ");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

TEST(Dialogue, AnEscapeTypedAheadErasesTheLineAndTheKeysAfterItCount) {
    // ESC followed by ], P or _ also begins an OSC, DCS or APC sequence. A reader that waited for
    // the end of such a sequence would swallow the keys after it; here the Escape erases the line
    // and the rest counts as typed, so "4", ESC, "]5" leaves "]5".
    for (const auto& [typed, seedLine] : std::vector<std::pair<std::string, std::string>>{
             {"12\x1b" "7\r2\r", " 7"}, {"4\x1b]5\r2\r", " ]5"}, {"4\x1bP6\r2\r", " P6"}, {"4\x1b_8\r2\r", " _8"}}) {
        PtySession session(typedAhead(typed));
        ASSERT_TRUE(pictureShowing(session)) << testing::PrintToString(typed);
        EXPECT_EQ(session.screenBeforeAlternate()[10], seedPrompt + seedLine);
        EXPECT_EQ(session.screenBeforeAlternate()[11], levelPrompt + " 2");
        session.type("x");
        EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    }
}

TEST(Dialogue, AKeyTypedAheadOfThePictureEndsItOnlyOnceItWasShown) {
    // The x is waiting before the picture exists, so the picture may be gone before a poll of the
    // screen could see it. The test lets the program end and looks at the bytes instead.
    PtySession session(typedAhead("1\r2\rx\r"));  // the line ends for the line discipline
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    const std::string& output = session.output();
    const std::size_t entered = output.find("\x1b[?1049h"), left = output.find("\x1b[?1049l");
    ASSERT_NE(entered, std::string::npos);
    ASSERT_NE(left, std::string::npos);
    // Cuts out what was sent between entering and leaving the alternate screen. UTF-8 braille from
    // U+2800 to U+283F starts with the two bytes searched for below.
    const std::string picture = output.substr(entered, left - entered);
    EXPECT_NE(picture.find("\xe2\xa0"), std::string::npos) << "braille characters of the picture";
    expectTerminalGivenBack(session);
}

TEST(Dialogue, TheWarningAboutAnUnknownMethodIsShownOnceTheTerminalIsGivenBack) {
    PtySession session(withEnvironment({"TERM=xterm-256color", "LANDSCAPE_GRAPHICS=pixels"}));
    ASSERT_TRUE(atSeedPrompt(session));
    session.type("1\r1\r");
    ASSERT_TRUE(pictureShowing(session));
    session.type("x");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    // The message is wider than the 80 columns and wraps, so the whole screen text is compared,
    // not a row. Equality also shows that nothing else is left on the screen.
    EXPECT_EQ(session.screen().text(),
              "landscape: unknown LANDSCAPE_GRAPHICS value 'pixels' (use kitty, sixel, unicode "
              "or blocks); choosing automatically");
    expectTerminalGivenBack(session);
}

TEST(Dialogue, TheLinuxConsoleGetsHalfBlocks) {
    PtySession session(withEnvironment({"TERM=linux"}));
    ASSERT_TRUE(atSeedPrompt(session));
    session.type("1\r3\r");
    ASSERT_TRUE(pictureShowing(session));
    const std::string& output = session.output();
    // These two byte pairs begin the braille characters U+2800 to U+287F; U+2580, the upper half
    // block, is E2 96 80.
    EXPECT_EQ(output.find("\xe2\xa0"), std::string::npos) << "no braille";
    EXPECT_EQ(output.find("\xe2\xa1"), std::string::npos) << "no braille";
    EXPECT_NE(output.find("\xe2\x96\x80"), std::string::npos) << "upper half blocks";
    EXPECT_EQ(output.find("\x1b[>c"), std::string::npos) << "the console is not asked";
    session.type("x");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

TEST(Dialogue, A24BitTerminalShowsTheDisplaysOwnColours) {
    PtySession session(withEnvironment({"TERM=xterm-256color", "COLORTERM=truecolor", "LANDSCAPE_GRAPHICS=unicode"}));
    ASSERT_TRUE(atSeedPrompt(session));
    // exactColours gives the 24-bit colour a cell was written with: here light grey text on black,
    // with the blanks black too.
    EXPECT_EQ(session.screen().exactColours(4, 30).foreground, 0xAAAAAA);
    EXPECT_EQ(session.screen().exactColours(4, 30).background, 0x000000);
    EXPECT_EQ(session.screen().exactColours(20, 70).background, 0x000000);
    session.type("1\r3\r");
    ASSERT_TRUE(pictureShowing(session));
    // Counts the cells drawn in the land's light grey and in the sea's cyan. More than 20 of each
    // shows that both parts of the picture arrive in 24-bit colour, without fixing its exact
    // shape.
    int land = 0, sea = 0;
    for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const auto colours = session.screen().exactColours(row, column);
            land += colours.foreground == 0xAAAAAA;
            sea += colours.foreground == 0x00AAAA;
        }
    }
    EXPECT_GT(land, 20);
    EXPECT_GT(sea, 20);
    session.type("x");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

TEST(Dialogue, TheTerminalsRepliesToTheStartQueriesNeverBecomeKeys) {
    // No method forced: the program asks the emulator, which answers.
    PtySession session(withEnvironment({"TERM=xterm-256color"}));
    ASSERT_TRUE(atSeedPrompt(session));
    expectTitleRows(session.screen().allRows());
    session.type("2\r1\r");
    ASSERT_TRUE(pictureShowing(session));
    // Replies come in on the same input as keys. Any byte of one that slipped through would stand
    // in this line beside the 2.
    EXPECT_EQ(session.screenBeforeAlternate()[10], "Random Number Seed? 2");
    session.type("q");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

TEST(Dialogue, TheSixelPictureKeepsToTheLargestImageTheTerminalTakes) {
    // A sixel terminal that takes images of at most 400 x 300 pixels, in a
    // window (of assumed 10 x 20 pixel cells) that would fit 608 x 456.
    LaunchOptions options = withEnvironment({"TERM=xterm-256color"});
    // Each pair is a query and the reply to it. The first reply gives 400 x 300 as the largest
    // sixel image; in the second, the 4 among the terminal's attributes announces sixel graphics.
    options.extraAnswers = {{"\x1b[?2;4;0S", "\x1b[?2;0;400;300S"}, {"\x1b[c", "\x1b[?62;4;22c"}};
    PtySession session(options);
    ASSERT_TRUE(atSeedPrompt(session));
    session.type("1\r2\r");
    ASSERT_TRUE(wholeSixelImageSent(session)) << "a whole sixel image";
    const std::string& output = session.output();
    // The numbers after the quote are the pixel aspect 1:1 and the image's width and height; 400 x
    // 300 keeps the 4:3 shape of 608 x 456.
    EXPECT_NE(output.find("\x1bP9;1q\"1;1;400;300#"), std::string::npos) << "a 400 x 300 sixel image";
    // Searches again from one byte past the first DCS; a second hit would mean a further image.
    EXPECT_EQ(output.find("\x1bP", output.find("\x1bP") + 1), std::string::npos) << "one image only";
    session.type("q");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

TEST(Dialogue, RepliesThreeHundredMillisecondsLateStillGiveTheSixelPicture) {
    LaunchOptions options = withEnvironment({"TERM=xterm-256color"});
    options.extraAnswers = {{"\x1b[c", "\x1b[?62;4;22c"}};
    // Every answer is held back by 300 ms. A program that stopped listening sooner would miss the
    // sixel attribute and fall back to characters.
    options.answerDelayMilliseconds = 300;
    PtySession session(options);
    ASSERT_TRUE(atSeedPrompt(session));
    session.type("1\r2\r");
    ASSERT_TRUE(wholeSixelImageSent(session)) << "a whole sixel image";
    session.type("q");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

// The terminal answers the secondary attributes query as tmux ("T", 84) or
// GNU screen ("S", 83) does, ahead of the emulator's own answer.
const std::pair<std::string, std::string> tmuxIdentity = {"\x1b[>c", "\x1b[>84;0;0c"};
const std::pair<std::string, std::string> screenIdentity = {"\x1b[>c", "\x1b[>83;40900;0c"};
// A sixel terminal's primary attributes, ahead of the emulator's.
const std::pair<std::string, std::string> sixelAttributes = {"\x1b[c", "\x1b[?62;4;22c"};

LaunchOptions answering(std::vector<std::string> environment,
                        std::vector<std::pair<std::string, std::string>> answers) {
    // Sets both what the program reads from its environment and what the terminal replies, so a
    // test can make the two contradict each other.
    LaunchOptions options = withEnvironment(std::move(environment));
    options.extraAnswers = std::move(answers);
    return options;
}

// What the program wrote on the alternate screen.
std::string pictureBytes(PtySession& session) {
    const std::string& output = session.output();
    const std::size_t entered = output.find("\x1b[?1049h");
    // Without a picture the result is empty. While the picture is still up the leaving sequence is
    // not found, and the length then reaches to the end of what has come so far, so this also
    // works before the program ends.
    if (entered == std::string::npos) return "";
    return output.substr(entered, output.find("\x1b[?1049l", entered) - entered);
}

// A failed ASSERT here ends this helper but not its caller, whose checks then run on whatever
// output there is. On return the program has normally ended, and the session still holds all its
// output.
void drawPictureAndEnd(PtySession& session, const std::string& levels = "3") {
    ASSERT_TRUE(atSeedPrompt(session));
    session.type("1\r" + levels + "\r");
    ASSERT_TRUE(pictureShowing(session));
    session.type("x");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

TEST(Multiplexers, TheMultiplexersAnswerBeatsTheKittyVariablesOfTheTerminalOutside) {
    for (const auto& identity : {tmuxIdentity, screenIdentity}) {
        // A multiplexer started inside kitty passes these variables on although it does not itself
        // take kitty's graphics. Its reply to the secondary attributes query must win over them.
        PtySession session(answering({"TERM=xterm-kitty", "KITTY_WINDOW_ID=3"}, {identity}));
        drawPictureAndEnd(session);
        EXPECT_EQ(session.output().find("\x1b_G"), std::string::npos) << "no kitty graphics command at all";
        EXPECT_NE(pictureBytes(session).find("\xe2\xa0"), std::string::npos) << "braille";
    }
}

TEST(Multiplexers, UsePaletteColoursWhateverCOLORTERMSays) {
    struct Case {
        const char* name;
        LaunchOptions options;
    };
    const std::vector<Case> cases = {
        {"screen answers", answering({"TERM=xterm-256color", "COLORTERM=truecolor"}, {screenIdentity})},
        {"tmux answers", answering({"TERM=xterm-256color", "COLORTERM=truecolor"}, {tmuxIdentity})},
    };
    for (const Case& c : cases) {
        PtySession session(c.options);
        ASSERT_TRUE(atSeedPrompt(session)) << c.name;
        EXPECT_EQ(session.screen().colours(4, 30).foreground, 7) << c.name;
        EXPECT_EQ(session.screen().exactColours(4, 30).foreground, -1) << c.name;
        EXPECT_EQ(session.screen().colours(20, 70).background, 0) << c.name;
        EXPECT_EQ(session.output().find(";2;"), std::string::npos) << c.name << ": no 24-bit colour anywhere";
        session.type("\x03");
        EXPECT_TRUE(exitedWithZero(session.waitForExit())) << c.name;
    }
}

TEST(Multiplexers, AStaleVariableLosesToTheTerminalsOwnAnswer) {
    // A sixel terminal started from a kitty window, a tmux pane or a GNU
    // screen window inherits their variables; it says who it is (the
    // emulator answers the secondary attributes as a plain VT100 would).
    for (const char* inherited : {"KITTY_WINDOW_ID=3", "TMUX=/tmp/tmux-0/default,1,0", "STY=1.pts-0.host"}) {
        SCOPED_TRACE(inherited);
        PtySession session(answering({"TERM=xterm-256color", inherited, "TMUX_PANE=%1"}, {sixelAttributes}));
        ASSERT_TRUE(atSeedPrompt(session));
        session.type("1\r2\r");
        ASSERT_TRUE(wholeSixelImageSent(session));
        EXPECT_EQ(session.output().find("\x1b_Ga=T"), std::string::npos) << "no kitty picture";
        session.type("x");
        EXPECT_TRUE(exitedWithZero(session.waitForExit()));
        expectTerminalGivenBack(session);
    }
}

// Every cell of the window written as a blank on black, row by row, after
// the clear: where erasing does not paint, the black comes from the cells.
bool everyCellWritten(const std::string& bytes, int columns, int rows) {
    // For row 3 of an 80-column window the text looked for is ESC [3;1H followed directly by 80
    // blanks.
    const std::string blanks(static_cast<std::size_t>(columns), ' ');
    for (int row = 1; row <= rows; ++row) {
        // One missing row is enough for false, so false does not say that no row was written this
        // way.
        if (bytes.find("\x1b[" + std::to_string(row) + ";1H" + blanks) == std::string::npos) return false;
    }
    return true;
}

TEST(Multiplexers, WhereErasingDoesNotPaintTheBlackIsWrittenCellByCell) {
    struct Case {
        const char* name;
        LaunchOptions options;
        bool written;
    };
    const std::vector<Case> cases = {
        {"screen answers", answering({"TERM=xterm-256color"}, {screenIdentity}), true},
        {"screen's TERM, whose entry lacks bce",
         withEnvironment({"TERM=screen", "STY=1.pts-0.host", "LANDSCAPE_GRAPHICS=unicode"}), true},
        {"a terminfo entry without bce", withEnvironment({"TERM=vt220", "LANDSCAPE_GRAPHICS=unicode"}), true},
        {"tmux paints erased cells itself", answering({"TERM=tmux-256color", "TMUX=/nowhere,1,0"}, {tmuxIdentity}),
         false},
        {"xterm's entry has bce", withEnvironment({"TERM=xterm-256color", "LANDSCAPE_GRAPHICS=unicode"}), false},
    };
    for (const Case& c : cases) {
        PtySession session(c.options);
        ASSERT_TRUE(atSeedPrompt(session)) << c.name;
        const std::string text = session.output();
        EXPECT_EQ(everyCellWritten(text, 80, 24), c.written) << c.name << ": the text screen";
        session.type("1\r2\r");
        ASSERT_TRUE(pictureShowing(session)) << c.name;
        EXPECT_EQ(everyCellWritten(pictureBytes(session), 80, 24), c.written) << c.name << ": the picture";
        session.type("x");
        EXPECT_TRUE(exitedWithZero(session.waitForExit())) << c.name;
    }
}

TEST(Colours, EveryPixelMethodComesWithExactColoursWithoutCOLORTERM) {
    // Nothing in the environment promises 24-bit colour; the sixel attribute in the reply alone
    // has to bring the exact colours, for the text as well.
    PtySession session(answering({"TERM=xterm-256color"}, {sixelAttributes}));
    ASSERT_TRUE(atSeedPrompt(session));
    EXPECT_EQ(session.screen().exactColours(4, 30).foreground, 0xAAAAAA);
    EXPECT_EQ(session.screen().exactColours(20, 70).background, 0x000000);
    session.type("1\r2\r");
    ASSERT_TRUE(wholeSixelImageSent(session));
    // Resets the attributes and sets 0, 0, 0 as a 24-bit background, not the palette's black,
    // which a terminal's theme may change.
    EXPECT_NE(pictureBytes(session).find("\x1b[0;48;2;0;0;0m"), std::string::npos)
        << "the picture's surround exact black";
    session.type("x");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

TEST(Characters, ALocaleThatIsNotUtf8GetsAnAsciiShadingInColour) {
    for (const char* locale : {"LC_ALL=C", "LANG=POSIX"}) {
        PtySession session(withEnvironment({"TERM=xterm-256color", locale}));
        drawPictureAndEnd(session);
        const std::string picture = pictureBytes(session);
        // Every byte of a UTF-8 character outside ASCII has its top bit set, so one test per byte
        // finds any of them.
        EXPECT_TRUE(std::none_of(picture.begin(), picture.end(), [](char c) { return (c & 0x80) != 0; }))
            << locale << ": nothing but ASCII";
        EXPECT_NE(picture.find('#'), std::string::npos) << locale;
        EXPECT_NE(picture.find(';'), std::string::npos) << locale;
        // 36 and 37 select cyan and light grey from the palette; the m ends the colour sequence.
        EXPECT_NE(picture.find("36m"), std::string::npos) << locale << ": sea in cyan";
        EXPECT_NE(picture.find("37m"), std::string::npos) << locale << ": land in light grey";
    }
}

TEST(Characters, LandscapeGraphicsBlocksChoosesTheHalfBlocks) {
    PtySession session(withEnvironment({"TERM=xterm-256color", "LANDSCAPE_GRAPHICS=blocks"}));
    drawPictureAndEnd(session);
    const std::string picture = pictureBytes(session);
    EXPECT_NE(picture.find("\xe2\x96\x80"), std::string::npos) << "upper half blocks";
    EXPECT_EQ(picture.find("\xe2\xa0"), std::string::npos) << "no braille";
    EXPECT_EQ(picture.find("\xe2\xa1"), std::string::npos) << "no braille";
    // The end blanks the screen, so a complaint about the value "blocks" would be the only text on
    // it.
    EXPECT_EQ(session.screen().text(), "") << "no warning";
}

TEST(Resize, AWindowSmallerThanTheTextKeepsThePromptAndTheCursorInView) {
    PtySession session;
    ASSERT_TRUE(atSeedPrompt(session));
    // The cursor stands at row 11, column 21, outside a 20 x 8 window. The view moves down to put
    // row 11 on row 8 and right by one column, which cuts off the R and leaves the cursor in
    // column 20.
    session.resize(20, 8);
    ASSERT_TRUE(session.waitForRow(8, "andom Number Seed?"));
    EXPECT_EQ(session.screen().cursorRow(), 8);
    EXPECT_EQ(session.screen().cursorColumn(), 20);
    EXPECT_TRUE(session.screen().cursorVisible());
    session.type("42");
    // Two more characters move the view by two more columns, so the row now starts at the d of
    // "Random".
    ASSERT_TRUE(session.waitForRow(8, "dom Number Seed? 42"));
    session.resize(80, 24);
    // The text cut off in the small window comes back in full, title rows included, so the program
    // must keep more than what it last showed.
    ASSERT_TRUE(session.waitForRow(11, seedPrompt + " 42"));
    expectTitleRows(session.screen().allRows());
    session.type("\x03");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

TEST(Cursor, TheTextCursorIsLightGreyAndTheTerminalsOwnColourComesBackAtEveryEnd) {
    for (const int signal : {0, SIGTERM}) {
        PtySession session(withEnvironment({"TERM=xterm-256color"}));
        ASSERT_TRUE(atSeedPrompt(session));
        const std::string& output = session.output();
        const std::size_t set = output.find("\x1b]12;#aaaaaa\x1b\\");
        ASSERT_NE(set, std::string::npos);
        EXPECT_LT(set, output.find("\x1b[?25h")) << "coloured before it is first shown";
        if (signal == 0) {
            session.type("\x03");
            EXPECT_TRUE(exitedWithZero(session.waitForExit()));
        } else {
            session.sendSignal(signal);
            EXPECT_TRUE(endedBySignal(session.waitForExit(), signal));
        }
        // With its empty parameter: mlterm would take a bare OSC 112 for
        // unfinished and swallow the shell's output after it.
        EXPECT_NE(output.find("\x1b]112;\x1b\\", set), std::string::npos) << "signal " << signal;
        expectTerminalGivenBack(session);
    }
    PtySession console(withEnvironment({"TERM=linux"}));
    ASSERT_TRUE(atSeedPrompt(console));
    EXPECT_EQ(console.output().find("\x1b]"), std::string::npos) << "the Linux console would show it as text";
    console.type("\x03");
    EXPECT_TRUE(exitedWithZero(console.waitForExit()));
}

// One way to be killed: name becomes the last part of the test's name, and onPicture chooses
// between the picture and the seed prompt as the moment the signal comes.
struct SignalCase {
    const char* name;
    int signal;
    bool onPicture;
};

// Holds nothing; it exists so that the test below can run once for each SignalCase.
class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, GivesTheTerminalBackAndEndsByTheSignal) {
    const SignalCase& c = GetParam();
    PtySession session;
    ASSERT_TRUE(atSeedPrompt(session));
    if (c.onPicture) {
        // Two levels are enough for a picture. The signal then also has to leave the alternate
        // screen, which brings the dialogue back.
        session.type("1\r2\r");
        ASSERT_TRUE(pictureShowing(session));
    }
    session.sendSignal(c.signal);
    EXPECT_TRUE(endedBySignal(session.waitForExit(), c.signal));
    expectTerminalGivenBack(session);
    // The shell's message ("Terminated") starts on a row of its own.
    VirtualTerminal& screen = session.screen();
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.rowText(screen.cursorRow()), "");
    // Exactly one row break: the cursor is on an empty row and the row above still has text, the
    // prompt or the last level line.
    EXPECT_NE(screen.rowText(screen.cursorRow() - 1), "") << "right below the program's last row";
}

// volatile std::sig_atomic_t is the type the language lets a signal handler write and the
// interrupted code read.
volatile std::sig_atomic_t arrivedSignal = 0;

// The last real-time signal that reaches a process here, at most SIGRTMAX:
// an emulator (qemu-user) keeps the top ones for itself.
int lastArrivingRealTimeSignal() {
    // Tries the signals from the top down on this very process. SIGRTMIN itself is not tried; it
    // is the answer when none above it arrives.
    for (int signal = SIGRTMAX; signal > SIGRTMIN; --signal) {
        struct sigaction noting {
        }, previous{};
        noting.sa_handler = [](int s) { arrivedSignal = s; };
        sigemptyset(&noting.sa_mask);
        sigaction(signal, &noting, &previous);
        arrivedSignal = 0;
        raise(signal);
        // Waits up to 10 x 1 ms, in case delivery takes a moment after raise returns.
        for (int wait = 0; wait < 10 && arrivedSignal != signal; ++wait) usleep(1000);
        // Puts the old action back before the result is looked at, so neither way out of the loop
        // leaves the handler installed.
        sigaction(signal, &previous, nullptr);
        if (arrivedSignal == signal) return signal;
    }
    return SIGRTMIN;
}

// Every signal whose default action ends the process, at the prompt and
// on the picture.
INSTANTIATE_TEST_SUITE_P(
    Ends, EndingSignal,
    ::testing::Values(SignalCase{"TermAtPrompt", SIGTERM, false}, SignalCase{"TermOnPicture", SIGTERM, true},
                      SignalCase{"HangUpSignal", SIGHUP, false}, SignalCase{"Quit", SIGQUIT, false},
                      SignalCase{"QuitOnPicture", SIGQUIT, true}, SignalCase{"Segv", SIGSEGV, false},
                      SignalCase{"AbortOnPicture", SIGABRT, true}, SignalCase{"Bus", SIGBUS, false},
                      SignalCase{"User1", SIGUSR1, false}, SignalCase{"User2OnPicture", SIGUSR2, true},
                      SignalCase{"Alarm", SIGALRM, false}, SignalCase{"VirtualAlarmOnPicture", SIGVTALRM, true},
                      SignalCase{"Profiling", SIGPROF, false}, SignalCase{"CpuLimitOnPicture", SIGXCPU, true},
                      SignalCase{"FileSizeLimit", SIGXFSZ, false}, SignalCase{"BrokenPipeOnPicture", SIGPIPE, true},
                      SignalCase{"Trap", SIGTRAP, false}, SignalCase{"BadSystemCallOnPicture", SIGSYS, true},
#if defined(__linux__)
                      SignalCase{"InputOutput", SIGIO, false}, SignalCase{"PowerOnPicture", SIGPWR, true},
#endif
#if defined(SIGSTKFLT)
                      SignalCase{"StackFault", SIGSTKFLT, false},
#endif
                      SignalCase{"FirstRealTime", SIGRTMIN, false},
                      SignalCase{"LastRealTimeOnPicture", lastArrivingRealTimeSignal(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ends, ASignalThatCutsThePictureShortLeavesNothingBehind) {
    // A large window: the character picture is far more than the
    // pseudo-terminal holds, so once the picture has begun and nothing reads
    // the program waits to write, and the signal cuts its output anywhere,
    // inside a character or a sequence.
    LaunchOptions options = withSize(400, 120);
    options.typedBeforeStart = "1\r7\r";
    PtySession session(options);
    ASSERT_TRUE(session.waitUntil([&] { return session.output().find("\x1b[?1049h") != std::string::npos; }));
    session.sendSignal(SIGTERM);
    EXPECT_TRUE(endedBySignal(session.waitForExit(), SIGTERM));
    const std::string& output = session.output();
    // The restore after the cut: its string terminator, the alternate
    // screen cleared and left.
    const std::size_t restore = output.rfind("\x1b\\\x1b[0m\x1b[H\x1b[2J\x1b[?1049l");
    ASSERT_NE(restore, std::string::npos) << "the cut sequence ended";
    EXPECT_EQ(textOutsideSequences(std::string_view(output).substr(restore)), "\r\n") << "only the fresh row";
    EXPECT_EQ(session.screen().rowText(11), seedPrompt + " 1");
    EXPECT_EQ(session.screen().rowText(19), "WORKING ON LEVEL 7");
    expectTerminalGivenBack(session);
}

// The break on a sixel picture that the terminal reads slowly, or not at
// all: the program ends at once, not after the rest of the picture.
TEST(Ends, ABreakOnAPictureStillBeingWrittenEndsItAtOnce) {
    using namespace std::chrono;
    struct Case {
        const char* name;
        int readBytesPerSecond;  // 0: the terminal stops reading once the picture begins
        bool fromOutside;        // SIGINT, else Ctrl+C
    };
    for (const Case& c : {Case{"5 kB/s, Ctrl+C", 5000, false}, Case{"5 kB/s, SIGINT", 5000, true},
                          Case{"stopped, Ctrl+C", 0, false}, Case{"stopped, SIGINT", 0, true}}) {
        SCOPED_TRACE(c.name);
        // 160 x 48 cells: a sixel picture of tens of kilobytes, many seconds
        // at 5 kB/s and far more than the terminal's buffers hold.
        LaunchOptions options = answering({"TERM=xterm-256color", "LANDSCAPE_GRAPHICS=sixel"}, {sixelAttributes});
        options.columns = 160;
        options.rows = 48;
        options.readBytesPerSecond = c.readBytesPerSecond;
        PtySession session(options);
        ASSERT_TRUE(atSeedPrompt(session));
        session.type("1\r7\r");
        ASSERT_TRUE(session.waitUntil([&] { return session.output().find("\x1bP9;1q") != std::string::npos; }));
        const auto start = steady_clock::now();
        if (c.fromOutside) {
            session.sendSignal(SIGINT);
        } else {
            session.type("\x03");
        }
        // Generous bounds: the rest of the picture takes 10 s at this rate,
        // and a stopped terminal never takes it.
        std::optional<int> status;
        if (c.readBytesPerSecond > 0) {
            status = session.waitForExit();
            EXPECT_LT(steady_clock::now() - start, seconds(3));
        } else {
            status = session.waitForExitWithoutReading(seconds(3));
        }
        EXPECT_TRUE(exitedWithZero(status));
        if (!status) continue;
        // What was written: the picture's end and the terminal given back.
        const std::string& output = session.output();
        session.waitUntil([&] { return output.find("\x1b[?1049l") != std::string::npos; });
        const std::size_t left = output.rfind("\x1b[?1049l");
        ASSERT_NE(left, std::string::npos);
        EXPECT_NE(output.rfind("\x1b\\", left), std::string::npos) << "the sixel image ended";
        EXPECT_LT(output.size(), 40'000u) << "the rest of the picture dropped";
        expectTerminalGivenBack(session);
        for (const std::string& row : session.screen().allRows()) EXPECT_EQ(row, "") << "ended as on a key";
    }
}

TEST(Ends, SigintIsTheBreakKey) {
    PtySession session;
    ASSERT_TRUE(atSeedPrompt(session));
    // Unlike the signals in EndingSignal, SIGINT leads to a normal exit with status 0, just as
    // Ctrl+C does.
    session.sendSignal(SIGINT);
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
    EXPECT_EQ(session.screen().rowText(11), seedPrompt);
}

TEST(Ends, ABreakDuringTheStartsQueriesActsAtOnce) {
    // The terminal's answers come 800 ms late, well within the wait for
    // them: waiting, the program would get the first round's and ask the
    // second round. The break, typed or sent, ends the queries at once.
    for (const bool fromOutside : {false, true}) {
        SCOPED_TRACE(fromOutside ? "SIGINT" : "Ctrl+C");
        LaunchOptions options = withEnvironment({"TERM=xterm-256color"});
        options.answerDelayMilliseconds = 800;
        PtySession session(options);
        // The query for the primary attributes has been sent, so the program is now waiting for
        // replies that are still 800 ms away.
        ASSERT_TRUE(session.waitUntil([&] { return session.output().find("\x1b[c") != std::string::npos; }));
        if (fromOutside) {
            session.sendSignal(SIGINT);
        } else {
            session.type("\x03");
        }
        EXPECT_TRUE(exitedWithZero(session.waitForExit()));
        // ESC [14t belongs to the second round of queries; its absence shows that the break ended
        // the wait and was not kept for the prompt.
        EXPECT_EQ(session.output().find("\x1b[14t"), std::string::npos) << "the second round was asked";
        expectTerminalGivenBack(session);
    }
}

// The refusal is one line (the terminal may wrap it) and nothing else.
void expectOnlyRefusal(PtySession& session, const std::string& reason) {
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    const std::string text = session.screen().text();
    // rfind with position 0 can match only at the start, so this checks what the text begins with.
    EXPECT_EQ(text.rfind("landscape: needs ", 0), 0u) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
    // The closing phrase is 37 characters long, so the text has to end with it: anything after it
    // would make the size larger.
    EXPECT_EQ(text.size(), text.find("; for batch use, see landscape-render") + 37) << text;
    // A refused start must not have touched the terminal's modes.
    EXPECT_TRUE(sameModes(session.modesNow(), session.modesBefore()));
}

TEST(Start, RefusesWhenInputIsNotATerminal) {
    PtySession session(withInputFromNull());
    expectOnlyRefusal(session, "interactive terminal");
}

TEST(Start, RefusesATerminalSmallerThan80By24) {
    // Both numbers are below the minimum of 80 x 24, and the message has to name the size it
    // found.
    PtySession session(withSize(70, 20));
    expectOnlyRefusal(session, "at least 80 x 24 (this one is 70 x 20)");
}

TEST(Start, RefusesADumbTerminal) {
    PtySession session(withEnvironment({"TERM=dumb"}));
    expectOnlyRefusal(session, "TERM");
}

TEST(Resize, TheScreenIsPaintedAgainAtEachNewSize) {
    PtySession session;
    ASSERT_TRUE(atSeedPrompt(session));
    // Wipes the emulator's screen without the program knowing, so the rows awaited after the
    // resize can come only from a full repaint.
    scribble(session);
    session.resize(100, 30);
    ASSERT_TRUE(session.waitForRow(11, seedPrompt));
    expectTitleRows(session.screen().allRows());

    // The longest title row ends in column 56 and still fits in 60, so row 8 can be compared
    // whole.
    session.resize(60, 20);  // smaller than the text window: what fits
    ASSERT_TRUE(session.waitUntil([&] { return session.screen().rowText(8) == titleRows[7]; }));
    session.type("1\r3\r");
    ASSERT_TRUE(pictureShowing(session));
    session.resize(160, 48);
    // The window was 60 columns wide before, so cells from column 81 on can be filled only by a
    // picture drawn for the new width.
    EXPECT_TRUE(pictureShowing(session, 81));  // redrawn larger
    session.type("x");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

// The terminal told its cell size at the start (its pseudo-terminal knows no
// pixels): the picture drawn again after a resize is sized from it too.
TEST(Resize, TheSixelPictureDrawnAgainKeepsTheCellSizeTheTerminalTold) {
    LaunchOptions options = withEnvironment({"TERM=xterm-256color"});
    options.extraAnswers = {{"\x1b[16t", "\x1b[6;15;7t"}, {"\x1b[c", "\x1b[?62;4;22c"}};
    PtySession session(options);
    ASSERT_TRUE(atSeedPrompt(session));
    session.type("1\r2\r");
    ASSERT_TRUE(wholeSixelImageSent(session));
    const std::string& output = session.output();
    const std::size_t before = output.size();
    session.resize(120, 40);
    ASSERT_TRUE(session.waitUntil([&] {
        const std::size_t start = output.find("\x1bP", before);
        return start != std::string::npos && output.find("\x1b\\", start) != std::string::npos;
    })) << "drawn again";
    const auto rasterOf = [](terminal::PixelArea area) {
        return "\"1;1;" + std::to_string(area.width) + ";" + std::to_string(area.height) + "#";
    };
    const terminal::PixelArea told = terminal::sixelPictureArea({120, 40, 120 * 7, 40 * 15});
    ASSERT_NE(told, terminal::sixelPictureArea({120, 40, 0, 0})) << "the cell size must make a difference";
    EXPECT_NE(output.find(rasterOf(told), before), std::string::npos) << "a picture for 7 x 15 pixel cells";
    session.type("q");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

TEST(Suspend, CtrlZGivesTheTerminalBackAndRepaintsOnReturn) {
    // Without a job-control shell the stop cannot take place; the program
    // goes on at once and must take the terminal back and repaint.
    PtySession session;
    ASSERT_TRUE(atSeedPrompt(session));
    session.type("5");
    ASSERT_TRUE(session.waitForRow(11, seedPrompt + " 5"));
    // The emulator no longer shows the prompt or the 5, so finding them after Ctrl+Z proves the
    // repaint and that the typed seed was kept.
    scribble(session);
    session.type("\x1a");
    ASSERT_TRUE(session.waitForRow(11, seedPrompt + " 5"));
    expectTitleRows(session.screen().allRows());
    // The first return enters the seed 5 from before the stop; 2 is the level count.
    session.type("\r2\r");
    ASSERT_TRUE(pictureShowing(session));
    scribble(session);
    session.type("\x1a");
    ASSERT_TRUE(pictureShowing(session));
    // scribble writes into row 1; the repaint has to clear that row as well as draw the picture.
    EXPECT_TRUE(session.screen().rowText(1).find("SCRIBBLE") == std::string::npos);
    session.type("x");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

TEST(Suspend, StoppedAndContinuedFromOutsideItTakesRawModeAndRepaints) {
    PtySession session;
    ASSERT_TRUE(atSeedPrompt(session));
    // SIGSTOP cannot be caught, so the program has no chance to give the terminal back first; all
    // the work falls to its return.
    session.sendSignal(SIGSTOP);
    ASSERT_TRUE(session.waitForStop());
    // Meanwhile a shell uses the terminal with its own modes and output.
    session.setModes(session.modesBefore());
    // Makes sure that line editing is really on before the program continues; otherwise the check
    // for raw mode below would prove nothing.
    EXPECT_NE(session.modesNow().c_lflag & ICANON, 0u);
    scribble(session);
    session.sendSignal(SIGCONT);
    // The repaint is awaited before the modes are read, since the program needs a moment after
    // SIGCONT.
    ASSERT_TRUE(session.waitForRow(11, seedPrompt));
    expectTitleRows(session.screen().allRows());
    EXPECT_EQ(session.modesNow().c_lflag & ICANON, 0u);
    session.type("\x03");
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

bool anyRowIs(PtySession& session, const std::string& text) {
    for (const std::string& row : session.screen().allRows()) {
        // The whole row has to match: "-icanon", which stty prints when line editing is off,
        // contains "icanon" and would pass a substring search.
        if (row == text) return true;
    }
    return false;
}

TEST(Suspend, UnderAJobControlShellCtrlZStopsAndFgResumes) {
    // The shell reports the stop, shows the terminal's line editing mode,
    // waits for a line (typed in that mode) and then brings the job back.
    const std::string script = std::string("set -m; ") + LANDSCAPE_BINARY +
                               "; echo \"stopped with $?\"; stty -a | grep -o -- '-*icanon';"
                               " read -r line; echo \"read $line\"; fg";
    // set -m gives the script the job control that bash otherwise has only when interactive, so
    // the program runs in its own process group and can be stopped.
    PtySession session(withCommand({"/bin/bash", "-c", script}));
    ASSERT_TRUE(atSeedPrompt(session));
    session.type("\x1a");
    // The mode line is printed after the line with the status, so once it is there the row checked
    // next is there too.
    ASSERT_TRUE(session.waitUntil([&] { return anyRowIs(session, "icanon"); }));
    // The shell reports a stopped job as 128 + the signal number; SIGTSTP is 20 on Linux, which
    // gives 148.
    EXPECT_TRUE(anyRowIs(session, "stopped with 148"));
    EXPECT_TRUE(session.screen().cursorVisible());
    // Ends the shell's read. The return counts as the end of a line only because the terminal is
    // back in its usual modes.
    session.type("go\r");
    ASSERT_TRUE(atSeedPrompt(session));  // fg: painted again
    expectTitleRows(session.screen().allRows());
    session.type("1\r1\r");
    ASSERT_TRUE(pictureShowing(session));
    session.type("x");
    // The status is the shell's own, which takes it from fg and so from the program.
    EXPECT_TRUE(exitedWithZero(session.waitForExit()));
    expectTerminalGivenBack(session);
}

}  // namespace
}  // namespace landscape::e2e
