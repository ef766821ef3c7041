#include "terminal/abilities/detect.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "terminal/bytes/escape_sequences.h"

namespace landscape::terminal {
namespace {

// A user's bad setting is echoed in the warning; this much of it is enough
// to recognise it.
constexpr std::size_t maxEchoedValueLength = 40;
// Replies beyond this are nonsense; leaving them out keeps the products in range.
constexpr int maxReplyPixels = 100'000;

std::string_view lookup(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value ? std::string_view(value) : std::string_view();
}

bool isSet(const EnvironmentLookup& environment, const char* name) { return !lookup(environment, name).empty(); }

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerCase(x) == lowerCase(y); });
}

std::optional<PictureMethod> methodNamed(std::string_view name) {
    if (equalsIgnoringCase(name, "kitty")) return PictureMethod::Kitty;
    if (equalsIgnoringCase(name, "sixel")) return PictureMethod::Sixel;
    if (equalsIgnoringCase(name, "unicode")) return PictureMethod::Characters;
    return std::nullopt;
}

// The value goes to the terminal inside the warning: nothing in it may act
// as a control, so everything outside printable ASCII becomes '?'.
std::string printableExcerpt(std::string_view value) {
    std::string excerpt;
    for (char c : value.substr(0, maxEchoedValueLength)) {
        excerpt.push_back(c >= 0x20 && c <= 0x7e ? c : '?');
    }
    if (value.size() > maxEchoedValueLength) excerpt += "...";
    return excerpt;
}

std::string unknownValueWarning(std::string_view value) {
    return "landscape: unknown LANDSCAPE_GRAPHICS value '" + printableExcerpt(value) +
           "' (use kitty, sixel, unicode or blocks); choosing automatically";
}

// Multiplexers name themselves in TMUX, STY and TERM; tmux's own TERM is
// often screen's, so TMUX decides first.
Multiplexer multiplexerNamed(const EnvironmentLookup& environment) {
    const std::string_view term = lookup(environment, "TERM");
    if (isSet(environment, "TMUX") || term.starts_with("tmux")) return Multiplexer::Tmux;
    if (isSet(environment, "STY") || term.starts_with("screen")) return Multiplexer::Screen;
    return Multiplexer::None;
}

// Terminals that show no pixels, or print unknown queries on the screen.
bool mustNotBeQueried(const EnvironmentLookup& environment) {
    return lookup(environment, "TERM") == "linux" || lookup(environment, "TERM_PROGRAM") == "Apple_Terminal";
}

// COLORTERM is how terminals say they take 24-bit colour.
bool exactColoursNamed(const EnvironmentLookup& environment) {
    const std::string_view colourTerm = lookup(environment, "COLORTERM");
    return colourTerm == "truecolor" || colourTerm == "24bit";
}

// A locale that is not UTF-8 shows every byte of a UTF-8 character as a
// character of its own; only ASCII is shown as itself everywhere. None of
// the Linux console's fonts has braille; all have the half blocks.
CharacterSet characterSet(const EnvironmentLookup& environment, const LocalFacts& facts, bool blocksChosen) {
    if (!facts.utf8) return CharacterSet::Ascii;
    if (blocksChosen || lookup(environment, "TERM") == "linux") return CharacterSet::HalfBlocks;
    return CharacterSet::Braille;
}

std::string forcedName(PictureMethod forced) { return forced == PictureMethod::Kitty ? "kitty" : "sixel"; }

std::string screenWarning(PictureMethod forced) {
    return "landscape: LANDSCAPE_GRAPHICS=" + forcedName(forced) +
           " does not pass through tmux or screen; the picture was drawn with characters";
}

// Why a forced pixel picture could not go through tmux.
std::string tmuxWarning(PictureMethod forced, const std::optional<TmuxFacts>& tmux) {
    const std::string start = "landscape: LANDSCAPE_GRAPHICS=" + forcedName(forced);
    const std::string end = "; the picture was drawn with characters";
    if (!tmux) return start + ": tmux could not be asked about this pane (TMUX, TMUX_PANE)" + end;
    if (!tmux->ours) return start + ": TMUX_PANE names a tmux pane of another terminal" + end;
    if (!tmux->passthrough) return start + " passes through tmux only with allow-passthrough on" + end;
    return start + ": no tmux client shows this pane, so its place outside tmux is unknown" + end;
}

void appendLine(std::string& text, const std::string& line) {
    if (!text.empty()) text += '\n';
    text += line;
}

// Who answers decides: a multiplexer named by the environment may sit
// inside another terminal, or another terminal inside it.
DetectionPlan automaticPlan(const EnvironmentLookup& environment) {
    DetectionPlan plan;
    if (mustNotBeQueried(environment)) {
        plan.decided = PictureMethod::Characters;
    } else {
        plan.sendQueries = true;
    }
    return plan;
}

bool plausiblePixels(int value) { return value > 0 && value <= maxReplyPixels; }

// The window's extent along one axis: the window reply, else cells times cell size.
int windowExtent(int windowPixels, int cellPixels, int cells) {
    if (plausiblePixels(windowPixels)) return windowPixels;
    if (!plausiblePixels(cellPixels) || cells <= 0) return 0;
    const std::int64_t product = std::int64_t{cellPixels} * cells;
    return product <= maxReplyPixels ? static_cast<int>(product) : 0;
}

DetectionPlan forcedPlan(const EnvironmentLookup& environment, PictureMethod method) {
    DetectionPlan plan;
    plan.forced = true;
    plan.decided = method;
    // A forced method still asks the terminal who it is and, for a pixel
    // method, its pixel size and the largest image it takes, where asking is safe.
    plan.sendQueries = !mustNotBeQueried(environment);
    return plan;
}

}  // namespace

DetectionPlan planDetection(const EnvironmentLookup& environment, const LocalFacts& facts) {
    const std::string_view forced = lookup(environment, "LANDSCAPE_GRAPHICS");
    const bool blocks = equalsIgnoringCase(forced, "blocks");
    DetectionPlan plan;
    if (forced.empty()) {
        plan = automaticPlan(environment);
    } else if (auto method = blocks ? std::optional(PictureMethod::Characters) : methodNamed(forced)) {
        plan = forcedPlan(environment, *method);
    } else {
        plan = automaticPlan(environment);
        plan.warning = unknownValueWarning(forced);
    }
    plan.multiplexer = multiplexerNamed(environment);
    plan.exactColoursNamed = exactColoursNamed(environment);
    plan.backColourErase = facts.backColourErase;
    plan.style = {characterSet(environment, facts, blocks),
                  plan.exactColoursNamed ? ColourDepth::Exact : ColourDepth::Palette};
    return plan;
}

// Secondary attributes: tmux answers type 84 ("T"), GNU screen 83 ("S"),
// urxvt 85 ("U").
std::string identityQueries() {
    return std::string(sequence::secondaryAttributesQuery) + std::string(sequence::primaryAttributesQuery);
}

// The sixel query asks for the largest image the terminal takes at all, not
// for the current one: a terminal may give the window's size as the current
// one, which would be out of date as soon as the window grows.
std::string pictureQueries(bool askKittyGraphics) {
    std::string queries;
    if (askKittyGraphics) queries += sequence::kittyGraphicsQuery;
    queries += sequence::windowPixelsQuery;
    queries += sequence::cellPixelsQuery;
    queries += sequence::largestSixelQuery;
    queries += sequence::primaryAttributesQuery;
    return queries;
}

Multiplexer multiplexerOf(const DetectionPlan& plan, const DetectionReplies& replies) {
    if (replies.multiplexer()) return replies.multiplexerKind();
    // TMUX, STY and TERM come along into a terminal started from a
    // multiplexer's pane; the terminal's own answer is the one to trust.
    if (replies.identified()) return Multiplexer::None;
    return plan.multiplexer;
}

namespace {

bool pixelMethod(std::optional<PictureMethod> method) { return method && *method != PictureMethod::Characters; }

// Inside tmux: the pixel picture goes through it where passthrough is on and
// the terminal outside is known to show it (or the method was forced).
void decideInsideTmux(const DetectionPlan& plan, const std::optional<TmuxFacts>& tmux, Abilities& abilities,
                      std::string& warning) {
    const std::optional<PictureMethod> wanted = plan.forced ? plan.decided : (tmux ? tmux->outerMethod : std::nullopt);
    if (pixelMethod(wanted) && tmux && tmux->ours && tmux->passthrough && tmux->clientShown) {
        abilities.method = *wanted;
        abilities.throughTmux = true;
        return;
    }
    if (plan.forced && pixelMethod(plan.decided)) appendLine(warning, tmuxWarning(*plan.decided, tmux));
}

// TMUX alone says nothing where tmux itself says its pane is another terminal.
Multiplexer believedMultiplexer(const DetectionPlan& plan, const DetectionReplies& replies,
                                const std::optional<TmuxFacts>& tmux) {
    const Multiplexer named = multiplexerOf(plan, replies);
    if (named == Multiplexer::Tmux && !replies.multiplexer() && tmux && !tmux->ours) return Multiplexer::None;
    return named;
}

}  // namespace

Abilities decideAbilities(const DetectionPlan& plan, const DetectionReplies& replies,
                          const std::optional<TmuxFacts>& tmux, std::string& warning) {
    Abilities abilities;
    abilities.multiplexer = believedMultiplexer(plan, replies, tmux);
    abilities.style = plan.style;
    abilities.cursorColour = plan.sendQueries && replies.cursorColourReturns();
    switch (abilities.multiplexer) {
        case Multiplexer::None:
            // kitty graphics only where the terminal said it shows them:
            // TERM and KITTY_WINDOW_ID come along into terminals started from kitty.
            abilities.method = plan.decided.value_or(replies.choose());
            abilities.erasePaints = plan.backColourErase.value_or(true);
            if (plan.exactColoursNamed || abilities.method != PictureMethod::Characters) {
                abilities.style.colours = ColourDepth::Exact;
            }
            return abilities;
        case Multiplexer::Tmux:
            // tmux paints erased cells itself, whatever its TERM's entry says.
            decideInsideTmux(plan, tmux, abilities, warning);
            break;
        case Multiplexer::Screen:
            abilities.erasePaints = false;
            if (plan.forced && pixelMethod(plan.decided)) appendLine(warning, screenWarning(*plan.decided));
            break;
    }
    abilities.style.colours = ColourDepth::Palette;
    return abilities;
}

void DetectionReplies::add(const TerminalReply& reply) {
    const std::vector<int>& n = reply.numbers;
    answered_ = true;
    switch (reply.kind) {
        case TerminalReply::Kind::KittyGraphics: {
            // "i=31;OK", or "i=31;ENOENT:<message>" from a terminal that failed.
            const std::size_t separator = reply.text.find(';');
            kittyGraphicsOk_ =
                kittyGraphicsOk_ || (separator != std::string::npos && reply.text.substr(separator + 1) == "OK");
            break;
        }
        case TerminalReply::Kind::PrimaryAttributes:
            // The first number is the terminal's class; the attributes follow it.
            sixel_ = sixel_ || (n.size() > 1 && std::find(n.begin() + 1, n.end(), 4) != n.end());
            complete_ = true;
            break;
        case TerminalReply::Kind::SecondaryAttributes:
            identified_ = true;
            if (!n.empty() && n[0] == 'T') multiplexer_ = Multiplexer::Tmux;
            if (!n.empty() && n[0] == 'S') multiplexer_ = Multiplexer::Screen;
            if (!n.empty() && n[0] == 'U') rxvtUnicode_ = true;
            break;
        case TerminalReply::Kind::WindowPixels:
            if (n.size() == 2) {
                windowHeight_ = n[0];
                windowWidth_ = n[1];
            }
            break;
        case TerminalReply::Kind::CellPixels:
            if (n.size() == 2) {
                cellHeight_ = n[0];
                cellWidth_ = n[1];
            }
            break;
        case TerminalReply::Kind::SixelGeometry:
            // Status 0 is success; any other status carries no size.
            if (n.size() == 3 && n[0] == 0 && plausiblePixels(n[1]) && plausiblePixels(n[2])) {
                limits_.sixelImage = PixelArea{n[1], n[2]};
            }
            break;
    }
}

bool DetectionReplies::complete() const { return complete_; }

PictureMethod DetectionReplies::choose() const {
    if (multiplexer()) return PictureMethod::Characters;
    if (kittyGraphicsOk_) return PictureMethod::Kitty;
    if (sixel_) return PictureMethod::Sixel;
    return PictureMethod::Characters;
}

void DetectionReplies::fillPixelSize(TerminalSize& size) const {
    if (size.pixelWidth == 0) size.pixelWidth = windowExtent(windowWidth_, cellWidth_, size.columns);
    if (size.pixelHeight == 0) size.pixelHeight = windowExtent(windowHeight_, cellHeight_, size.rows);
}

}  // namespace landscape::terminal
