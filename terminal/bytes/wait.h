#pragma once
// Waiting on the terminal and the signal pipe. select(), not poll(): macOS's
// poll() does not support terminal devices, and select() is safe in a
// signal handler.

namespace landscape::terminal {

// Waits until one of `fds` (-1 entries are left out) can be read without
// blocking, or `timeoutMilliseconds` pass (-1: no limit). Sets ready[i] for
// each readable one. Returns the count of readable descriptors, 0 on time
// out or an interrupting signal, -1 when a descriptor is not open.
int waitUntilReadable(const int* fds, bool* ready, int count, int timeoutMilliseconds);

// Waits until `fd` takes more output. False when it never will.
bool waitUntilWritable(int fd);

// Waits until `fd` takes more output or one of `watched` (-1 entries are
// left out) can be read; `readable` says whether one can. False when `fd`
// never will take more.
bool waitUntilWritableOrReadable(int fd, const int* watched, int count, bool& readable);

}  // namespace landscape::terminal
