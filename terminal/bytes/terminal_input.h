#pragma once
// The terminal's bytes, read without blocking and decoded; the clock that
// turns a lone ESC into the Escape key.

#include <chrono>
#include <vector>

#include "terminal/bytes/key_decoder.h"

namespace landscape::terminal {

class TerminalInput {
public:
    explicit TerminalInput(int fd) : fd_(fd) {}

    int fd() const { return fd_; }

    // Reads the bytes that have arrived, never waiting for more, and appends
    // what they mean to `events`.
    void readAvailable(std::vector<InputEvent>& events);

    // Milliseconds left until an unfinished sequence (a lone ESC above all)
    // is taken as complete; -1 when nothing is unfinished.
    int escapeMillisecondsLeft() const;

    // Completes an unfinished sequence whose time is up.
    void expireEscape(std::vector<InputEvent>& events);

    // The input has ended: end of file, hang-up or a read error. Nothing more
    // will come, and waiting for it would never end.
    bool ended() const { return ended_; }

private:
    bool readOnce(std::vector<InputEvent>& events);

    int fd_;
    KeyDecoder decoder_;
    bool ended_ = false;
    std::chrono::steady_clock::time_point lastByteTime_{};
};

}  // namespace landscape::terminal
