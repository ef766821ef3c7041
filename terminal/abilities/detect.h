#pragma once
// Choosing how to show the picture: from LANDSCAPE_GRAPHICS, from the
// environment, and from the terminal's replies to a few queries.

#include <functional>
#include <optional>
#include <string>

#include "terminal/bytes/key_decoder.h"
#include "terminal/bytes/terminal_size.h"
#include "terminal/pictures/picture_limits.h"
#include "terminal/pictures/picture_renderer.h"

namespace landscape::terminal {

// Reads one environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The multiplexer the program runs in, nearest first: its answers and
// variables hide the terminal outside it.
enum class Multiplexer { None, Tmux, Screen };

// What the process knows about its own surroundings, besides the variables.
struct LocalFacts {
    bool utf8 = true;  // the locale's character set is UTF-8
    // Whether TERM's terminfo entry says that erasing paints the background
    // colour in force (bce); nothing when no entry was found.
    std::optional<bool> backColourErase;
};

struct DetectionPlan {
    std::optional<PictureMethod> decided;         // unset: the environment and the replies decide
    bool forced = false;                          // LANDSCAPE_GRAPHICS decided it
    bool sendQueries = false;                     // ask the terminal (where that is safe)
    std::string warning;                          // one line for the user, or empty
    CharacterStyle style;                         // the character picture's characters and colours
                                                  // as the environment alone has them
    Multiplexer multiplexer = Multiplexer::None;  // from TMUX, STY and TERM
    bool exactColoursNamed = false;               // COLORTERM says 24-bit colour
    std::optional<bool> backColourErase;          // from LocalFacts
};

DetectionPlan planDetection(const EnvironmentLookup& environment, const LocalFacts& facts = {});

// The start asks in two rounds; the primary-attributes query ends each, so
// that its reply marks the end of the others'. The first round asks only
// what no terminal multiplexer shows anywhere: who answers. A multiplexer
// (tmux, GNU screen) says so in its secondary attributes, and is asked
// nothing more, since it takes a kitty query for a window title.
std::string identityQueries();
// The second round: the kitty graphics query (only when the method is still
// open), the window and cell sizes in pixels, the largest sixel image.
std::string pictureQueries(bool askKittyGraphics);

// Gathers the replies to the queries.
class DetectionReplies {
public:
    void add(const TerminalReply& reply);
    // The round's primary-attributes reply has come; startRound() waits
    // for the next one.
    bool complete() const;
    void startRound() { complete_ = false; }
    // The terminal answered anything at all.
    bool answered() const { return answered_; }
    // The answers come from tmux or GNU screen.
    bool multiplexer() const { return multiplexer_ != Multiplexer::None; }
    Multiplexer multiplexerKind() const { return multiplexer_; }
    // The terminal said who it is (the secondary attributes), multiplexer or not.
    bool identified() const { return identified_; }
    // The terminal gives its own cursor colour back after OSC 12 (urxvt,
    // type 85, has no OSC 112: its cursor would stay light grey).
    bool cursorColourReturns() const { return !rxvtUnicode_; }
    PictureMethod choose() const;  // characters when nothing better replied
    // The window size in pixels from the replies, filled into `size` where
    // `size` does not know it yet.
    void fillPixelSize(TerminalSize& size) const;
    // The largest pictures the terminal said it takes.
    PictureLimits pictureLimits() const { return limits_; }

private:
    bool kittyGraphicsOk_ = false;
    bool sixel_ = false;
    bool complete_ = false;
    bool answered_ = false;
    bool identified_ = false;
    bool rxvtUnicode_ = false;
    Multiplexer multiplexer_ = Multiplexer::None;
    int windowWidth_ = 0, windowHeight_ = 0;
    int cellWidth_ = 0, cellHeight_ = 0;
    PictureLimits limits_;
};

// What tmux says about the pane the program runs in (see tmux_pane.h).
struct TmuxFacts {
    bool passthrough = false;  // allow-passthrough is on
    // The pixel method of the terminal outside tmux, where its name (its
    // answer to tmux's version query, or else its TERM) is one known to show it.
    std::optional<PictureMethod> outerMethod;
    // A client shows the pane: its place in the terminal outside and that
    // terminal's cell size are known.
    bool clientShown = true;
    // The pane's terminal is the program's own, not one whose TMUX and
    // TMUX_PANE a terminal started from it inherited.
    bool ours = true;
};

// Everything decided once at the start: how the picture is shown, and how
// the screens are painted.
struct Abilities {
    PictureMethod method = PictureMethod::Characters;
    // The picture goes to the terminal outside tmux, through tmux.
    bool throughTmux = false;
    CharacterStyle style;
    // Erasing (CSI 2 J, and cells skipped after it) shows the background
    // colour in force; where not, every cell is written.
    bool erasePaints = true;
    Multiplexer multiplexer = Multiplexer::None;
    // The text cursor may be coloured: the terminal takes OSC 12 quietly and
    // gives its own colour back (the Linux console would show it as text).
    bool cursorColour = false;
};

// The multiplexer from the replies (the nearest one answers, and a terminal
// that says who it is and names no multiplexer is none), else from the
// environment.
Multiplexer multiplexerOf(const DetectionPlan& plan, const DetectionReplies& replies);

// The decision from the plan, the replies and, inside tmux, what tmux said.
// TMUX alone (tmux did not answer) is believed only where tmux says the
// pane is this terminal. A multiplexer wins over every hint of the terminal
// outside it: inside GNU screen, and inside tmux without passthrough, a
// client or a known pixel terminal outside, the picture is drawn with
// characters (a forced pixel method says why in a warning appended to
// `warning`) and the colours are the palette's,
// which multiplexers pass on everywhere. Outside multiplexers the colours
// are exact where COLORTERM says so or a pixel method was chosen: every
// terminal that shows pixels shows 24-bit colour.
Abilities decideAbilities(const DetectionPlan& plan, const DetectionReplies& replies,
                          const std::optional<TmuxFacts>& tmux, std::string& warning);

}  // namespace landscape::terminal
