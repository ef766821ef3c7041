#include "terminal/abilities/method_probe.h"

#include <pty.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace landscape::terminal {
namespace {

using namespace std::chrono_literals;

// A terminal at the far end of a pseudo-terminal. Each round of queries
// ends with the primary-attributes query; the terminal answers the round
// as `answer` says, after `delay` (a slow link).
class FakeTerminal {
public:
    using Answer = std::function<std::string(int round, const std::string& queries)>;

    FakeTerminal(Answer answer, std::chrono::milliseconds delay) : answer_(std::move(answer)), delay_(delay) {
        EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        termios raw{};
        tcgetattr(slave_, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeTerminal() {
        stop_ = true;
        thread_.join();
        close(master_);
        close(slave_);
    }
    int programSide() const { return slave_; }
    std::string received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void serve() {
        std::string round;
        int rounds = 0;
        while (!stop_) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(master_, &readable);
            timeval limit{0, 20'000};
            if (select(master_ + 1, &readable, nullptr, nullptr, &limit) <= 0) continue;
            char chunk[1024];
            const ssize_t n = read(master_, chunk, sizeof chunk);
            if (n <= 0) return;
            {
                std::lock_guard lock(mutex_);
                received_.append(chunk, static_cast<std::size_t>(n));
            }
            round.append(chunk, static_cast<std::size_t>(n));
            if (!round.ends_with("\x1b[c")) continue;
            const std::string answer = answer_(++rounds, round);
            round.clear();
            std::this_thread::sleep_for(delay_);
            if (!answer.empty()) {
                EXPECT_EQ(write(master_, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
            }
        }
    }

    Answer answer_;
    std::chrono::milliseconds delay_;
    int master_ = -1, slave_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::string received_;
};

struct Probed {
    DetectionReplies replies;
    std::vector<InputEvent> typed;
    std::string received;
};

Probed probe(FakeTerminal::Answer answer, std::chrono::milliseconds delay = 0ms, bool askKitty = true,
             const BreakWatch& breakWatch = {}) {
    FakeTerminal terminal(std::move(answer), delay);
    TerminalInput input(terminal.programSide());
    Probed result;
    result.replies = probeTerminal(input, terminal.programSide(), askKitty, result.typed, breakWatch);
    std::this_thread::sleep_for(50ms);  // anything sent after the probe's end would show
    result.received = terminal.received();
    return result;
}

// A sixel terminal (xterm -ti vt340): it ignores the kitty query.
std::string sixelTerminal(int round, const std::string&) {
    if (round == 1) return "\x1b[>41;379;0c\x1b[?63;1;2;4;6;9;15;22c";
    return "\x1b[4;480;800t\x1b[6;20;10t\x1b[?2;0;1000;1000S\x1b[?63;1;2;4;6;9;15;22c";
}

TEST(ProbeTerminal, AMultiplexerIsAskedNothingItWouldTakeForATitle) {
    for (const std::string identity : {"\x1b[>84;0;0c\x1b[?1;2c", "\x1b[>83;40900;0c\x1b[?1;2c"}) {
        const Probed probed = probe([&](int, const std::string&) { return identity; });
        EXPECT_TRUE(probed.replies.multiplexer());
        EXPECT_EQ(probed.replies.choose(), PictureMethod::Characters);
        EXPECT_EQ(probed.received, identityQueries()) << "only the identity round";
        EXPECT_EQ(probed.received.find("\x1b_"), std::string::npos);
    }
}

TEST(ProbeTerminal, RepliesThreeHundredMillisecondsLateStillChooseSixel) {
    const Probed probed = probe(sixelTerminal, 300ms);
    EXPECT_EQ(probed.replies.choose(), PictureMethod::Sixel);
    EXPECT_EQ(probed.replies.pictureLimits().sixelImage, (PixelArea{1000, 1000}));
    TerminalSize size{80, 24, 0, 0};
    probed.replies.fillPixelSize(size);
    EXPECT_EQ(size, (TerminalSize{80, 24, 800, 480}));
    EXPECT_EQ(probed.received, identityQueries() + pictureQueries(true));
}

// A window resized while the terminal is still to answer: the signal ends
// the wait early, and the wait goes on. The probe runs in a child of its
// own, where no other thread may take the signal.
TEST(ProbeTerminal, ASignalBeforeTheAnswersLosesNone) {
    struct sigaction noted {};
    struct sigaction before {};
    noted.sa_handler = [](int) {};
    sigemptyset(&noted.sa_mask);
    ASSERT_EQ(sigaction(SIGWINCH, &noted, &before), 0);
    FakeTerminal terminal(sixelTerminal, 300ms);
    const pid_t child = fork();
    if (child == 0) {
        TerminalInput input(terminal.programSide());
        std::vector<InputEvent> typed;
        const DetectionReplies replies = probeTerminal(input, terminal.programSide(), true, typed);
        _exit(replies.choose() == PictureMethod::Sixel ? 0 : 1);
    }
    std::this_thread::sleep_for(100ms);
    kill(child, SIGWINCH);
    int status = 0;
    waitpid(child, &status, 0);
    sigaction(SIGWINCH, &before, nullptr);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(ProbeTerminal, AKittyTerminalIsAskedTheKittyQueryOnlyWhenTheMethodIsOpen) {
    const auto kitty = [](int round, const std::string& queries) -> std::string {
        if (round == 1) return "\x1b[>1;4000;29c\x1b[?62;c";
        return (queries.find("\x1b_G") != std::string::npos ? "\x1b_Gi=31;OK\x1b\\" : "") + std::string("\x1b[?62;c");
    };
    EXPECT_EQ(probe(kitty).replies.choose(), PictureMethod::Kitty);
    const Probed forced = probe(kitty, 0ms, false);
    EXPECT_EQ(forced.received, identityQueries() + pictureQueries(false));
    EXPECT_EQ(forced.received.find("\x1b_"), std::string::npos);
}

TEST(ProbeTerminal, ATerminalThatAnswersNothingIsAskedOnce) {
    const Probed probed = probe([](int, const std::string&) { return std::string(); });
    EXPECT_FALSE(probed.replies.answered());
    EXPECT_EQ(probed.replies.choose(), PictureMethod::Characters);
    EXPECT_EQ(probed.received, identityQueries());
}

TEST(ProbeTerminal, ABreakTypedWhileTheTerminalAnswersEndsTheProbeAtOnce) {
    // Ctrl+C comes with the first round's replies: the round is complete,
    // but the second is not asked.
    const Probed probed = probe([](int round, const std::string& queries) {
        return round == 1 ? "\x03" + sixelTerminal(round, queries) : sixelTerminal(round, queries);
    });
    EXPECT_EQ(probed.received, identityQueries()) << "no second round";
    ASSERT_EQ(probed.typed.size(), 1u);
    EXPECT_EQ(probed.typed[0].kind, InputEvent::Kind::Break);
}

TEST(ProbeTerminal, ABreakFromOutsideEndsTheProbeBeforeASlowTerminalAnswers) {
    int wake[2];
    ASSERT_EQ(pipe(wake), 0);
    ASSERT_EQ(write(wake[1], "!", 1), 1);  // the signal came
    int asked = 0;
    const Probed probed = probe(sixelTerminal, 300ms, true, {wake[0], [&] { return ++asked > 0; }});
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(probed.replies.answered()) << "ended before the answer came";
    EXPECT_EQ(probed.received, identityQueries());
    close(wake[0]);
    close(wake[1]);
}

TEST(ProbeTerminal, KeysTypedWhileTheTerminalAnswersAreKeptInOrder) {
    const Probed probed = probe([](int round, const std::string& queries) {
        return round == 1 ? "1\x1b[>41;379;0c\r\x1b[?63;4c" : "2" + sixelTerminal(round, queries);
    });
    ASSERT_EQ(probed.typed.size(), 3u);
    EXPECT_EQ(probed.typed[0].key, Keystroke::character('1'));
    EXPECT_EQ(probed.typed[1].key, Keystroke::character(13));
    EXPECT_EQ(probed.typed[2].key, Keystroke::character('2'));
    EXPECT_EQ(probed.replies.choose(), PictureMethod::Sixel);
}

}  // namespace
}  // namespace landscape::terminal
