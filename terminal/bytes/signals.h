#pragma once
// The signals the program handles, and how the main loop hears of them.
//
// SIGINT, SIGWINCH and SIGCONT only raise a flag and wake the main loop
// through a self-pipe. SIGTSTP gives the terminal back, stops the process
// and takes raw mode again once it is continued. Every other signal whose
// default action ends the process (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
// SIGALRM, SIGPIPE, the crash signals SIGSEGV, SIGABRT and the like, the
// real-time signals, ...) gives the terminal back, leaves the cursor on a
// fresh row for the shell's message, and ends the process by the same
// signal.

#include <csignal>

namespace landscape::terminal {

// Installs the handlers and the self-pipe. False when the pipe cannot be
// made. Call once, before raw mode is entered.
bool installSignalHandlers();

// The self-pipe's read end: readable when a signal has come. -1 before
// installSignalHandlers.
int signalWakeFd();

struct SignalEvents {
    bool interrupt = false;  // SIGINT: the break key from outside
    bool resize = false;     // SIGWINCH
    bool resumed = false;    // continued after a stop: the screen is lost
};

// The signals that came since the last call; empties the self-pipe.
SignalEvents takeSignalEvents();

// Counts the stops: it changes whenever the terminal was given back and
// taken again, so that output meant for the screen before can be dropped.
const volatile std::sig_atomic_t* stopGeneration();

// Stops the process as the shell's suspend key would (Ctrl+Z arrives as a
// key in raw mode); returns once the process is continued.
void suspendProcess();

}  // namespace landscape::terminal
