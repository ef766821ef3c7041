#include "terminal/bytes/tty.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "terminal/bytes/escape_sequences.h"
#include "terminal/bytes/wait.h"

namespace landscape::terminal {
namespace {

// Everything the restore needs lives here, prepared before it is needed, so
// that a signal handler can give the terminal back without allocating.
struct TerminalState {
    int inputFd = -1;
    int outputFd = -1;
    termios startModes{};
    termios rawModes{};
    volatile std::sig_atomic_t rawOn = 0;
    volatile std::sig_atomic_t alternateScreenOn = 0;
    volatile std::sig_atomic_t pictureShown = 0;
    volatile std::sig_atomic_t cursorColourSet = 0;
    volatile std::sig_atomic_t textPainted = 0;
    char pictureRemoval[32768] = {};  // room for a picture's blanks through tmux
    volatile std::sig_atomic_t pictureRemovalLength = 0;
    volatile std::sig_atomic_t writing = 0;  // a write to the terminal is under way
    char closingMessage[256] = {};
    volatile std::sig_atomic_t closingMessageLength = 0;
};

TerminalState state;
bool atexitRegistered = false;

// What one write to a terminal came to.
enum class WriteStep { Progress, Full, Failed };

// One write of what is left; Progress also after an interrupted call, which
// is simply made again.
WriteStep writeSome(int fd, const char*& data, std::size_t& size) {
    const ssize_t written = write(fd, data, size);
    if (written > 0) {
        data += written;
        size -= static_cast<std::size_t>(written);
        return WriteStep::Progress;
    }
    if (written < 0 && errno == EINTR) return WriteStep::Progress;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return WriteStep::Full;
    return WriteStep::Failed;  // an error, or a descriptor that took nothing
}

termios makeRawModes(const termios& start) {
    termios raw = start;
    // No break signal, parity marks, stripping or CR/NL translation on input:
    // every byte arrives as typed (Enter as CR, which the decoder knows).
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
    // No XON/XOFF flow control, so Ctrl+S and Ctrl+Q are plain keys.
    raw.c_iflag &= ~IXON;
    // No output processing: the program writes its own CR LF.
    raw.c_oflag &= ~OPOST;
    // No echo, no line editing, no Ctrl+V style extensions.
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    // No signals from keys: Ctrl+C arrives as byte 3 (the break key) and
    // Ctrl+Z as byte 26, and the program decides what they mean.
    raw.c_lflag &= ~ISIG;
    // Eight-bit characters, no parity.
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // A read returns as soon as one byte is there; it is only made after
    // select said that one is.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

void restoreAtExit() { restoreTerminal(); }

// The restore's own writes. Safe in a signal handler.
bool writeAll(int fd, std::string_view data) {
    const char* next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const WriteStep step = writeSome(fd, next, left);
        if (step == WriteStep::Failed || (step == WriteStep::Full && !waitUntilWritable(fd))) return false;
    }
    return true;
}

void copyInto(char* room, std::size_t roomSize, volatile std::sig_atomic_t& length, std::string_view bytes) {
    length = 0;
    const std::size_t kept = bytes.size() < roomSize ? bytes.size() : roomSize;
    std::memcpy(room, bytes.data(), kept);
    length = static_cast<std::sig_atomic_t>(kept);
}

}  // namespace

bool writeFully(int fd, std::string_view data) {
    state.writing = 1;
    const bool written = writeAll(fd, data);
    state.writing = 0;
    return written;
}

bool writeFullyUnlessChanged(int fd, std::string_view data,
                             const volatile std::sig_atomic_t* generation) {
    return writeUnlessInterrupted(fd, data, generation, {}) != WriteEnd::Failed;
}

WriteEnd writeUnlessInterrupted(int fd, std::string_view data, const volatile std::sig_atomic_t* generation,
                                const WriteWatch& watch) {
    const std::sig_atomic_t start = *generation;
    const char* next = data.data();
    std::size_t left = data.size();
    WriteEnd end = WriteEnd::Complete;
    state.writing = 1;
    while (left > 0 && *generation == start) {
        const WriteStep step = writeSome(fd, next, left);
        if (step == WriteStep::Progress) continue;
        bool readable = false;
        if (step == WriteStep::Failed || !waitUntilWritableOrReadable(fd, watch.watched, watch.count, readable)) {
            end = WriteEnd::Failed;
            break;
        }
        if (readable && watch.interrupted && watch.interrupted()) {
            end = WriteEnd::Interrupted;
            break;
        }
    }
    state.writing = 0;
    return end;
}

int openOwnOutput(int fd) {
    const char* name = ttyname(fd);
    if (!name) return fd;
    const int own = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own < 0) return fd;
    // The same terminal, not just one of the same name.
    struct stat shared {
    }, opened{};
    if (fstat(fd, &shared) != 0 || fstat(own, &opened) != 0 || shared.st_rdev != opened.st_rdev) {
        close(own);
        return fd;
    }
    return own;
}

void discardUnsentOutput() {
    if (state.outputFd >= 0) tcflush(state.outputFd, TCOFLUSH);
}

std::optional<TerminalSize> readTerminalSize(int fd) {
    winsize window{};
    if (ioctl(fd, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0) {
        return std::nullopt;
    }
    return TerminalSize{window.ws_col, window.ws_row, window.ws_xpixel, window.ws_ypixel};
}

bool enterRawMode(int inputFd, int outputFd) {
    termios start{};
    if (tcgetattr(inputFd, &start) != 0) return false;
    state.inputFd = inputFd;
    state.outputFd = outputFd;
    state.startModes = start;
    state.rawModes = makeRawModes(start);
    // TCSANOW, not TCSAFLUSH: keys typed before the start stay in the input
    // and answer the first prompt.
    if (tcsetattr(inputFd, TCSANOW, &state.rawModes) != 0) return false;
    state.rawOn = 1;
    if (!atexitRegistered) {
        atexitRegistered = true;
        std::atexit(restoreAtExit);
    }
    return true;
}

void resumeRawMode() {
    if (state.inputFd < 0) return;
    tcsetattr(state.inputFd, TCSANOW, &state.rawModes);
    state.rawOn = 1;
}

bool rawModeOn() { return state.rawOn != 0; }

void noteAlternateScreen(bool on) { state.alternateScreenOn = on ? 1 : 0; }

void notePictureShown(bool on) { state.pictureShown = on ? 1 : 0; }

void noteCursorColour(bool set) { state.cursorColourSet = set ? 1 : 0; }

void noteTextPainted(bool painted) { state.textPainted = painted ? 1 : 0; }

void setPictureRemoval(std::string_view bytes) {
    state.pictureRemovalLength = 0;
    if (bytes.size() > sizeof state.pictureRemoval) return;
    copyInto(state.pictureRemoval, sizeof state.pictureRemoval, state.pictureRemovalLength, bytes);
}

void setClosingMessage(std::string_view text) {
    // Room for the line end.
    copyInto(state.closingMessage, sizeof state.closingMessage - 1, state.closingMessageLength, text);
}

void restoreTerminal() {
    sigset_t all{}, previous{};
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    restoreTerminalFromSignal();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void restoreTerminalFromSignal(bool freshRow) {
    if (!state.rawOn) return;
    const int fd = state.outputFd;
    if (state.writing) writeAll(fd, sequence::stringTerminator);
    if (state.pictureShown && state.pictureRemovalLength > 0) {
        writeAll(fd, {state.pictureRemoval, static_cast<std::size_t>(state.pictureRemovalLength)});
    }
    if (state.alternateScreenOn) {
        writeAll(fd, sequence::resetAttributes);
        writeAll(fd, sequence::cursorHome);
        writeAll(fd, sequence::clearScreen);
        writeAll(fd, sequence::leaveAlternateScreen);
    }
    writeAll(fd, sequence::resetAttributes);
    writeAll(fd, sequence::showCursor);
    if (state.cursorColourSet) writeAll(fd, sequence::ownCursorColour);
    if (freshRow) writeAll(fd, sequence::nextRow);
    if (state.textPainted) writeAll(fd, sequence::eraseBelow);
    tcsetattr(state.inputFd, TCSANOW, &state.startModes);
    state.pictureShown = 0;
    state.alternateScreenOn = 0;
    state.cursorColourSet = 0;
    state.textPainted = 0;
    state.rawOn = 0;
    if (state.closingMessageLength > 0) {
        const auto length = static_cast<std::size_t>(state.closingMessageLength);
        state.closingMessage[length] = '\n';  // the start modes make it CR LF where the terminal needs it
        writeAll(STDERR_FILENO, {state.closingMessage, length + 1});
        state.closingMessageLength = 0;
    }
}

}  // namespace landscape::terminal
