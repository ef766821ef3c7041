#pragma once
// Runs a program in a pseudo-terminal as a user's terminal would, feeding
// everything it writes to a VirtualTerminal. Waits are for a screen state or
// the program's end, with a generous safety limit; nothing depends on timing.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "virtual_terminal.h"

namespace landscape::e2e {

struct LaunchOptions {
    int columns = 80;
    int rows = 24;
    std::vector<std::string> command = {LANDSCAPE_BINARY};
    // PATH is added, and LANG=C.UTF-8 where no locale variable is given.
    std::vector<std::string> environment = {"TERM=xterm-256color", "LANDSCAPE_GRAPHICS=unicode"};
    // Typed (and taken in by the terminal) before the program starts; must
    // end with a complete line, as a user's early answers would.
    std::string typedBeforeStart;
    bool inputFromNull = false;  // standard input from /dev/null
    // Queries this terminal answers beyond what the emulator knows: each
    // time the program writes the first string, the second is sent back,
    // ahead of the emulator's own replies to the same output.
    std::vector<std::pair<std::string, std::string>> extraAnswers;
    // Every answer to the program's queries reaches it this much later, as
    // over a slow link.
    int answerDelayMilliseconds = 0;
    // The terminal reads the program's output no faster than this, as over
    // a slow link; 0: as fast as it comes.
    int readBytesPerSecond = 0;
};

class PtySession {
public:
    static constexpr int safetyLimitSeconds = 20;

    explicit PtySession(const LaunchOptions& options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    VirtualTerminal& screen() { return screen_; }
    // The normal screen as it stood when the program switched to the alternate one.
    const std::vector<std::string>& screenBeforeAlternate() const { return beforeAlternate_; }
    // Everything the program wrote so far, as it came.
    const std::string& output() const { return output_; }

    void type(std::string_view bytes);
    void resize(int columns, int rows);
    void sendSignal(int signal);

    // Reads the program's output until `done` holds or the program has ended
    // and said everything; false when that did not happen within the limit.
    bool waitUntil(const std::function<bool()>& done);
    bool waitForRow(int row, const std::string& text);
    // Waits for the program to end; its wait status, or nothing past the limit.
    std::optional<int> waitForExit();
    // Waits until the program has stopped (job control); false past the limit.
    bool waitForStop();
    // Waits up to `limit` for the program to end while reading nothing it
    // writes, as a terminal that has stopped reading; its wait status, or
    // nothing when it did not end. What it wrote is read afterwards, by the
    // next wait.
    std::optional<int> waitForExitWithoutReading(std::chrono::milliseconds limit);

    termios modesBefore() const { return modesBefore_; }
    termios modesNow() const;
    void setModes(const termios& modes);
    pid_t pid() const { return child_; }

private:
    void start(const LaunchOptions& options);
    void launchChild(const LaunchOptions& options, int goPipe);
    void pump(int timeoutMilliseconds);
    std::size_t readableNow(std::size_t wanted);
    void feedScreen(std::string bytes);
    std::string answerQueries();
    void sendDueAnswers();
    bool reapChild(int options);

    VirtualTerminal screen_;
    int master_ = -1;
    int slave_ = -1;   // kept open here: the modes can be read after the end
    pid_t child_ = -1;
    std::optional<int> status_;
    bool stopped_ = false;
    termios modesBefore_{};
    std::string heldBack_;
    std::vector<std::string> beforeAlternate_;
    std::string output_;
    std::vector<std::pair<std::string, std::string>> extraAnswers_;
    std::vector<std::size_t> answeredUpTo_;  // for each extra answer, where its search goes on
    int answerDelayMilliseconds_ = 0;
    int readBytesPerSecond_ = 0;
    std::chrono::steady_clock::time_point readSince_ = std::chrono::steady_clock::now();
    double readAllowance_ = 0;  // bytes that may be read now, for a slow reader
    // Answers held back until their time, oldest first.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> heldAnswers_;
};

// Bytes of `output` that are not part of an escape sequence (CSI, a
// two-byte ESC sequence or a control string), control bytes included.
std::string textOutsideSequences(std::string_view output);

// The same modes: input, output, control and local flags and the control characters.
bool sameModes(const termios& a, const termios& b);

}  // namespace landscape::e2e
