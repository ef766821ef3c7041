#include "terminal/abilities/method_probe.h"

#include <chrono>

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

// One round: the queries out, then the replies until the round's last one.
// False when the queries could not be written.
bool askRound(const std::string& queries, TerminalInput& input, int outputFd, DetectionReplies& replies,
              std::vector<InputEvent>& typedMeanwhile) {
    replies.startRound();
    if (!writeFully(outputFd, queries)) return false;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(tuning::replyTimeoutMilliseconds);
    std::vector<InputEvent> events;
    while (!replies.complete() && !input.ended()) {
        const int left = millisecondsUntil(deadline);
        if (left == 0) break;
        const int fd = input.fd();
        bool readable = false;
        const int ready = waitUntilReadable(&fd, &readable, 1, left);
        if (ready < 0) break;
        if (ready == 0) continue;
        input.readAvailable(events);
        sortEvents(events, replies, typedMeanwhile);
    }
    return true;
}

}  // namespace

DetectionReplies probeTerminal(TerminalInput& input, int outputFd, bool askKittyGraphics,
                               std::vector<InputEvent>& typedMeanwhile) {
    DetectionReplies replies;
    if (!askRound(identityQueries(), input, outputFd, replies, typedMeanwhile)) return replies;
    // A terminal that answers nothing is asked nothing more; a multiplexer
    // would take the kitty query for a title.
    if (!replies.answered() || replies.multiplexer()) return replies;
    // A terminal that takes the secondary query for a primary one answers
    // twice; a second answer already here must not end the next round.
    std::vector<InputEvent> late;
    input.readAvailable(late);
    sortEvents(late, replies, typedMeanwhile);
    askRound(pictureQueries(askKittyGraphics), input, outputFd, replies, typedMeanwhile);
    return replies;
}

}  // namespace landscape::terminal
