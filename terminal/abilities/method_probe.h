#pragma once
// Asking the terminal what it can show, once, before the first prompt.

#include <functional>
#include <vector>

#include "terminal/abilities/detect.h"
#include "terminal/bytes/terminal_input.h"

namespace landscape::terminal {

// How the probe hears of a break from outside (SIGINT): `wakeFd` becomes
// readable when a signal came, and `requested` then says whether it was the
// break.
struct BreakWatch {
    int wakeFd = -1;
    std::function<bool()> requested;
};

// Asks the identity queries; when the terminal answers and is no
// multiplexer, the picture queries. Each round ends when its last reply has
// come or after the reply timeout. Keys and breaks typed meanwhile (or
// before the start) go to `typedMeanwhile`, in order. A break, typed or
// from outside, ends the probe at once with what has come so far: the user
// does not wait for a slow terminal's answers.
DetectionReplies probeTerminal(TerminalInput& input, int outputFd, bool askKittyGraphics,
                               std::vector<InputEvent>& typedMeanwhile, const BreakWatch& breakWatch = {});

// Asks the primary device attributes and waits for the answer, up to the
// reply timeout: whoever answers (tmux, for one) has then taken everything
// written before. Keys typed meanwhile go to `typedMeanwhile`; a break
// ends the wait.
void awaitTerminal(TerminalInput& input, int outputFd, std::vector<InputEvent>& typedMeanwhile,
                   const BreakWatch& breakWatch = {});

}  // namespace landscape::terminal
