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

bool isSet(const EnvironmentLookup& environment, const char* name) {
    return !lookup(environment, name).empty();
}

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerCase(x) == lowerCase(y); });
}

std::optional<PictureMethod> methodNamed(std::string_view name) {
    if (equalsIgnoringCase(name, "kitty")) return PictureMethod::Kitty;
    if (equalsIgnoringCase(name, "sixel")) return PictureMethod::Sixel;
    if (equalsIgnoringCase(name, "unicode")) return PictureMethod::Unicode;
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
           "' (use kitty, sixel or unicode); choosing automatically";
}

// Terminal multiplexers drop graphics unless passthrough was switched on.
bool insideMultiplexer(const EnvironmentLookup& environment) {
    const std::string_view term = lookup(environment, "TERM");
    return isSet(environment, "TMUX") || isSet(environment, "STY") || term.starts_with("screen") ||
           term.starts_with("tmux");
}

// Terminals that show no pixels, or print unknown queries on the screen.
bool mustNotBeQueried(const EnvironmentLookup& environment) {
    return lookup(environment, "TERM") == "linux" ||
           lookup(environment, "TERM_PROGRAM") == "Apple_Terminal";
}

bool knownKittyGraphicsTerminal(const EnvironmentLookup& environment) {
    const std::string_view term = lookup(environment, "TERM");
    return term == "xterm-kitty" || term.starts_with("xterm-ghostty") || term.starts_with("ghostty") ||
           isSet(environment, "KITTY_WINDOW_ID");
}

// COLORTERM is how terminals say they take 24-bit colour.
ColourDepth colourDepth(const EnvironmentLookup& environment) {
    const std::string_view colourTerm = lookup(environment, "COLORTERM");
    return colourTerm == "truecolor" || colourTerm == "24bit" ? ColourDepth::Exact : ColourDepth::Palette;
}

CharacterStyle characterStyle(const EnvironmentLookup& environment) {
    // None of the Linux console's fonts has braille; all have the half blocks.
    const bool linuxConsole = lookup(environment, "TERM") == "linux";
    return {linuxConsole ? CharacterSet::HalfBlocks : CharacterSet::Braille, colourDepth(environment)};
}

std::string multiplexerWarning(PictureMethod forced) {
    return std::string("landscape: LANDSCAPE_GRAPHICS=") + (forced == PictureMethod::Kitty ? "kitty" : "sixel") +
           " does not pass through tmux or screen; the picture was drawn with characters";
}

DetectionPlan automaticPlan(const EnvironmentLookup& environment) {
    DetectionPlan plan;
    if (insideMultiplexer(environment) || mustNotBeQueried(environment)) {
        plan.decided = PictureMethod::Unicode;
    } else if (knownKittyGraphicsTerminal(environment)) {
        plan.decided = PictureMethod::Kitty;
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
    if (method == PictureMethod::Unicode) return plan;
    if (insideMultiplexer(environment)) {
        plan.decided = PictureMethod::Unicode;
        plan.warning = multiplexerWarning(method);
        return plan;
    }
    // A forced pixel method still asks the terminal for its pixel size and
    // the largest image it takes, where asking is safe.
    plan.sendQueries = !mustNotBeQueried(environment);
    return plan;
}

}  // namespace

DetectionPlan planDetection(const EnvironmentLookup& environment) {
    const std::string_view forced = lookup(environment, "LANDSCAPE_GRAPHICS");
    DetectionPlan plan;
    if (forced.empty()) {
        plan = automaticPlan(environment);
    } else if (auto method = methodNamed(forced)) {
        plan = forcedPlan(environment, *method);
    } else {
        plan = automaticPlan(environment);
        plan.warning = unknownValueWarning(forced);
    }
    plan.style = characterStyle(environment);
    return plan;
}

// Secondary attributes: tmux answers type 84 ("T"), GNU screen 83 ("S").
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

PictureMethod decideMethod(const DetectionPlan& plan, const DetectionReplies& replies, std::string& warning) {
    const PictureMethod method = plan.decided.value_or(replies.choose());
    if (!replies.multiplexer() || method == PictureMethod::Unicode) return method;
    if (plan.forced) {
        if (!warning.empty()) warning += '\n';
        warning += multiplexerWarning(method);
    }
    return PictureMethod::Unicode;
}

void DetectionReplies::add(const TerminalReply& reply) {
    const std::vector<int>& n = reply.numbers;
    answered_ = true;
    switch (reply.kind) {
        case TerminalReply::Kind::KittyGraphics: {
            // "i=31;OK", or "i=31;ENOENT:<message>" from a terminal that failed.
            const std::size_t separator = reply.text.find(';');
            kittyGraphicsOk_ = kittyGraphicsOk_ ||
                               (separator != std::string::npos && reply.text.substr(separator + 1) == "OK");
            break;
        }
        case TerminalReply::Kind::PrimaryAttributes:
            // The first number is the terminal's class; the attributes follow it.
            sixel_ = sixel_ || (n.size() > 1 && std::find(n.begin() + 1, n.end(), 4) != n.end());
            complete_ = true;
            break;
        case TerminalReply::Kind::SecondaryAttributes:
            multiplexer_ = multiplexer_ || (!n.empty() && (n[0] == 'S' || n[0] == 'T'));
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
    if (multiplexer_) return PictureMethod::Unicode;
    if (kittyGraphicsOk_) return PictureMethod::Kitty;
    if (sixel_) return PictureMethod::Sixel;
    return PictureMethod::Unicode;
}

void DetectionReplies::fillPixelSize(TerminalSize& size) const {
    if (size.pixelWidth == 0) size.pixelWidth = windowExtent(windowWidth_, cellWidth_, size.columns);
    if (size.pixelHeight == 0) size.pixelHeight = windowExtent(windowHeight_, cellHeight_, size.rows);
}

}  // namespace landscape::terminal
