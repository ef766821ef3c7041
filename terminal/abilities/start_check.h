#pragma once
// Whether the program can run here at all: it needs an interactive terminal
// that understands escape sequences and holds the 80 x 24 text window.

#include <optional>
#include <string>

#include "terminal/bytes/terminal_size.h"

namespace landscape::terminal {

struct StartFacts {
    bool inputIsTerminal = false;
    bool outputIsTerminal = false;
    std::optional<std::string> term;   // TERM; nothing when it is not set
    std::optional<TerminalSize> size;  // nothing when the terminal does not say
};

// The facts of this process: standard input and output, TERM, the size.
StartFacts readStartFacts();

// The one line (without line end) that says why the program cannot run, or
// nothing when it can. A terminal that does not tell its size is taken to
// be large enough.
std::optional<std::string> startRefusal(const StartFacts& facts);

}  // namespace landscape::terminal
