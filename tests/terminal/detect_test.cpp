#include "terminal/abilities/detect.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace landscape::terminal {
namespace {

using Environment = std::map<std::string, std::string>;
using Kind = TerminalReply::Kind;

// Stands in for the process environment, so the tests do not depend on the variables of the
// machine they run on. As with getenv, a missing variable gives null and an empty one an empty
// string. The returned pointers point into `variables`, which must outlive the call.
DetectionPlan planFor(const Environment& variables) {
    return planDetection([&variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

struct PlanCase {
    const char* name;
    Environment environment;
    std::optional<PictureMethod> decided;  // unset: the replies decide
    bool asks = false;                     // the terminal is asked
};

TEST(PlanDetection, ChoosesFromTheEnvironment) {
    const std::vector<PlanCase> cases = {
        {"forced kitty", {{"LANDSCAPE_GRAPHICS", "kitty"}, {"TERM", "xterm"}}, PictureMethod::Kitty, true},
        {"forced sixel", {{"LANDSCAPE_GRAPHICS", "sixel"}, {"TERM", "xterm-kitty"}}, PictureMethod::Sixel, true},
        {"forced sixel, macOS Terminal", {{"LANDSCAPE_GRAPHICS", "sixel"}, {"TERM_PROGRAM", "Apple_Terminal"}}, PictureMethod::Sixel},
        {"forced unicode", {{"LANDSCAPE_GRAPHICS", "unicode"}}, PictureMethod::Unicode},
        {"forcing ignores case", {{"LANDSCAPE_GRAPHICS", "Sixel"}}, PictureMethod::Sixel, true},
        {"empty value is unset", {{"LANDSCAPE_GRAPHICS", ""}, {"TERM", "xterm-kitty"}}, PictureMethod::Kitty},
        {"tmux", {{"TMUX", "/tmp/tmux-0/default,1,0"}, {"TERM", "xterm-256color"}}, PictureMethod::Unicode},
        {"tmux in kitty", {{"TMUX", "/tmp/t,1,0"}, {"KITTY_WINDOW_ID", "1"}, {"TERM", "xterm-kitty"}}, PictureMethod::Unicode},
        {"screen", {{"STY", "1234.pts-0.host"}}, PictureMethod::Unicode},
        {"TERM screen", {{"TERM", "screen.xterm-256color"}}, PictureMethod::Unicode},
        {"TERM tmux", {{"TERM", "tmux-256color"}}, PictureMethod::Unicode},
        {"kitty TERM", {{"TERM", "xterm-kitty"}}, PictureMethod::Kitty},
        {"kitty window", {{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "3"}}, PictureMethod::Kitty},
        {"ghostty", {{"TERM", "xterm-ghostty"}}, PictureMethod::Kitty},
        {"ghostty short", {{"TERM", "ghostty"}}, PictureMethod::Kitty},
        {"macOS Terminal", {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "Apple_Terminal"}}, PictureMethod::Unicode},
        {"linux console", {{"TERM", "linux"}}, PictureMethod::Unicode},
        {"WezTerm is asked", {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}}, std::nullopt, true},
        {"xterm is asked", {{"TERM", "xterm-256color"}}, std::nullopt, true},
        {"nothing set", {}, std::nullopt, true},
    };
    for (const PlanCase& c : cases) {
        const DetectionPlan plan = planFor(c.environment);
        EXPECT_EQ(plan.decided, c.decided) << c.name;
        EXPECT_EQ(plan.sendQueries, c.asks) << c.name;
        EXPECT_EQ(plan.warning, "") << c.name;
    }
}

TEST(PlanDetection, UnknownValueWarnsAndChoosesAutomatically) {
    const DetectionPlan plan = planFor({{"LANDSCAPE_GRAPHICS", "ascii"}, {"TERM", "xterm-kitty"}});
    EXPECT_EQ(plan.decided, PictureMethod::Kitty);
    EXPECT_EQ(plan.warning,
              "landscape: unknown LANDSCAPE_GRAPHICS value 'ascii' (use kitty, sixel or unicode); "
              "choosing automatically");
    EXPECT_TRUE(planFor({{"LANDSCAPE_GRAPHICS", "ascii"}}).sendQueries);
}

TEST(PlanDetection, WarningKeepsTheBadValuePrintableAndShort) {
    // Holds an escape sequence, line breaks, two bytes outside ASCII and 500 letters, all of which
    // would otherwise reach the user's terminal through the warning.
    const std::string hostile = "\x1b]0;pwned\x07\r\n\xc3\xa9" + std::string(500, 'x');
    const std::string warning = planFor({{"LANDSCAPE_GRAPHICS", hostile}}).warning;
    // The value alone is over 500 bytes, so this passes only if it is cut.
    EXPECT_LT(warning.size(), 200u);
    for (char c : warning) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << static_cast<int>(c);
    // One question mark per replaced byte: one for the escape, then, after the printable
    // "]0;pwned", five for the bell, the return, the line feed and the two bytes of the accented
    // letter.
    EXPECT_NE(warning.find("'?]0;pwned?????x"), std::string::npos) << warning;
}

TEST(PlanDetection, AForcedPixelMethodInsideAMultiplexerDrawsCharactersAndSaysWhy) {
    for (const char* forced : {"kitty", "sixel"}) {
        const DetectionPlan plan = planFor({{"LANDSCAPE_GRAPHICS", forced}, {"TMUX", "/tmp/tmux-0/default,1,0"}});
        EXPECT_EQ(plan.decided, PictureMethod::Unicode) << forced;
        EXPECT_FALSE(plan.sendQueries) << forced;
        EXPECT_EQ(plan.warning, std::string("landscape: LANDSCAPE_GRAPHICS=") + forced +
                                    " does not pass through tmux or screen; the picture was drawn with characters");
    }
}

TEST(PlanDetection, TheCharacterPictureSuitsTheTerminal) {
    struct Case { const char* name; Environment environment; CharacterSet characters; ColourDepth colours; };
    const std::vector<Case> cases = {
        {"xterm", {{"TERM", "xterm-256color"}}, CharacterSet::Braille, ColourDepth::Palette},
        {"Linux console: no braille in its fonts", {{"TERM", "linux"}}, CharacterSet::HalfBlocks, ColourDepth::Palette},
        {"truecolor", {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}, CharacterSet::Braille, ColourDepth::Exact},
        {"24bit", {{"TERM", "xterm-256color"}, {"COLORTERM", "24bit"}}, CharacterSet::Braille, ColourDepth::Exact},
        {"other COLORTERM", {{"TERM", "xterm-256color"}, {"COLORTERM", "yes"}}, CharacterSet::Braille, ColourDepth::Palette},
    };
    for (const Case& c : cases) {
        const DetectionPlan plan = planFor(c.environment);
        EXPECT_EQ(plan.style.characters, c.characters) << c.name;
        EXPECT_EQ(plan.style.colours, c.colours) << c.name;
    }
}

TerminalReply kittyReply(std::string text) { return {Kind::KittyGraphics, {}, std::move(text)}; }
// The first number is the terminal's class and those after it are its features, where 4 stands for
// sixel. So {62, 4} offers sixel, while {4, 6} is only a terminal of class 4.
TerminalReply attributes(std::vector<int> numbers) { return {Kind::PrimaryAttributes, std::move(numbers), {}}; }

struct ChoiceCase {
    const char* name;
    std::vector<TerminalReply> replies;
    PictureMethod chosen;
    // Whether the primary attributes have arrived, which is what ends the wait for answers.
    bool complete;
};

TEST(DetectionReplies, ChoosesTheBestMethodThatReplied) {
    // A kitty reply counts only if its message is OK itself: "ENOTSUPPORTED:OK no" contains the
    // word and still fails, as does a reply with no message. Kitty ranks above sixel, and
    // characters are what remains. Secondary attributes beginning with 83 mean screen, which rules
    // out sixel even when the attributes list 4; the 41 of xterm does not.
    const std::vector<ChoiceCase> cases = {
        {"kitty OK", {kittyReply("i=31;OK"), attributes({62, 22})}, PictureMethod::Kitty, true},
        {"kitty OK beats sixel", {kittyReply("i=31;OK"), attributes({62, 4, 22})}, PictureMethod::Kitty, true},
        {"kitty error, sixel", {kittyReply("i=31;ENOTSUPPORTED:OK no"), attributes({62, 4})}, PictureMethod::Sixel, true},
        {"kitty error only", {kittyReply("i=31;EINVAL:bad"), attributes({62, 22})}, PictureMethod::Unicode, true},
        {"kitty reply without message", {kittyReply("i=31"), attributes({62})}, PictureMethod::Unicode, true},
        {"sixel in attributes", {attributes({64, 1, 4, 6, 22})}, PictureMethod::Sixel, true},
        {"no sixel", {attributes({62, 1, 6, 22})}, PictureMethod::Unicode, true},
        {"class 4 is not sixel", {attributes({4, 6})}, PictureMethod::Unicode, true},
        {"empty attributes", {attributes({})}, PictureMethod::Unicode, true},
        {"nothing replied", {}, PictureMethod::Unicode, false},
        {"tmux", {{Kind::SecondaryAttributes, {84, 0, 0}, {}}, attributes({1, 2})}, PictureMethod::Unicode, true},
        {"screen", {{Kind::SecondaryAttributes, {83, 40900, 0}, {}}, attributes({1, 2})}, PictureMethod::Unicode, true},
        {"screen over a sixel terminal", {{Kind::SecondaryAttributes, {83, 40900, 0}, {}}, attributes({62, 4})}, PictureMethod::Unicode, true},
        {"xterm", {{Kind::SecondaryAttributes, {41, 379, 0}, {}}, attributes({62, 4})}, PictureMethod::Sixel, true},
        {"kitty but no attributes yet", {kittyReply("i=31;OK")}, PictureMethod::Kitty, false},
    };
    for (const ChoiceCase& c : cases) {
        DetectionReplies replies;
        for (const TerminalReply& reply : c.replies) replies.add(reply);
        EXPECT_EQ(replies.choose(), c.chosen) << c.name;
        // Independent of the choice: a kitty OK alone already selects Kitty but is not complete,
        // while empty attributes are complete and select characters.
        EXPECT_EQ(replies.complete(), c.complete) << c.name;
        // One reply of any kind in the table is enough, including an error.
        EXPECT_EQ(replies.answered(), !c.replies.empty()) << c.name;
    }
}

TEST(DecideMethod, AMultiplexerThatAnsweredGetsCharactersEvenWhenAMethodWasForced) {
    DetectionReplies tmux;
    tmux.add({Kind::SecondaryAttributes, {84, 0, 0}, {}});
    DetectionPlan forced = planFor({{"LANDSCAPE_GRAPHICS", "sixel"}, {"TERM", "xterm-256color"}});
    std::string warning = "earlier";
    EXPECT_EQ(decideMethod(forced, tmux, warning), PictureMethod::Unicode);
    EXPECT_EQ(warning, "earlier\nlandscape: LANDSCAPE_GRAPHICS=sixel does not pass through tmux or screen; "
                       "the picture was drawn with characters");
    DetectionReplies xterm;
    xterm.add({Kind::PrimaryAttributes, {62, 4}, {}});
    warning.clear();
    EXPECT_EQ(decideMethod(forced, xterm, warning), PictureMethod::Sixel);
    EXPECT_EQ(decideMethod(planFor({{"TERM", "xterm-256color"}}), xterm, warning), PictureMethod::Sixel);
    EXPECT_EQ(warning, "");
}

struct PixelCase {
    const char* name;
    std::vector<TerminalReply> replies;
    // Columns, rows, width and height in pixels, in that order; a 0 in the last two means unknown.
    TerminalSize before;
    TerminalSize after;
};

TEST(DetectionReplies, FillsThePixelSizeWhereItIsUnknown) {
    // Height comes first in these replies, the reverse of TerminalSize: this window is 800 wide
    // and 600 high, and the cell below 8 wide and 16 high.
    const TerminalReply window{Kind::WindowPixels, {600, 800}, {}};
    const TerminalReply cell{Kind::CellPixels, {16, 8}, {}};
    // A window reply wins over a cell reply even if it came later. Cells are multiplied by the
    // grid: 100 columns of 8 and 30 rows of 16 give 800 x 480. Sides already known stay, so with a
    // width of 1000 only the height becomes 600. A window reply of zeros falls back to the cells,
    // 80 x 8 by 24 x 16, which is 640 x 384. Oversized values are refused, also when only the
    // product is too large: 80 columns of 99,999 pixels would be 7,999,920 wide.
    const std::vector<PixelCase> cases = {
        {"window reply", {window}, {80, 24, 0, 0}, {80, 24, 800, 600}},
        {"window beats cells", {cell, window}, {80, 24, 0, 0}, {80, 24, 800, 600}},
        {"cells times cell size", {cell}, {100, 30, 0, 0}, {100, 30, 800, 480}},
        {"known size is kept", {window}, {80, 24, 1000, 700}, {80, 24, 1000, 700}},
        {"only the unknown side", {window}, {80, 24, 1000, 0}, {80, 24, 1000, 600}},
        {"nothing replied", {}, {80, 24, 0, 0}, {80, 24, 0, 0}},
        {"zero reply means unknown", {{Kind::WindowPixels, {0, 0}, {}}, cell}, {80, 24, 0, 0}, {80, 24, 640, 384}},
        {"absurd reply", {{Kind::WindowPixels, {1'000'000, 1'000'000}, {}}}, {80, 24, 0, 0}, {80, 24, 0, 0}},
        {"absurd product", {{Kind::CellPixels, {99'999, 99'999}, {}}}, {80, 24, 0, 0}, {80, 24, 0, 0}},
    };
    for (const PixelCase& c : cases) {
        DetectionReplies replies;
        for (const TerminalReply& reply : c.replies) replies.add(reply);
        // A copy, because fillPixelSize changes the size in place.
        TerminalSize size = c.before;
        replies.fillPixelSize(size);
        EXPECT_EQ(size, c.after) << c.name;
    }
}

TEST(DetectionReplies, KeepsTheSixelLimitOnlyFromASuccessfulPlausibleReply) {
    // The numbers are a status, where 0 is success, then width and height. Exactly three are
    // accepted.
    struct Case { const char* name; std::vector<int> numbers; std::optional<PixelArea> limit; };
    const std::vector<Case> cases = {
        {"success", {0, 1000, 1000}, PixelArea{1000, 1000}},
        {"not square", {0, 2048, 600}, PixelArea{2048, 600}},
        {"error status", {1, 1000, 1000}, std::nullopt},
        {"failure without size", {3, 0}, std::nullopt},
        {"zero size", {0, 0, 0}, std::nullopt},
        {"zero height", {0, 1000, 0}, std::nullopt},
        {"absurd size", {0, 1'000'000, 1'000'000}, std::nullopt},
        {"extra number", {0, 1000, 1000, 5}, std::nullopt},
    };
    for (const Case& c : cases) {
        DetectionReplies replies;
        replies.add({Kind::SixelGeometry, c.numbers, {}});
        EXPECT_EQ(replies.pictureLimits().sixelImage, c.limit) << c.name;
        // The sixel limit alone does not end the wait for the primary attributes.
        EXPECT_FALSE(replies.complete()) << c.name;
    }
    EXPECT_EQ(DetectionReplies().pictureLimits(), PictureLimits{}) << "nothing replied: no limit";
}

TEST(DetectionReplies, TakesRepliesAsTheDecoderDeliversThem) {
    // A sixel terminal that ignores the kitty query, with a key typed meanwhile.
    const std::string fromTerminal = "\x1b[4;400;640tq\x1b[6;20;10t\x1b[?2;0;1000;800S\x1b[?65;1;4;9c";
    // One decoder and one feed, as when a single read returns the replies and the typed key
    // together.
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed(fromTerminal, events);
    DetectionReplies replies;
    for (const InputEvent& event : events) {
        // The q between the first two replies comes out as a key event and is passed over here.
        if (event.kind == InputEvent::Kind::Reply) replies.add(event.reply);
    }
    EXPECT_TRUE(replies.complete());
    // The attributes 65;1;4;9 list 4 after the class, so sixel is chosen without any kitty answer.
    EXPECT_EQ(replies.choose(), PictureMethod::Sixel);
    TerminalSize size{80, 24, 0, 0};
    replies.fillPixelSize(size);
    // Taken from the window reply 4;400;640, height first. The cell reply of 20 by 10 would have
    // given 800 x 480, so this also shows which of the two wins.
    EXPECT_EQ(size, (TerminalSize{80, 24, 640, 400}));
    // From ?2;0;1000;800: the leading 2 is not among the numbers delivered, for four of them would
    // have been refused as in the test above.
    EXPECT_EQ(replies.pictureLimits().sixelImage, (PixelArea{1000, 800}));
}

}  // namespace
}  // namespace landscape::terminal
