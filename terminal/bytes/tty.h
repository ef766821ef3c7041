#pragma once
// The terminal device itself: writing to it, its size, raw mode, and the one
// function that gives it back as it was found.
//
// Sequences sent from here (and from the signal handlers, through
// restoreTerminalFromSignal), in this order:
//   ESC \            ends a sequence or string that a signal cut short (only
//                    when a write was under way; no terminal draws it)
//   <picture removal> the picture renderer's own removal (kitty: delete image)
//   CSI ? 1049 l     back to the normal screen (only when the alternate is on)
//   CSI 0 m          attributes reset: after leaving the alternate screen,
//                    which restores the attributes saved on entering it
//   CSI ? 25 h       cursor shown
//   OSC 112 ST       the terminal's own cursor colour (only when it was set)
// and then, once the modes are back, the closing message, if any.

#include <csignal>
#include <cstddef>
#include <optional>
#include <string_view>

#include "terminal/bytes/terminal_size.h"

namespace landscape::terminal {

// Writes all of `data` to `fd`, through interrupted calls, a descriptor that
// is full (it waits in select for room) and partial writes. False when the
// descriptor fails. While it runs, the restore knows that a sequence may be
// cut short.
bool writeFully(int fd, std::string_view data);

// As writeFully, but gives up (returning true) as soon as *generation no
// longer holds the value it had at the start: the terminal was taken away
// and given back in between, and what is left of `data` would land on a
// screen it was not meant for.
bool writeFullyUnlessChanged(int fd, std::string_view data,
                             const volatile std::sig_atomic_t* generation);

// The window's size from the terminal driver; nothing when it does not know.
std::optional<TerminalSize> readTerminalSize(int fd);

// Puts the terminal on `inputFd` into raw mode and remembers the modes it had,
// so that restoreTerminal can give them back; output goes to `outputFd`.
// Registers the restore with atexit once. False when the modes cannot be set.
bool enterRawMode(int inputFd, int outputFd);

// After the process was stopped and continued: raw mode again, when it was
// on before the stop. Safe in a signal handler.
void resumeRawMode();

// Whether raw mode is on now.
bool rawModeOn();

// What the restore must undo besides the modes. Each is noted before the
// sequence that switches it on is written, and cleared after the sequence
// that switches it off, so that a signal in between undoes too much rather
// than too little.
void noteAlternateScreen(bool on);
void notePictureShown(bool on);
void noteCursorColour(bool set);
// One line (without line end) written after the terminal is given back, to
// standard error, where the user sees it once the program has ended: the
// text screen and the picture would have covered it. Copied; cut to fit.
void setClosingMessage(std::string_view text);

// The bytes that take the picture away (copied; a removal longer than the
// prepared room is left out and only the alternate screen is left).
void setPictureRemoval(std::string_view bytes);

// Gives the terminal back: picture removed, attributes reset, normal screen,
// cursor shown, start modes restored, the closing message written. Does nothing when raw mode is off, so
// every end may call it. Blocks the program's signals while it runs.
void restoreTerminal();

// The same for a signal handler: nothing that allocates or locks.
void restoreTerminalFromSignal();

}  // namespace landscape::terminal
