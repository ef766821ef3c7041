#include "terminal/bytes/wait.h"

#include <sys/select.h>

#include <cerrno>

namespace landscape::terminal {
namespace {

timeval interval(int milliseconds) {
    timeval t{};
    t.tv_sec = milliseconds / 1000;
    // 1500 ms becomes 1 s and 500000 microseconds.
    t.tv_usec = static_cast<decltype(t.tv_usec)>(milliseconds % 1000) * 1000;
    return t;
}

}  // namespace

int waitUntilReadable(const int* fds, bool* ready, int count, int timeoutMilliseconds) {
    fd_set readable;
    FD_ZERO(&readable);
    int highest = -1;
    for (int i = 0; i < count; ++i) {
        ready[i] = false;
        if (fds[i] < 0) continue;
        // FD_SET on a descriptor this high would write outside the set.
        if (fds[i] >= FD_SETSIZE) return -1;
        FD_SET(fds[i], &readable);
        if (fds[i] > highest) highest = fds[i];
    }
    timeval limit = interval(timeoutMilliseconds < 0 ? 0 : timeoutMilliseconds);
    const int result = select(highest + 1, &readable, nullptr, nullptr, timeoutMilliseconds < 0 ? nullptr : &limit);
    if (result < 0) return errno == EINTR ? 0 : -1;
    for (int i = 0; i < count; ++i) ready[i] = fds[i] >= 0 && FD_ISSET(fds[i], &readable);
    return result;
}

bool waitUntilWritable(int fd) {
    bool readable = false;
    return waitUntilWritableOrReadable(fd, nullptr, 0, readable);
}

bool waitUntilWritableOrReadable(int fd, const int* watched, int count, bool& readable) {
    readable = false;
    if (fd < 0 || fd >= FD_SETSIZE) return false;
    for (int i = 0; i < count; ++i) {
        if (watched[i] >= FD_SETSIZE) return false;
    }
    for (;;) {
        fd_set writable, readableSet;
        FD_ZERO(&writable);
        FD_ZERO(&readableSet);
        FD_SET(fd, &writable);
        int highest = fd;
        for (int i = 0; i < count; ++i) {
            if (watched[i] < 0) continue;
            FD_SET(watched[i], &readableSet);
            if (watched[i] > highest) highest = watched[i];
        }
        const int result = select(highest + 1, &readableSet, &writable, nullptr, nullptr);
        if (result < 0 && errno != EINTR) return false;
        if (result <= 0) continue;
        for (int i = 0; i < count; ++i) {
            readable = readable || (watched[i] >= 0 && FD_ISSET(watched[i], &readableSet));
        }
        if (readable || FD_ISSET(fd, &writable)) return true;
    }
}

}  // namespace landscape::terminal
