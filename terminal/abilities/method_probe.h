#pragma once
// Asking the terminal what it can show, once, before the first prompt.

#include <vector>

#include "terminal/abilities/detect.h"
#include "terminal/bytes/terminal_input.h"

namespace landscape::terminal {

// Asks the identity queries; when the terminal answers and is no
// multiplexer, the picture queries. Each round ends when its last reply has
// come or after the reply timeout. Keys and breaks typed meanwhile (or
// before the start) go to `typedMeanwhile`, in order.
DetectionReplies probeTerminal(TerminalInput& input, int outputFd, bool askKittyGraphics,
                               std::vector<InputEvent>& typedMeanwhile);

}  // namespace landscape::terminal
