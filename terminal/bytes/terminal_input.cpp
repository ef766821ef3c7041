/*
 * Turns the bytes waiting on a descriptor into input events without blocking. Each round looks
 * with a zero timeout, reads one chunk and feeds the decoder, which can hold an unfinished
 * sequence between calls. The time of the last byte then decides when expireEscape completes that
 * sequence. Once the input has ended, no further read is made.
 */
#include "terminal/bytes/terminal_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "terminal/bytes/tuning.h"
#include "terminal/bytes/wait.h"

namespace landscape::terminal {

void TerminalInput::readAvailable(std::vector<InputEvent>& events) {
    for (int round = 0; round < tuning::readsPerCall && !ended_; ++round) {
        if (!readOnce(events)) break;
    }
}

// One look and, when it says so, one read. False when nothing more is there.
bool TerminalInput::readOnce(std::vector<InputEvent>& events) {
    bool readable = false;
    const int ready = waitUntilReadable(&fd_, &readable, 1, 0);
    if (ready < 0) {
        ended_ = true;  // the descriptor is not open
        return false;
    }
    if (ready == 0) return false;
    char bytes[tuning::readChunkBytes];
    const ssize_t count = read(fd_, bytes, sizeof bytes);
    if (count > 0) {
        decoder_.feed({bytes, static_cast<std::size_t>(count)}, events);
        lastByteTime_ = std::chrono::steady_clock::now();
        return true;
    }
    // These errors mean nothing to read just now, so the input stays open for a later call.
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    ended_ = true;  // 0: end of file; EIO: the terminal hung up
    return false;
}

int TerminalInput::escapeMillisecondsLeft() const {
    if (!decoder_.awaitingMoreBytes()) return -1;
    using namespace std::chrono;
    const auto waited = duration_cast<milliseconds>(steady_clock::now() - lastByteTime_).count();
    // With 30 ms allowed, 12 ms waited leaves 18. After 45 ms the -15 is raised to 0, since -1
    // means nothing is unfinished and expireEscape tests for exactly 0.
    return static_cast<int>(std::max<long long>(0, tuning::escapeTimeoutMilliseconds - waited));
}

void TerminalInput::expireEscape(std::vector<InputEvent>& events) {
    if (escapeMillisecondsLeft() == 0) decoder_.timeout(events);
}

}  // namespace landscape::terminal
