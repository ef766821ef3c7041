#include "terminal/bytes/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace landscape::terminal {
namespace {

std::string readEverything(int fd) {
    std::string all;
    char chunk[4096];
    pollfd entry{fd, POLLIN, 0};
    while (poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN)) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        all.append(chunk, static_cast<std::size_t>(n));
    }
    return all;
}

TEST(WriteFully, GetsEverythingThroughAFullNonBlockingPipe) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    fcntl(ends[1], F_SETPIPE_SZ, 4096);
    std::string data(300000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
    std::string received;
    std::thread reader([&] {
        char chunk[1000];  // smaller than the pipe: the writer meets EAGAIN and partial writes
        ssize_t n;
        while ((n = read(ends[0], chunk, sizeof chunk)) > 0) received.append(chunk, n);
    });
    EXPECT_TRUE(writeFully(ends[1], data));
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_EQ(received, data);
}

TEST(WriteFully, ReportsADescriptorThatFails) {
    EXPECT_FALSE(writeFully(-1, "x"));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    signal(SIGPIPE, SIG_IGN);
    EXPECT_FALSE(writeFully(ends[1], "x"));
    close(ends[1]);
}

TEST(WriteFullyUnlessChanged, DropsTheRestOnceTheGenerationMoves) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    ASSERT_EQ(fcntl(ends[1], F_SETPIPE_SZ, 4096), 4096);
    const std::string data(100000, 'x');
    volatile std::sig_atomic_t generation = 3;
    std::string received;
    std::thread reader([&] {
        // Once the pipe is full the writer waits for room; then the
        // terminal is "taken away" and the rest must not follow.
        int queued = 0;
        while (ioctl(ends[0], FIONREAD, &queued) == 0 && queued < 4096) std::this_thread::yield();
        generation = 4;
        char chunk[4096];
        ssize_t n;
        while ((n = read(ends[0], chunk, sizeof chunk)) > 0) received.append(chunk, n);
    });
    EXPECT_TRUE(writeFullyUnlessChanged(ends[1], data, &generation));
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_GE(received.size(), 4096u);
    EXPECT_LT(received.size(), data.size());
}

// A full pipe and a readable watched descriptor: the write asks whether to
// stop, and stops only when told to.
TEST(WriteUnlessInterrupted, StopsWhileFullOnlyWhenTheWatchSaysSo) {
    for (const bool stop : {true, false}) {
        int ends[2], watched[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(pipe(watched), 0);
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        ASSERT_EQ(fcntl(ends[1], F_SETPIPE_SZ, 4096), 4096);
        ASSERT_EQ(write(watched[1], "k", 1), 1);
        const std::string data(100000, 'x');
        volatile std::sig_atomic_t generation = 0;
        std::atomic<int> asked = 0;
        std::string received;
        std::thread reader([&] {
            // Room comes only once the write has waited and asked.
            while (asked == 0) std::this_thread::yield();
            char chunk[4096];
            ssize_t n;
            while ((n = read(ends[0], chunk, sizeof chunk)) > 0) received.append(chunk, n);
        });
        const WriteWatch watch{&watched[0], 1, [&] {
                                   ++asked;
                                   return stop;
                               }};
        const WriteEnd end = writeUnlessInterrupted(ends[1], data, &generation, watch);
        close(ends[1]);
        reader.join();
        EXPECT_EQ(end, stop ? WriteEnd::Interrupted : WriteEnd::Complete);
        EXPECT_GE(asked, 1);
        EXPECT_EQ(received.size() < data.size(), stop);
        for (const int fd : {ends[0], watched[0], watched[1]}) close(fd);
    }
}

// A pseudo-terminal whose slave side stands in for the program's terminal.
struct PseudoTerminal {
    int master = -1, slave = -1;
    PseudoTerminal() {
        winsize size{24, 80, 640, 480};
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    }
    ~PseudoTerminal() {
        close(master);
        close(slave);
    }
    termios modes() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
};

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

TEST(RawMode, SetsRawModesAndTheRestoreGivesEverythingBack) {
    PseudoTerminal pty;
    const termios before = pty.modes();
    ASSERT_TRUE(enterRawMode(pty.slave, pty.slave));
    EXPECT_TRUE(rawModeOn());
    const termios raw = pty.modes();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);

    setPictureRemoval("<remove>");
    noteAlternateScreen(true);
    notePictureShown(true);
    restoreTerminal();
    EXPECT_FALSE(rawModeOn());
    EXPECT_TRUE(sameModes(pty.modes(), before));
    // Nothing was being written: no string terminator, nothing a terminal
    // could draw. The alternate screen is cleared in the terminal's own
    // colours before it is left (GNU screen may have it off, and show the
    // picture on its only screen); the reset comes after leaving it, which
    // restores the attributes saved on entering it.
    EXPECT_EQ(readEverything(pty.master), "<remove>\x1b[0m\x1b[H\x1b[2J\x1b[?1049l\x1b[0m\x1b[?25h");

    restoreTerminal();  // a second end changes nothing
    EXPECT_EQ(readEverything(pty.master), "");
}

TEST(RawMode, TheRestoreLeavesOutWhatWasNotSwitchedOn) {
    PseudoTerminal pty;
    ASSERT_TRUE(enterRawMode(pty.slave, pty.slave));
    setPictureRemoval("<remove>");
    noteAlternateScreen(false);
    notePictureShown(false);
    restoreTerminal();
    EXPECT_EQ(readEverything(pty.master), "\x1b[0m\x1b[?25h");
}

TEST(RawMode, AfterTheTextTheRestOfTheScreenIsErasedInTheTerminalsOwnColours) {
    PseudoTerminal pty;
    ASSERT_TRUE(enterRawMode(pty.slave, pty.slave));
    noteTextPainted(true);
    noteCursorColour(true);
    restoreTerminal();
    // The cursor colour's reset with its empty parameter, which every
    // terminal takes as complete; then the erase from the cursor on.
    EXPECT_EQ(readEverything(pty.master), "\x1b[0m\x1b[?25h\x1b]112;\x1b\\\x1b[J");
    ASSERT_TRUE(enterRawMode(pty.slave, pty.slave));
    restoreTerminal();
    EXPECT_EQ(readEverything(pty.master), "\x1b[0m\x1b[?25h") << "noted for one restore only";
}

TEST(RawMode, TheClosingMessageComesOnceAfterTheTerminalIsGivenBack) {
    PseudoTerminal pty;
    int errorPipe[2];
    ASSERT_EQ(pipe(errorPipe), 0);
    const int savedError = dup(STDERR_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    ASSERT_TRUE(enterRawMode(pty.slave, pty.slave));
    setClosingMessage("landscape: a warning");
    restoreTerminal();
    ASSERT_TRUE(enterRawMode(pty.slave, pty.slave));
    restoreTerminal();
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    close(errorPipe[1]);
    EXPECT_EQ(readEverything(errorPipe[0]), "landscape: a warning\n");
    close(errorPipe[0]);
    EXPECT_EQ(readEverything(pty.master), std::string("\x1b[0m\x1b[?25h") + "\x1b[0m\x1b[?25h");
}

TEST(RawMode, KeysTypedBeforeTheStartStayForTheFirstPrompt) {
    PseudoTerminal pty;
    ASSERT_EQ(write(pty.master, "1\r", 2), 2);
    // The echo shows that the line discipline has taken the keys in.
    std::string echo;
    char c;
    while (echo.find('\n') == std::string::npos && read(pty.master, &c, 1) == 1) echo += c;
    EXPECT_EQ(echo, "1\r\n");
    ASSERT_TRUE(enterRawMode(pty.slave, pty.slave));
    EXPECT_EQ(readEverything(pty.slave), "1\n");  // typed while the line discipline cooked them
    restoreTerminal();
}

TEST(TerminalSizeQuery, ReadsCellsAndPixels) {
    PseudoTerminal pty;
    const std::optional<TerminalSize> size = readTerminalSize(pty.slave);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (TerminalSize{80, 24, 640, 480}));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_FALSE(readTerminalSize(ends[0]));
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
}  // namespace landscape::terminal
