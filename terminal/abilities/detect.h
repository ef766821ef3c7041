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

struct DetectionPlan {
    std::optional<PictureMethod> decided;  // unset: the replies decide
    bool forced = false;                   // LANDSCAPE_GRAPHICS decided it
    bool sendQueries = false;              // ask the terminal (where that is safe)
    std::string warning;                   // one line for the user, or empty
    CharacterStyle style;                  // the character picture's characters and colours
};

DetectionPlan planDetection(const EnvironmentLookup& environment);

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
    bool multiplexer() const { return multiplexer_; }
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
    bool multiplexer_ = false;
    int windowWidth_ = 0, windowHeight_ = 0;
    int cellWidth_ = 0, cellHeight_ = 0;
    PictureLimits limits_;
};

// The method to use, from the plan and the replies; a forced pixel method
// inside a multiplexer gives way to characters, with a warning appended to
// `warning`.
PictureMethod decideMethod(const DetectionPlan& plan, const DetectionReplies& replies, std::string& warning);

}  // namespace landscape::terminal
