#include "terminal/abilities/method_probe.h"

#include <chrono>

#include "terminal/bytes/escape_sequences.h"
#include "terminal/bytes/tty.h"
#include "terminal/bytes/tuning.h"
#include "terminal/bytes/wait.h"

namespace landscape::terminal {
namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// True when a break was among the events.
bool sortEvents(std::vector<InputEvent>& events, DetectionReplies& replies, std::vector<InputEvent>& typedMeanwhile) {
    bool breakTyped = false;
    for (InputEvent& event : events) {
        if (event.kind == InputEvent::Kind::Reply) {
            replies.add(event.reply);
        } else {
            breakTyped = breakTyped || event.kind == InputEvent::Kind::Break;
            typedMeanwhile.push_back(std::move(event));
        }
    }
    events.clear();
    return breakTyped;
}

// One round: the queries out, then the replies until the round's last one.
// False when the probe must end: the queries could not be written, or a
// break came.
bool askRound(const std::string& queries, TerminalInput& input, int outputFd, DetectionReplies& replies,
              std::vector<InputEvent>& typedMeanwhile, const BreakWatch& breakWatch) {
    replies.startRound();
    if (!writeFully(outputFd, queries)) return false;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(tuning::replyTimeoutMilliseconds);
    std::vector<InputEvent> events;
    while (!replies.complete() && !input.ended()) {
        const int left = millisecondsUntil(deadline);
        if (left == 0) break;
        const int watched[2] = {input.fd(), breakWatch.wakeFd};
        bool ready[2] = {false, false};
        const int readable = waitUntilReadable(watched, ready, 2, left);
        if (readable < 0) break;
        if (ready[1] && breakWatch.requested && breakWatch.requested()) return false;
        if (!ready[0]) continue;
        input.readAvailable(events);
        if (sortEvents(events, replies, typedMeanwhile)) return false;
    }
    return true;
}

}  // namespace

DetectionReplies probeTerminal(TerminalInput& input, int outputFd, bool askKittyGraphics,
                               std::vector<InputEvent>& typedMeanwhile, const BreakWatch& breakWatch) {
    DetectionReplies replies;
    if (!askRound(identityQueries(), input, outputFd, replies, typedMeanwhile, breakWatch)) return replies;
    // A terminal that answers nothing is asked nothing more; a multiplexer
    // would take the kitty query for a title.
    if (!replies.answered() || replies.multiplexer()) return replies;
    // A terminal that takes the secondary query for a primary one answers
    // twice; a second answer already here must not end the next round.
    std::vector<InputEvent> late;
    input.readAvailable(late);
    if (sortEvents(late, replies, typedMeanwhile)) return replies;
    askRound(pictureQueries(askKittyGraphics), input, outputFd, replies, typedMeanwhile, breakWatch);
    return replies;
}

void awaitTerminal(TerminalInput& input, int outputFd, std::vector<InputEvent>& typedMeanwhile,
                   const BreakWatch& breakWatch) {
    DetectionReplies replies;
    askRound(std::string(sequence::primaryAttributesQuery), input, outputFd, replies, typedMeanwhile, breakWatch);
}

}  // namespace landscape::terminal
