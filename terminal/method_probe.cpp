/*
 * Sends the detection queries, then waits on the input until the replies are complete, the input
 * ends or the deadline passes. Every batch read is split: replies go into the result, other events
 * to the caller in their order.
 */
#include "terminal/method_probe.h"

#include <poll.h>

#include <chrono>

#include "terminal/tty.h"

namespace landscape::terminal {
namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    // The cast drops fractions, so less than a millisecond left counts as 0 and ends the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void sortEvents(std::vector<InputEvent>& events, DetectionReplies& replies,
                std::vector<InputEvent>& typedMeanwhile) {
    for (InputEvent& event : events) {
        if (event.kind == InputEvent::Kind::Reply) {
            replies.add(event.reply);
        } else {
            typedMeanwhile.push_back(std::move(event));
        }
    }
    events.clear();
}

}  // namespace

DetectionReplies probeTerminal(TerminalInput& input, int outputFd,
                               std::vector<InputEvent>& typedMeanwhile) {
    DetectionReplies replies;
    if (!writeFully(outputFd, detectionQueries())) return replies;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(detectionTimeoutMilliseconds);
    std::vector<InputEvent> events;
    while (!replies.complete() && !input.ended()) {
        const int left = millisecondsUntil(deadline);
        if (left == 0) break;
        pollfd entry{input.fd(), POLLIN, 0};
        // A timeout or an interrupting signal goes round again, and the time left is worked out
        // afresh from the fixed deadline.
        if (poll(&entry, 1, left) <= 0) continue;
        input.readAvailable(events);
        sortEvents(events, replies, typedMeanwhile);
    }
    return replies;
}

}  // namespace landscape::terminal
