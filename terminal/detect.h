#pragma once
// Choosing how to show the picture: from LANDSCAPE_GRAPHICS, from the
// environment, and from the terminal's replies to a few queries.

#include <functional>
#include <optional>
#include <string>

#include "terminal/key_decoder.h"
#include "terminal/picture.h"
#include "terminal/picture_limits.h"
#include "terminal/terminal_size.h"

namespace landscape::terminal {

// Reads one environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

struct DetectionPlan {
    std::optional<PictureMethod> decided;  // unset: the replies decide
    bool sendQueries = false;              // ask the terminal (where that is safe)
    std::string warning;                   // one line for the user, or empty
};

DetectionPlan planDetection(const EnvironmentLookup& environment);

// The queries, sent together; the primary-attributes query comes last, so
// its reply marks the end of the others'.
std::string detectionQueries();

inline constexpr int detectionTimeoutMilliseconds = 200;

// Gathers the replies to detectionQueries().
class DetectionReplies {
public:
    void add(const TerminalReply& reply);
    bool complete() const;  // the primary-attributes reply has come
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
    int windowWidth_ = 0, windowHeight_ = 0;
    int cellWidth_ = 0, cellHeight_ = 0;
    PictureLimits limits_;
};

}  // namespace landscape::terminal
