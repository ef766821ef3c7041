#include "terminal/terminal_platform.h"

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace landscape::terminal {
namespace {

// Runs `body` in a child process whose standard input and output are a
// fresh pseudo-terminal; the child has `seconds` to end by itself before an
// alarm ends it. Gives the child's wait status.
template <typename Body>
int inChildOnATerminal(unsigned seconds, Body body) {
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        alarm(seconds);
        _exit(body());
    }
    int status = 0;
    char drained[4096];
    // Read what the child writes, so that it never blocks on a full terminal.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (read(master, drained, sizeof drained) < 0) usleep(1000);
    }
    close(master);
    return status;
}

// A Ctrl+C that comes after the console last looked for input but before it
// waits must end the wait: the wait itself takes the signal in.
TEST(TerminalPlatformWait, ABreakThatCameBeforeTheWaitEndsIt) {
    const int status = inChildOnATerminal(5, [] {
        DetectionPlan plan;
        plan.decided = PictureMethod::Characters;
        TerminalPlatform platform(plan);
        if (!platform.ready()) return 2;
        raise(SIGINT);
        platform.waitForInput();
        KeyQueue keys;
        bool breakRequest = false;
        platform.collectInput(keys, breakRequest);
        return breakRequest ? 0 : 3;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the wait did not end (status " << status << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Input that ends while a prompt waits (the terminal gone, no SIGHUP sent)
// ends the run as a break does; a wait that returned at once for ever would
// spin.
TEST(TerminalPlatformWait, InputThatEndsEndsTheRun) {
    const int status = inChildOnATerminal(5, [] {
        DetectionPlan plan;
        plan.decided = PictureMethod::Characters;
        TerminalPlatform platform(plan);
        if (!platform.ready()) return 2;
        int ended[2];
        if (pipe(ended) != 0) return 2;
        close(ended[1]);
        dup2(ended[0], STDIN_FILENO);  // nothing more will come
        for (int wait = 0; wait < 1000; ++wait) {
            KeyQueue keys;
            bool breakRequest = false;
            platform.collectInput(keys, breakRequest);
            if (breakRequest) return 0;
            platform.waitForInput();
        }
        return 3;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the wait did not end (status " << status << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace landscape::terminal
