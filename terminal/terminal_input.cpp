#include "terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace landscape::terminal {
namespace {

// Reads per call before the program gets its turn again, even when a paste
// keeps the input full.
constexpr int readsPerCall = 64;

}  // namespace

void TerminalInput::readAvailable(std::vector<InputEvent>& events) {
    for (int round = 0; round < readsPerCall && !ended_; ++round) {
        if (!readOnce(events)) break;
    }
}

// One poll and, when it says so, one read. False when nothing more is there.
bool TerminalInput::readOnce(std::vector<InputEvent>& events) {
    pollfd entry{fd_, POLLIN, 0};
    const int ready = poll(&entry, 1, 0);
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return false;
    if ((entry.revents & POLLNVAL) != 0) {
        ended_ = true;
        return false;
    }
    char bytes[4096];
    const ssize_t count = read(fd_, bytes, sizeof bytes);
    if (count > 0) {
        decoder_.feed({bytes, static_cast<std::size_t>(count)}, events);
        lastByteTime_ = std::chrono::steady_clock::now();
        return true;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    ended_ = true;  // 0: end of file; EIO: the terminal hung up
    return false;
}

int TerminalInput::escapeMillisecondsLeft() const {
    if (!decoder_.awaitingMoreBytes()) return -1;
    using namespace std::chrono;
    const auto waited = duration_cast<milliseconds>(steady_clock::now() - lastByteTime_).count();
    return static_cast<int>(std::max<long long>(0, escapeTimeoutMilliseconds - waited));
}

void TerminalInput::expireEscape(std::vector<InputEvent>& events) {
    if (escapeMillisecondsLeft() == 0) decoder_.timeout(events);
}

}  // namespace landscape::terminal
