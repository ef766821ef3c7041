// The browser's platform: a run driven key by key, each key re-running the
// program from the start, ends as the same run with every key typed ahead.
#include "web/web_session.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "program/driver.h"

namespace landscape {
namespace {

// Each byte becomes one character key, so extended keys cannot be written this way and are built
// separately.
std::vector<Keystroke> keysOf(std::string_view text) {
    std::vector<Keystroke> keys;
    for (const char c : text) keys.push_back(Keystroke::character(static_cast<std::uint8_t>(c)));
    return keys;
}

// The row counts from 1. Trailing blanks are cut; in a blank row the search gives npos, which plus
// 1 wraps to 0 and leaves an empty string.
std::string rowText(const TextScreen& screen, int row) {
    std::string text;
    for (const TextCell& cell : screen.cells[row - 1]) text += static_cast<char>(cell.code);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The run with every key there before the program starts, up to its end or
// its wait for one more key.
struct TypedAheadRun {
    explicit TypedAheadRun(std::string_view text) {
        // Zero waits means that every key is due at once, so the first collectInput() hands all of
        // them over.
        for (const Keystroke key : keysOf(text)) typed.push_back({key, false, 0});
        platform = std::make_unique<ReplayPlatform>(typed);
        run = std::make_unique<RunState>(*platform);
        try {
            // A run that stops with an error returns by itself; one that still wants a key leaves
            // through AwaitingInput. Either way the screens remain for comparison.
            runProgram(*run);
        } catch (const AwaitingInput&) {
        }
    }
    // ReplayPlatform keeps a reference to this list, so it is declared first and destroyed last.
    std::vector<TypedInput> typed;
    std::unique_ptr<ReplayPlatform> platform;
    std::unique_ptr<RunState> run;
};

struct SessionCase {
    const char* name;
    const char* answers;  // with Enter as \r
    Display display;
    std::vector<std::string> lines;  // the answers as the line editor took them
};

class KeyByKeyTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(KeyByKeyTest, EndsAsTheRunWithEveryKeyTypedAhead) {
    const SessionCase& c = GetParam();
    WebSession session;
    EXPECT_EQ(session.display(), Display::Text);
    for (const Keystroke key : keysOf(c.answers)) {
        ASSERT_FALSE(session.end()) << "ended before every key was typed";
        session.type(key);
    }
    EXPECT_EQ(session.display(), c.display);
    EXPECT_EQ(session.answers(), c.lines);
    const TypedAheadRun reference(c.answers);
    EXPECT_EQ(reference.platform->pictureShowing(), c.display == Display::Picture);
    EXPECT_EQ(session.graphics().pixels, reference.run->graphics.pixels);
    for (int row = 1; row <= TextScreen::rows; ++row) {
        EXPECT_EQ(rowText(session.textScreen(), row), rowText(reference.platform->lastTextScreen(), row))
            << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, KeyByKeyTest,
                         ::testing::Values(SessionCase{"SevenLevels", "1\r7\r", Display::Picture, {"1", "7"}},
                                           SessionCase{"ThreeLevels", "59\r3\r", Display::Picture, {"59", "3"}},
                                           SessionCase{"EditedFlat",
                                                       "x\x1b"
                                                       "7640\r00\b\r",
                                                       Display::Picture,
                                                       {"7640", "0"}},
                                           SessionCase{"ErrorStop", "9\r8\r", Display::EndedOnText, {"9", "8"}},
                                           SessionCase{"WhileTheSeedIsTyped",
                                                       "5\x1b"
                                                       "12",
                                                       Display::Text,
                                                       {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebSessionTest, AKeyAfterThePictureEndsTheRunAndLaterKeysAreIgnored) {
    WebSession session;
    for (const Keystroke key : keysOf("1\r2\r")) session.type(key);
    ASSERT_EQ(session.display(), Display::Picture);
    ASSERT_FALSE(session.end());
    // A copy, so that the comparison below does not depend on what the next key does to the
    // session's own screen.
    const GraphicsScreen picture = session.graphics();
    // An extended key ends the picture as well, not just a character.
    session.type(Keystroke::extended(key_code::left));
    EXPECT_EQ(session.display(), Display::EndedBlank);
    ASSERT_TRUE(session.end());
    EXPECT_EQ(session.end()->kind, ProgramEnd::Kind::Normal);
    EXPECT_TRUE(session.end()->pictureShown);
    EXPECT_EQ(session.graphics().pixels, picture.pixels) << "the picture stays for the downloads";
    session.type(Keystroke::character('5'));
    EXPECT_EQ(session.display(), Display::EndedBlank);
}

TEST(WebSessionTest, TheBreakKeyAtAPromptEndsThereAndStartBeginsAnew) {
    WebSession session;
    // No Enter follows, so the prompt is still open when the break comes and the digits stay on
    // its row.
    for (const Keystroke key : keysOf("12")) session.type(key);
    session.pressBreak();
    ASSERT_TRUE(session.end());
    EXPECT_EQ(session.end()->kind, ProgramEnd::Kind::Break);
    EXPECT_EQ(session.display(), Display::EndedOnText);
    EXPECT_EQ(rowText(session.textScreen(), 11), "Random Number Seed? 12");
    EXPECT_TRUE(session.textScreen().cursorVisible);

    // Starting again must also drop the typed 12, or the replay would put it back into the prompt.
    session.start();
    EXPECT_FALSE(session.end());
    EXPECT_EQ(session.display(), Display::Text);
    EXPECT_EQ(rowText(session.textScreen(), 11), "Random Number Seed?");
}

}  // namespace
}  // namespace landscape
