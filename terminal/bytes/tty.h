#pragma once
// The terminal device itself: writing to it, its size, raw mode, and the one
// function that gives it back as it was found.
//
// The restore (here, and in the signal handlers through
// restoreTerminalFromSignal) writes, in this order: the string terminator
// when a write was under way, to end what a signal cut short; the picture
// renderer's own removal (kitty: delete the image; through tmux, blanks
// over the picture's cells); when the alternate screen is on, the
// attributes reset, that screen cleared (GNU screen with `altscreen off`
// has only the one screen, where the picture would stay above the
// shell's prompt) and the way back to the normal screen; the attributes
// reset (leaving the alternate screen restores those saved on entering
// it); the cursor shown; the terminal's own cursor colour when the text's
// was set; for a signal that ends the program, CR LF to a fresh row; once
// the text screen was painted, the rest of the screen from the cursor on
// erased in the terminal's own colours, so that the shell's cursor stands
// on its own background (a light theme's black cursor would vanish on the
// program's black cells). Then, once the modes are back, the closing
// message, if any. The sequences are listed in escape_sequences.h.

#include <csignal>
#include <cstddef>
#include <functional>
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
bool writeFullyUnlessChanged(int fd, std::string_view data, const volatile std::sig_atomic_t* generation);

// What ended writeUnlessInterrupted.
enum class WriteEnd { Complete, Interrupted, Failed };

// How a write hears of what may interrupt it: one of `watched` (the input,
// the signal pipe) became readable, and `interrupted`, which reads them
// without blocking, then says whether to stop.
struct WriteWatch {
    const int* watched = nullptr;
    int count = 0;
    std::function<bool()> interrupted;
};

// As writeFullyUnlessChanged, for a descriptor that does not block: while
// `fd` takes nothing more, it waits for room or for `watch`, and stops
// (Interrupted) as soon as `watch.interrupted()` says so. What was not
// written then stays unwritten.
WriteEnd writeUnlessInterrupted(int fd, std::string_view data, const volatile std::sig_atomic_t* generation,
                                const WriteWatch& watch);

// A descriptor of its own for the terminal that `fd` is open on, opened
// again so that its writes never block: the shell's open file, which `fd`
// shares, keeps its modes, also after a crash. `fd` itself where the
// terminal cannot be opened again (another user's, say).
int openOwnOutput(int fd);

// Drops what was written to the terminal and not yet sent on: after a
// break on the picture, what would still show of it, however slowly the
// terminal reads, or not at all while it has stopped reading.
void discardUnsentOutput();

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
// The text screen has been painted over the window: the end erases what
// lies below the last row it leaves.
void noteTextPainted(bool painted);
// One line (without line end) written after the terminal is given back, to
// standard error, where the user sees it once the program has ended: the
// text screen and the picture would have covered it. Copied; cut to fit.
void setClosingMessage(std::string_view text);

// The bytes that take the picture away (copied; a removal longer than the
// prepared room is left out and only the alternate screen is left).
void setPictureRemoval(std::string_view bytes);

// Gives the terminal back: picture removed, attributes reset, normal screen,
// cursor shown, start modes restored, the closing message written. Does
// nothing when raw mode is off, so every end may call it. Blocks the
// program's signals while it runs.
void restoreTerminal();

// The same for a signal handler: nothing that allocates or locks. With
// `freshRow`, the cursor then goes to the start of the next row, so that
// what the shell writes next (the signal's name) stands on a row of its own.
void restoreTerminalFromSignal(bool freshRow = false);

}  // namespace landscape::terminal
