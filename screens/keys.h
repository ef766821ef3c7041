#pragma once
// Keystrokes as the program sees them, and the queue that holds them until
// the console takes them.

#include <cstdint>
#include <deque>

namespace landscape {

// A key with a character code (1..255), or an extended key (arrows, function
// keys, ...) that has only a key code of its own.
struct Keystroke {
    std::uint8_t code = 0;
    bool isExtendedKey = false;

    static constexpr Keystroke character(std::uint8_t c) { return {c, false}; }
    static constexpr Keystroke extended(std::uint8_t c) { return {c, true}; }
    friend constexpr bool operator==(Keystroke, Keystroke) = default;
};

// Key codes of the extended keys, as the PC keyboard reports them.
namespace key_code {
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t pageUp = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t pageDown = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
inline constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t f11 = 133;
inline constexpr std::uint8_t f12 = 134;
}  // namespace key_code

// Character codes the line editor acts on, and Tab, which it ignores like
// every other control code.
namespace char_code {
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t escape = 27;
}  // namespace char_code

// Oldest keystroke first. Keys typed before the program started or while it
// was busy wait here; only acting on a break request empties it.
using KeyQueue = std::deque<Keystroke>;

}  // namespace landscape
