#pragma once
// Asking the terminal what it can show, once, before the first prompt.

#include <vector>

#include "terminal/detect.h"
#include "terminal/terminal_input.h"

namespace landscape::terminal {

// Writes the detection queries to `outputFd` and reads the replies until the
// last of them has come or the detection time is up. Keys and breaks typed
// meanwhile (or before the start) go to `typedMeanwhile`, in order.
DetectionReplies probeTerminal(TerminalInput& input, int outputFd,
                               std::vector<InputEvent>& typedMeanwhile);

}  // namespace landscape::terminal
