#include "terminal/bytes/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/bytes/tty.h"

namespace landscape::terminal {
namespace {

volatile std::sig_atomic_t interruptFlag = 0;
volatile std::sig_atomic_t resizeFlag = 0;
volatile std::sig_atomic_t resumedFlag = 0;
volatile std::sig_atomic_t stopCount = 0;
int wakePipe[2] = {-1, -1};

// Room for the crash handlers when the crash is a stack overflow.
alignas(16) char alternateStack[64 * 1024];

// Every signal whose default action ends the process (with or without a
// core dump), apart from SIGINT, which is the break key, and SIGKILL and
// SIGSTOP, which cannot be caught. The real-time signals end it too; they
// are added where the platform has them.
constexpr int endingSignals[] = {
    SIGTERM,   SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE,
#if defined(__linux__)
    SIGIO,  // also SIGPOLL; elsewhere ignored by default
    SIGPWR,
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
#if defined(SIGEMT)
    SIGEMT,
#endif
#if defined(SIGLOST)
    SIGLOST,
#endif
};
// Those that come from the program's own fault: their handler may have to
// run on the alternate stack.
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int flagSignals[] = {SIGINT, SIGWINCH, SIGCONT};

// The real-time signals, SIGRTMIN to SIGRTMAX; none where there are none.
struct SignalRange {
    int first = 0, last = -1;
};
SignalRange realTimeSignals() {
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    return {SIGRTMIN, SIGRTMAX};
#else
    return {};
#endif
}

void wakeMainLoop() {
    const int savedErrno = errno;
    // A full pipe already holds a wake-up; nothing is lost by failing.
    [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], "!", 1);
    errno = savedErrno;
}

void install(int signal, void (*handler)(int), int extraFlags = 0) {
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART | extraFlags;
    // No handler interrupts another: each may touch the terminal.
    sigemptyset(&action.sa_mask);
    for (int s : endingSignals) sigaddset(&action.sa_mask, s);
    for (int s = realTimeSignals().first; s <= realTimeSignals().last; ++s) sigaddset(&action.sa_mask, s);
    for (int s : flagSignals) sigaddset(&action.sa_mask, s);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaction(signal, &action, nullptr);
}

void setDefaultAction(int signal) {
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void raiseUnblocked(int signal) {
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

void onInterrupt(int) {
    interruptFlag = 1;
    wakeMainLoop();
}

void onResize(int) {
    resizeFlag = 1;
    wakeMainLoop();
}

void onContinue(int) {
    const int savedErrno = errno;
    // Stopped by SIGSTOP, the terminal kept raw mode, but the shell may have
    // set its own modes meanwhile.
    if (rawModeOn()) resumeRawMode();
    resumedFlag = 1;
    stopCount = stopCount + 1;
    wakeMainLoop();
    errno = savedErrno;
}

void onStop(int) {
    const int savedErrno = errno;
    const bool wasRaw = rawModeOn();
    stopCount = stopCount + 1;
    restoreTerminalFromSignal();
    setDefaultAction(SIGTSTP);
    raiseUnblocked(SIGTSTP);  // the process stops here until continued
    install(SIGTSTP, onStop);
    if (wasRaw) resumeRawMode();
    resumedFlag = 1;
    wakeMainLoop();
    errno = savedErrno;
}

// Gives the terminal back, with the cursor on a fresh row for the shell's
// message, then lets the signal do what it does by default: the process ends
// by this signal, and its parent sees which one.
void onEndingSignal(int signal) {
    restoreTerminalFromSignal(true);
    setDefaultAction(signal);
    raiseUnblocked(signal);
}

bool setFlags(int fd) {
    const int status = fcntl(fd, F_GETFL);
    const int descriptor = fcntl(fd, F_GETFD);
    return status >= 0 && descriptor >= 0 && fcntl(fd, F_SETFL, status | O_NONBLOCK) == 0 &&
           fcntl(fd, F_SETFD, descriptor | FD_CLOEXEC) == 0;
}

// pipe() and fcntl(), not pipe2(): macOS has no pipe2.
bool makeWakePipe() {
    if (wakePipe[0] >= 0) return true;
    if (pipe(wakePipe) != 0) return false;
    if (setFlags(wakePipe[0]) && setFlags(wakePipe[1])) return true;
    close(wakePipe[0]);
    close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
    return false;
}

}  // namespace

bool installSignalHandlers() {
    if (!makeWakePipe()) return false;
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    install(SIGINT, onInterrupt);
    install(SIGWINCH, onResize);
    install(SIGCONT, onContinue);
    install(SIGTSTP, onStop);
    for (int s : endingSignals) install(s, onEndingSignal);
    for (int s = realTimeSignals().first; s <= realTimeSignals().last; ++s) install(s, onEndingSignal);
    for (int s : crashSignals) install(s, onEndingSignal, SA_ONSTACK);
    return true;
}

int signalWakeFd() { return wakePipe[0]; }

SignalEvents takeSignalEvents() {
    char drained[64];
    while (wakePipe[0] >= 0 && read(wakePipe[0], drained, sizeof drained) > 0) {
    }
    // A signal between reading a flag and lowering it would be lost.
    sigset_t all{}, previous{};
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    SignalEvents events;
    events.interrupt = interruptFlag != 0;
    events.resize = resizeFlag != 0;
    events.resumed = resumedFlag != 0;
    interruptFlag = 0;
    resizeFlag = 0;
    resumedFlag = 0;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return events;
}

const volatile std::sig_atomic_t* stopGeneration() { return &stopCount; }

void suspendProcess() { raise(SIGTSTP); }

}  // namespace landscape::terminal
