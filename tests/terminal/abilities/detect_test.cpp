#include "terminal/abilities/detect.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace landscape::terminal {
namespace {

using Environment = std::map<std::string, std::string>;
using Kind = TerminalReply::Kind;

DetectionPlan planFor(const Environment& variables) {
    return planDetection([&variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

struct PlanCase {
    const char* name;
    Environment environment;
    std::optional<PictureMethod> decided;  // unset: the environment and the replies decide
    bool asks = false;                     // the terminal is asked
    Multiplexer multiplexer = Multiplexer::None;
};

TEST(PlanDetection, ChoosesFromTheEnvironment) {
    const Multiplexer tmux = Multiplexer::Tmux, screen = Multiplexer::Screen, none = Multiplexer::None;
    const std::vector<PlanCase> cases = {
        {"forced kitty", {{"LANDSCAPE_GRAPHICS", "kitty"}, {"TERM", "xterm"}}, PictureMethod::Kitty, true},
        {"forced sixel", {{"LANDSCAPE_GRAPHICS", "sixel"}, {"TERM", "xterm-kitty"}}, PictureMethod::Sixel, true},
        {"forced sixel, macOS Terminal",
         {{"LANDSCAPE_GRAPHICS", "sixel"}, {"TERM_PROGRAM", "Apple_Terminal"}},
         PictureMethod::Sixel},
        {"forced unicode still asks who answers", {{"LANDSCAPE_GRAPHICS", "unicode"}}, PictureMethod::Characters, true},
        {"forced blocks", {{"LANDSCAPE_GRAPHICS", "blocks"}}, PictureMethod::Characters, true},
        {"forcing ignores case", {{"LANDSCAPE_GRAPHICS", "Sixel"}}, PictureMethod::Sixel, true},
        {"empty value is unset", {{"LANDSCAPE_GRAPHICS", ""}, {"TERM", "xterm-kitty"}}, std::nullopt, true},
        {"tmux", {{"TMUX", "/tmp/tmux-0/default,1,0"}, {"TERM", "xterm-256color"}}, std::nullopt, true, tmux},
        {"tmux in kitty",
         {{"TMUX", "/tmp/t,1,0"}, {"KITTY_WINDOW_ID", "1"}, {"TERM", "xterm-kitty"}},
         std::nullopt,
         true,
         tmux},
        {"tmux with screen's TERM", {{"TMUX", "/tmp/t,1,0"}, {"TERM", "screen-256color"}}, std::nullopt, true, tmux},
        {"screen", {{"STY", "1234.pts-0.host"}}, std::nullopt, true, screen},
        {"TERM screen", {{"TERM", "screen.xterm-256color"}}, std::nullopt, true, screen},
        {"TERM tmux", {{"TERM", "tmux-256color"}}, std::nullopt, true, tmux},
        // kitty's variables decide nothing: they come along into terminals started from kitty.
        {"kitty TERM", {{"TERM", "xterm-kitty"}}, std::nullopt, true, none},
        {"kitty window", {{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "3"}}, std::nullopt, true, none},
        {"macOS Terminal", {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "Apple_Terminal"}}, PictureMethod::Characters},
        {"linux console", {{"TERM", "linux"}}, PictureMethod::Characters},
        {"WezTerm is asked", {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}}, std::nullopt, true},
        {"xterm is asked", {{"TERM", "xterm-256color"}}, std::nullopt, true},
        {"nothing set", {}, std::nullopt, true},
    };
    for (const PlanCase& c : cases) {
        const DetectionPlan plan = planFor(c.environment);
        EXPECT_EQ(plan.decided, c.decided) << c.name;
        EXPECT_EQ(plan.sendQueries, c.asks) << c.name;
        EXPECT_EQ(plan.multiplexer, c.multiplexer) << c.name;
        EXPECT_EQ(plan.warning, "") << c.name;
    }
}

TEST(PlanDetection, UnknownValueWarnsAndChoosesAutomatically) {
    const DetectionPlan plan = planFor({{"LANDSCAPE_GRAPHICS", "ascii"}, {"TERM", "xterm-kitty"}});
    EXPECT_FALSE(plan.decided);
    EXPECT_EQ(plan.warning,
              "landscape: unknown LANDSCAPE_GRAPHICS value 'ascii' (use kitty, sixel, unicode or blocks); "
              "choosing automatically");
    EXPECT_TRUE(planFor({{"LANDSCAPE_GRAPHICS", "ascii"}}).sendQueries);
}

TEST(PlanDetection, WarningKeepsTheBadValuePrintableAndShort) {
    const std::string hostile = "\x1b]0;pwned\x07\r\n\xc3\xa9" + std::string(500, 'x');
    const std::string warning = planFor({{"LANDSCAPE_GRAPHICS", hostile}}).warning;
    EXPECT_LT(warning.size(), 200u);
    for (char c : warning) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << static_cast<int>(c);
    EXPECT_NE(warning.find("'?]0;pwned?????x"), std::string::npos) << warning;
    // Forty characters are echoed whole; a longer value is cut there.
    const std::string forty(40, 'v');
    EXPECT_NE(planFor({{"LANDSCAPE_GRAPHICS", forty}}).warning.find("'" + forty + "'"), std::string::npos);
    EXPECT_NE(planFor({{"LANDSCAPE_GRAPHICS", forty + "w"}}).warning.find("'" + forty + "...'"), std::string::npos);
}

TEST(PlanDetection, TheCharacterPictureSuitsTheTerminal) {
    struct Case {
        const char* name;
        Environment environment;
        bool utf8;
        CharacterSet characters;
        ColourDepth colours;
    };
    const std::vector<Case> cases = {
        {"xterm", {{"TERM", "xterm-256color"}}, true, CharacterSet::Braille, ColourDepth::Palette},
        {"Linux console: no braille in its fonts",
         {{"TERM", "linux"}},
         true,
         CharacterSet::HalfBlocks,
         ColourDepth::Palette},
        {"blocks chosen",
         {{"TERM", "xterm-256color"}, {"LANDSCAPE_GRAPHICS", "Blocks"}},
         true,
         CharacterSet::HalfBlocks,
         ColourDepth::Palette},
        {"a locale that is not UTF-8", {{"TERM", "xterm-256color"}}, false, CharacterSet::Ascii, ColourDepth::Palette},
        {"not UTF-8 beats blocks",
         {{"TERM", "linux"}, {"LANDSCAPE_GRAPHICS", "blocks"}},
         false,
         CharacterSet::Ascii,
         ColourDepth::Palette},
        {"truecolor",
         {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}},
         true,
         CharacterSet::Braille,
         ColourDepth::Exact},
        {"24bit",
         {{"TERM", "xterm-256color"}, {"COLORTERM", "24bit"}},
         true,
         CharacterSet::Braille,
         ColourDepth::Exact},
        {"other COLORTERM",
         {{"TERM", "xterm-256color"}, {"COLORTERM", "yes"}},
         true,
         CharacterSet::Braille,
         ColourDepth::Palette},
    };
    for (const Case& c : cases) {
        const DetectionPlan plan = planDetection(
            [&](const char* name) -> const char* {
                auto found = c.environment.find(name);
                return found == c.environment.end() ? nullptr : found->second.c_str();
            },
            LocalFacts{c.utf8, std::nullopt});
        EXPECT_EQ(plan.style.characters, c.characters) << c.name;
        EXPECT_EQ(plan.style.colours, c.colours) << c.name;
        EXPECT_EQ(plan.warning, "") << c.name;
    }
}

TerminalReply kittyReply(std::string text) { return {Kind::KittyGraphics, {}, std::move(text)}; }
TerminalReply attributes(std::vector<int> numbers) { return {Kind::PrimaryAttributes, std::move(numbers), {}}; }

struct ChoiceCase {
    const char* name;
    std::vector<TerminalReply> replies;
    PictureMethod chosen;
    bool complete;
};

TEST(DetectionReplies, ChoosesTheBestMethodThatReplied) {
    const std::vector<ChoiceCase> cases = {
        {"kitty OK", {kittyReply("i=31;OK"), attributes({62, 22})}, PictureMethod::Kitty, true},
        {"kitty OK beats sixel", {kittyReply("i=31;OK"), attributes({62, 4, 22})}, PictureMethod::Kitty, true},
        {"kitty error, sixel",
         {kittyReply("i=31;ENOTSUPPORTED:OK no"), attributes({62, 4})},
         PictureMethod::Sixel,
         true},
        {"kitty error only", {kittyReply("i=31;EINVAL:bad"), attributes({62, 22})}, PictureMethod::Characters, true},
        {"kitty reply without message", {kittyReply("i=31"), attributes({62})}, PictureMethod::Characters, true},
        {"sixel in attributes", {attributes({64, 1, 4, 6, 22})}, PictureMethod::Sixel, true},
        {"no sixel", {attributes({62, 1, 6, 22})}, PictureMethod::Characters, true},
        {"class 4 is not sixel", {attributes({4, 6})}, PictureMethod::Characters, true},
        {"empty attributes", {attributes({})}, PictureMethod::Characters, true},
        {"nothing replied", {}, PictureMethod::Characters, false},
        {"tmux", {{Kind::SecondaryAttributes, {84, 0, 0}, {}}, attributes({1, 2})}, PictureMethod::Characters, true},
        {"screen",
         {{Kind::SecondaryAttributes, {83, 40900, 0}, {}}, attributes({1, 2})},
         PictureMethod::Characters,
         true},
        {"screen over a sixel terminal",
         {{Kind::SecondaryAttributes, {83, 40900, 0}, {}}, attributes({62, 4})},
         PictureMethod::Characters,
         true},
        {"xterm", {{Kind::SecondaryAttributes, {41, 379, 0}, {}}, attributes({62, 4})}, PictureMethod::Sixel, true},
        {"kitty but no attributes yet", {kittyReply("i=31;OK")}, PictureMethod::Kitty, false},
    };
    for (const ChoiceCase& c : cases) {
        DetectionReplies replies;
        for (const TerminalReply& reply : c.replies) replies.add(reply);
        EXPECT_EQ(replies.choose(), c.chosen) << c.name;
        EXPECT_EQ(replies.complete(), c.complete) << c.name;
        EXPECT_EQ(replies.answered(), !c.replies.empty()) << c.name;
    }
}

struct AbilitiesCase {
    const char* name;
    Environment environment;
    std::vector<TerminalReply> replies;
    std::optional<TmuxFacts> tmux;
    PictureMethod method;
    ColourDepth colours;
    bool erasePaints = true;
    bool throughTmux = false;
    const char* warning = "";
    std::optional<bool> backColourErase = std::nullopt;
};

TEST(DecideAbilities, AMultiplexerWinsOverEveryHintOfTheTerminalOutsideIt) {
    const TerminalReply tmux{Kind::SecondaryAttributes, {84, 0, 0}, {}};
    const TerminalReply screen{Kind::SecondaryAttributes, {83, 40900, 0}, {}};
    const TerminalReply sixel = attributes({62, 4, 22}), plain = attributes({1, 2});
    const TerminalReply xtermIdentity{Kind::SecondaryAttributes, {41, 379, 0}, {}}, kittyOk = kittyReply("i=31;OK");
    const Environment xterm = {{"TERM", "xterm-256color"}};
    const char* screenWarning =
        "landscape: LANDSCAPE_GRAPHICS=sixel does not pass through tmux or screen; "
        "the picture was drawn with characters";
    const char* tmuxWarning =
        "landscape: LANDSCAPE_GRAPHICS=kitty passes through tmux only with "
        "allow-passthrough on; the picture was drawn with characters";
    const char* tmuxNotAsked =
        "landscape: LANDSCAPE_GRAPHICS=kitty: tmux could not be asked about this pane (TMUX, TMUX_PANE); "
        "the picture was drawn with characters";
    const char* tmuxNoClient =
        "landscape: LANDSCAPE_GRAPHICS=kitty: no tmux client shows this pane, so its place outside tmux is "
        "unknown; the picture was drawn with characters";
    const char* tmuxOtherPane =
        "landscape: LANDSCAPE_GRAPHICS=kitty: TMUX_PANE names a tmux pane of another terminal; "
        "the picture was drawn with characters";
    const Environment truecolor = {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}};
    const std::vector<AbilitiesCase> cases = {
        // Outside multiplexers: exact colours with every pixel method, or where COLORTERM says so.
        {"sixel without COLORTERM", xterm, {sixel}, {}, PictureMethod::Sixel, ColourDepth::Exact},
        {"kitty answers, no COLORTERM", xterm, {kittyOk, plain}, {}, PictureMethod::Kitty, ColourDepth::Exact},
        // kitty's variables come along into a terminal started from kitty: its own answer decides.
        {"KITTY_WINDOW_ID in xterm, which answers sixel",
         {{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "3"}},
         {xtermIdentity, sixel},
         {},
         PictureMethod::Sixel,
         ColourDepth::Exact},
        {"kitty's TERM, nothing but plain answers",
         {{"TERM", "xterm-kitty"}},
         {plain},
         {},
         PictureMethod::Characters,
         ColourDepth::Palette},
        // So do TMUX and STY: a terminal that says who it is and is no multiplexer is none.
        {"TMUX in xterm, which answers sixel",
         {{"TMUX", "/t,1,0"}, {"TMUX_PANE", "%3"}, {"TERM", "xterm-256color"}},
         {xtermIdentity, sixel},
         {},
         PictureMethod::Sixel,
         ColourDepth::Exact},
        {"STY in xterm, which answers sixel",
         {{"STY", "1.pts-0.host"}, {"TERM", "xterm-256color"}},
         {xtermIdentity, sixel},
         {},
         PictureMethod::Sixel,
         ColourDepth::Exact},
        // TMUX alone, tmux not answering: believed only where tmux says the pane is this terminal.
        {"TMUX alone, the pane another terminal's",
         {{"TMUX", "/t,1,0"}, {"TERM", "xterm-256color"}},
         {sixel},
         TmuxFacts{true, std::nullopt, true, false},
         PictureMethod::Sixel,
         ColourDepth::Exact},
        {"TMUX alone, the pane this terminal",
         {{"TMUX", "/t,1,0"}, {"TERM", "xterm-256color"}},
         {sixel},
         TmuxFacts{true, std::nullopt},
         PictureMethod::Characters,
         ColourDepth::Palette},
        {"characters without COLORTERM", xterm, {plain}, {}, PictureMethod::Characters, ColourDepth::Palette},
        {"characters with COLORTERM", truecolor, {plain}, {}, PictureMethod::Characters, ColourDepth::Exact},
        {"a terminfo entry without bce",
         xterm,
         {plain},
         {},
         PictureMethod::Characters,
         ColourDepth::Palette,
         false,
         false,
         "",
         false},
        // The multiplexer's answer beats the outer terminal's variables.
        {"kitty window, tmux answers",
         {{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "3"}},
         {tmux, plain},
         {},
         PictureMethod::Characters,
         ColourDepth::Palette},
        {"kitty TERM, screen answers",
         {{"TERM", "xterm-kitty"}},
         {screen, plain},
         {},
         PictureMethod::Characters,
         ColourDepth::Palette,
         false},
        {"screen over a sixel terminal",
         xterm,
         {screen, sixel},
         {},
         PictureMethod::Characters,
         ColourDepth::Palette,
         false},
        // Palette colours in multiplexers, whatever COLORTERM says; screen's erase paints nothing.
        {"COLORTERM, screen answers",
         truecolor,
         {screen, plain},
         {},
         PictureMethod::Characters,
         ColourDepth::Palette,
         false},
        {"COLORTERM, STY",
         {{"STY", "1.pts-0.host"}, {"COLORTERM", "truecolor"}},
         {},
         {},
         PictureMethod::Characters,
         ColourDepth::Palette,
         false},
        {"COLORTERM in tmux, its entry without bce",
         {{"TMUX", "/t,1,0"}, {"TERM", "tmux-256color"}, {"COLORTERM", "truecolor"}},
         {tmux, plain},
         {},
         PictureMethod::Characters,
         ColourDepth::Palette,
         true,
         false,
         "",
         false},
        {"forced sixel in screen",
         {{"LANDSCAPE_GRAPHICS", "sixel"}, {"TERM", "xterm"}},
         {screen, plain},
         {},
         PictureMethod::Characters,
         ColourDepth::Palette,
         false,
         false,
         screenWarning},
        // tmux passes the pixel picture on where it may and the terminal outside shows it.
        {"tmux passthrough, kitty outside",
         xterm,
         {tmux, plain},
         TmuxFacts{true, PictureMethod::Kitty},
         PictureMethod::Kitty,
         ColourDepth::Palette,
         true,
         true},
        {"tmux passthrough, forced sixel",
         {{"LANDSCAPE_GRAPHICS", "sixel"}, {"TMUX", "/t,1,0"}},
         {tmux, plain},
         TmuxFacts{true, std::nullopt},
         PictureMethod::Sixel,
         ColourDepth::Palette,
         true,
         true},
        {"tmux passthrough, nothing known outside",
         xterm,
         {tmux, plain},
         TmuxFacts{true, std::nullopt},
         PictureMethod::Characters,
         ColourDepth::Palette},
        {"tmux without passthrough, kitty outside",
         xterm,
         {tmux, plain},
         TmuxFacts{false, PictureMethod::Kitty},
         PictureMethod::Characters,
         ColourDepth::Palette},
        {"tmux without a client for the pane, kitty outside",
         xterm,
         {tmux, plain},
         TmuxFacts{true, PictureMethod::Kitty, false},
         PictureMethod::Characters,
         ColourDepth::Palette},
        {"tmux says its pane is another terminal's, kitty outside",
         xterm,
         {tmux, plain},
         TmuxFacts{true, PictureMethod::Kitty, true, false},
         PictureMethod::Characters,
         ColourDepth::Palette},
        {"tmux not reached, forced kitty",
         {{"LANDSCAPE_GRAPHICS", "kitty"}},
         {tmux, plain},
         std::nullopt,
         PictureMethod::Characters,
         ColourDepth::Palette,
         true,
         false,
         tmuxNotAsked},
        {"tmux without passthrough, forced kitty",
         {{"LANDSCAPE_GRAPHICS", "kitty"}},
         {tmux, plain},
         TmuxFacts{false, std::nullopt},
         PictureMethod::Characters,
         ColourDepth::Palette,
         true,
         false,
         tmuxWarning},
        {"no client shows the pane, forced kitty",
         {{"LANDSCAPE_GRAPHICS", "kitty"}},
         {tmux, plain},
         TmuxFacts{true, std::nullopt, false},
         PictureMethod::Characters,
         ColourDepth::Palette,
         true,
         false,
         tmuxNoClient},
        {"the pane another terminal's, forced kitty",
         {{"LANDSCAPE_GRAPHICS", "kitty"}},
         {tmux, plain},
         TmuxFacts{true, std::nullopt, true, false},
         PictureMethod::Characters,
         ColourDepth::Palette,
         true,
         false,
         tmuxOtherPane},
        {"forced blocks in tmux",
         {{"LANDSCAPE_GRAPHICS", "blocks"}},
         {tmux, plain},
         TmuxFacts{true, PictureMethod::Kitty},
         PictureMethod::Characters,
         ColourDepth::Palette},
    };
    for (const AbilitiesCase& c : cases) {
        DetectionPlan plan = planFor(c.environment);
        plan.backColourErase = c.backColourErase;
        DetectionReplies replies;
        for (const TerminalReply& reply : c.replies) replies.add(reply);
        std::string warning;
        const Abilities abilities = decideAbilities(plan, replies, c.tmux, warning);
        EXPECT_EQ(abilities.method, c.method) << c.name;
        EXPECT_EQ(abilities.style.colours, c.colours) << c.name;
        EXPECT_EQ(abilities.erasePaints, c.erasePaints) << c.name;
        EXPECT_EQ(abilities.throughTmux, c.throughTmux) << c.name;
        EXPECT_EQ(warning, c.warning) << c.name;
    }
}

TEST(DecideAbilities, AWarningGoesAfterTheEarlierOne) {
    DetectionReplies screen;
    screen.add({Kind::SecondaryAttributes, {83, 40900, 0}, {}});
    std::string warning = "earlier";
    decideAbilities(planFor({{"LANDSCAPE_GRAPHICS", "kitty"}}), screen, std::nullopt, warning);
    EXPECT_EQ(warning,
              "earlier\nlandscape: LANDSCAPE_GRAPHICS=kitty does not pass through tmux or screen; "
              "the picture was drawn with characters");
}

TEST(DecideAbilities, TheCursorIsColouredOnlyWhereItsOwnColourComesBack) {
    struct Case {
        const char* name;
        Environment environment;
        std::vector<TerminalReply> replies;
        bool coloured;
    };
    const std::vector<Case> cases = {
        {"xterm", {{"TERM", "xterm-256color"}}, {{Kind::SecondaryAttributes, {41, 379, 0}, {}}}, true},
        {"urxvt has no OSC 112",
         {{"TERM", "rxvt-unicode-256color"}},
         {{Kind::SecondaryAttributes, {85, 95, 0}, {}}},
         false},
        {"tmux", {{"TERM", "tmux-256color"}}, {{Kind::SecondaryAttributes, {84, 0, 0}, {}}}, true},
        {"the Linux console is asked nothing", {{"TERM", "linux"}}, {}, false},
    };
    for (const Case& c : cases) {
        DetectionReplies replies;
        for (const TerminalReply& reply : c.replies) replies.add(reply);
        std::string warning;
        EXPECT_EQ(decideAbilities(planFor(c.environment), replies, std::nullopt, warning).cursorColour, c.coloured)
            << c.name;
    }
}

struct PixelCase {
    const char* name;
    std::vector<TerminalReply> replies;
    TerminalSize before;
    TerminalSize after;
};

TEST(DetectionReplies, FillsThePixelSizeWhereItIsUnknown) {
    const TerminalReply window{Kind::WindowPixels, {600, 800}, {}};
    const TerminalReply cell{Kind::CellPixels, {16, 8}, {}};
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
        TerminalSize size = c.before;
        replies.fillPixelSize(size);
        EXPECT_EQ(size, c.after) << c.name;
    }
}

TEST(DetectionReplies, KeepsTheSixelLimitOnlyFromASuccessfulPlausibleReply) {
    struct Case {
        const char* name;
        std::vector<int> numbers;
        std::optional<PixelArea> limit;
    };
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
        EXPECT_FALSE(replies.complete()) << c.name;
    }
    EXPECT_EQ(DetectionReplies().pictureLimits(), PictureLimits{}) << "nothing replied: no limit";
}

TEST(DetectionReplies, TakesRepliesAsTheDecoderDeliversThem) {
    // A sixel terminal that ignores the kitty query, with a key typed meanwhile.
    const std::string fromTerminal = "\x1b[4;400;640tq\x1b[6;20;10t\x1b[?2;0;1000;800S\x1b[?65;1;4;9c";
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed(fromTerminal, events);
    DetectionReplies replies;
    for (const InputEvent& event : events) {
        if (event.kind == InputEvent::Kind::Reply) replies.add(event.reply);
    }
    EXPECT_TRUE(replies.complete());
    EXPECT_EQ(replies.choose(), PictureMethod::Sixel);
    TerminalSize size{80, 24, 0, 0};
    replies.fillPixelSize(size);
    EXPECT_EQ(size, (TerminalSize{80, 24, 640, 400}));
    EXPECT_EQ(replies.pictureLimits().sixelImage, (PixelArea{1000, 800}));
}

}  // namespace
}  // namespace landscape::terminal
