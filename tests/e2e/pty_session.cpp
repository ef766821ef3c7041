#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace landscape::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view enterAlternate = "\x1b[?1049h";

Clock::time_point safetyDeadline() {
    return Clock::now() + std::chrono::seconds(PtySession::safetyLimitSeconds);
}

// Builds the null-terminated array execve expects. The pointers borrow from the strings, which
// must outlive the result and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

// Compares field by field, so line speeds and structure padding play no part, as they would with a
// memory compare.
bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

PtySession::PtySession(const LaunchOptions& options)
    : screen_(options.rows, options.columns),
      extraAnswers_(options.extraAnswers),
      answeredUpTo_(options.extraAnswers.size(), 0),
      answerDelayMilliseconds_(options.answerDelayMilliseconds),
      readBytesPerSecond_(options.readBytesPerSecond) {
    start(options);
}

PtySession::~PtySession() {
    // A child already reaped is left alone, since its process id may belong to another process by
    // now. SIGKILL also ends a stopped child, so the blocking waitpid can return and no zombie
    // stays behind.
    if (child_ > 0 && !status_) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    close(master_);
    close(slave_);
}

void PtySession::start(const LaunchOptions& options) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    // Read before the fork, so these are the modes from before the program could change any.
    tcgetattr(slave_, &modesBefore_);
    int go[2];
    if (pipe(go) != 0) throw std::runtime_error("pipe");
    child_ = fork();
    if (child_ == 0) {
        // Without this the child would hold a write end of its own pipe and never see end of file
        // in launchChild.
        close(go[1]);
        launchChild(options, go[0]);
    }
    close(go[0]);
    if (!options.typedBeforeStart.empty()) {
        type(options.typedBeforeStart);
        // The keys count as typed once the line discipline holds them.
        int queued = 0;
        // In line-by-line mode FIONREAD counts only complete lines: "y\n" gives 2, but "y" alone
        // would give 0 and the wait would run to its limit.
        waitUntil([&] {
            return ioctl(slave_, FIONREAD, &queued) == 0 &&
                   queued >= static_cast<int>(options.typedBeforeStart.size());
        });
    }
    close(go[1]);  // the child may start now
}

// In the child: the pseudo-terminal becomes the controlling terminal and
// standard input, output and error; then the program starts.
void PtySession::launchChild(const LaunchOptions& options, int goPipe) {
    close(master_);
    // Only a session leader without a controlling terminal can take one, so this must come before
    // TIOCSCTTY.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    dup2(slave_, STDERR_FILENO);
    if (options.inputFromNull) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
    }
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // crash-signal tests leave no core files
    char byte;
    // No byte is ever sent: read returns 0 when the parent closes its end, and that releases the
    // child.
    while (read(goPipe, &byte, 1) < 0 && errno == EINTR) {
    }
    std::vector<std::string> command = options.command;
    std::vector<std::string> environment = options.environment;
    environment.push_back("PATH=/usr/bin:/bin");
    const bool localeNamed = std::any_of(environment.begin(), environment.end(), [](const std::string& entry) {
        return entry.starts_with("LANG=") || entry.starts_with("LC_ALL=") || entry.starts_with("LC_CTYPE=");
    });
    if (!localeNamed) environment.push_back("LANG=C.UTF-8");
    // The path is used as given, without a PATH search. execve returns only on failure; _exit then
    // skips the exit handlers and buffered output copied from the parent.
    execve(command[0].c_str(), pointers(command).data(), pointers(environment).data());
    _exit(127);
}

void PtySession::type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PtySession::resize(int columns, int rows) {
    // The screen changes size first, so what the program redraws on SIGWINCH is laid out at the
    // new size.
    screen_.resize(rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);  // the foreground process gets SIGWINCH
}

void PtySession::sendSignal(int signal) { kill(child_, signal); }

termios PtySession::modesNow() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
}

void PtySession::setModes(const termios& modes) { tcsetattr(slave_, TCSANOW, &modes); }

// The condition is tested before any reading, so one that already holds returns at once. A stopped
// child does not end the wait, only an ended one does.
bool PtySession::waitUntil(const std::function<bool()>& done) {
    const Clock::time_point deadline = safetyDeadline();
    while (!done()) {
        if (status_) {
            pump(0);  // what the program said before it ended
            return done();
        }
        if (Clock::now() > deadline) return false;
        pump(100);
    }
    return true;
}

bool PtySession::waitForRow(int row, const std::string& text) {
    return waitUntil([&] { return screen_.rowText(row) == text; });
}

std::optional<int> PtySession::waitForExit() {
    waitUntil([&] { return status_.has_value(); });
    return status_;
}

bool PtySession::waitForStop() {
    return waitUntil([&] { return stopped_; });
}

std::optional<int> PtySession::waitForExitWithoutReading(std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    while (!status_ && Clock::now() < deadline) {
        if (!reapChild(WNOHANG)) usleep(5000);
    }
    return status_;
}

// A slow reader takes what its rate allows since it last read.
std::size_t PtySession::readableNow(std::size_t wanted) {
    if (readBytesPerSecond_ <= 0) return wanted;
    const Clock::time_point now = Clock::now();
    readAllowance_ += std::chrono::duration<double>(now - readSince_).count() * readBytesPerSecond_;
    readAllowance_ = std::min(readAllowance_, static_cast<double>(readBytesPerSecond_) / 10);
    readSince_ = now;
    return std::min(wanted, static_cast<std::size_t>(readAllowance_));
}

void PtySession::pump(int timeoutMilliseconds) {
    pollfd entry{master_, POLLIN, 0};
    if (!heldAnswers_.empty() || readBytesPerSecond_ > 0) timeoutMilliseconds = std::min(timeoutMilliseconds, 10);
    const std::size_t wanted = readableNow(8192);
    if (wanted == 0) usleep(static_cast<useconds_t>(timeoutMilliseconds) * 1000);
    if (wanted > 0 && poll(&entry, 1, timeoutMilliseconds) > 0 && (entry.revents & POLLIN)) {
        char chunk[8192];
        const ssize_t n = read(master_, chunk, wanted);
        if (n > 0) readAllowance_ -= static_cast<double>(n);
        if (n > 0) {
            output_.append(chunk, static_cast<std::size_t>(n));
            std::string answers = answerQueries();
            feedScreen(std::string(chunk, static_cast<std::size_t>(n)));
            // A terminal answers what it read in one go.
            answers += screen_.takeReplies();
            if (!answers.empty()) {
                heldAnswers_.emplace_back(Clock::now() + std::chrono::milliseconds(answerDelayMilliseconds_),
                                          std::move(answers));
            }
        }
    }
    sendDueAnswers();
    if (!status_) reapChild(WNOHANG | WUNTRACED | WCONTINUED);
    if (status_) {  // drain what is left
        while (poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN)) {
            char chunk[8192];
            const ssize_t n = read(master_, chunk, sizeof chunk);
            if (n <= 0) break;
            output_.append(chunk, static_cast<std::size_t>(n));
            feedScreen(std::string(chunk, static_cast<std::size_t>(n)));
        }
        feedScreen("");
    }
}

// Feeds the screen, taking a copy of the normal screen right before the
// switch to the alternate one. A switch cut in two by a read is held back
// until its second half comes.
void PtySession::feedScreen(std::string bytes) {
    bytes.insert(0, heldBack_);
    heldBack_.clear();
    std::size_t from = 0;
    for (std::size_t at; (at = bytes.find(enterAlternate, from)) != std::string::npos;
         from = at + enterAlternate.size()) {
        screen_.feed(std::string_view(bytes).substr(from, at - from));
        // Only the first switch is kept, as long as the copy taken then has rows.
        if (beforeAlternate_.empty()) beforeAlternate_ = screen_.allRows();
        screen_.feed(enterAlternate);
    }
    std::string_view rest = std::string_view(bytes).substr(from);
    if (!status_) {
        // Looks for an end of the text that begins the 8-byte switch sequence, so at most 7 bytes
        // are held. For "ab\x1b[?10", k = 5 matches: "ab" is fed now and the other five bytes wait
        // for the next call.
        for (std::size_t k = std::min(rest.size(), enterAlternate.size() - 1); k > 0; --k) {
            if (rest.substr(rest.size() - k) == enterAlternate.substr(0, k)) {
                heldBack_ = std::string(rest.substr(rest.size() - k));
                rest.remove_suffix(k);
                break;
            }
        }
    }
    screen_.feed(rest);
}

// A query may come cut in two by a read: the search goes on from where the
// last one found nothing more.
std::string PtySession::answerQueries() {
    std::string answers;
    for (std::size_t i = 0; i < extraAnswers_.size(); ++i) {
        const auto& [query, answer] = extraAnswers_[i];
        std::size_t& from = answeredUpTo_[i];
        // Queries must not be empty, or the position would never move on.
        for (std::size_t at; (at = output_.find(query, from)) != std::string::npos;) {
            answers += answer;
            from = at + query.size();
        }
        // Keeps just enough tail for a split query: with 10 bytes of output and a 4-byte query the
        // search resumes at 7. The max keeps bytes of an answered query from being matched again,
        // and the size check prevents unsigned wraparound.
        if (output_.size() >= query.size()) from = std::max(from, output_.size() - query.size() + 1);
    }
    return answers;
}

void PtySession::sendDueAnswers() {
    std::string due;
    // The delay is the same for every entry, so the queue is in time order and the loop can stop
    // at the first one not yet due.
    while (!heldAnswers_.empty() && heldAnswers_.front().first <= Clock::now()) {
        due += heldAnswers_.front().second;
        heldAnswers_.erase(heldAnswers_.begin());
    }
    type(due);
}

std::string textOutsideSequences(std::string_view output) {
    std::string text;
    for (std::size_t i = 0; i < output.size();) {
        // An ESC as the very last byte has no kind to read and is kept as text.
        if (output[i] != '\x1b' || i + 1 >= output.size()) {
            text += output[i++];
            continue;
        }
        const char kind = output[i + 1];
        i += 2;
        // Parameters are skipped up to a final byte from 0x40 to 0x7e: in "a\x1b[1mb" the 'm' ends
        // the sequence, leaving "ab".
        if (kind == '[') {
            while (i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7e)) ++i;
            ++i;
        } else if (kind == 'P' || kind == '_' || kind == ']') {
            // A control string without its ESC backslash swallows the rest of the output.
            const std::size_t end = output.find("\x1b\\", i);
            i = end == std::string_view::npos ? output.size() : end + 2;
        }
    }
    return text;
}

// With WNOHANG and no change of state waitpid gives 0, so the result is false and nothing is
// touched. Stops and continues only flip stopped_.
bool PtySession::reapChild(int options) {
    int status = 0;
    const pid_t reaped = waitpid(child_, &status, options);
    if (reaped != child_) return false;
    if (WIFSTOPPED(status)) {
        stopped_ = true;
    } else if (WIFCONTINUED(status)) {
        stopped_ = false;
    } else {
        // This is the raw wait status, to be read with WIFEXITED, WTERMSIG and the like, not an
        // exit code.
        status_ = status;
    }
    return true;
}

}  // namespace landscape::e2e
