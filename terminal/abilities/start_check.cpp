/*
 * Gathers what the process can see of its terminal into one StartFacts, then judges that value
 * alone. Because startRefusal() asks the system nothing itself, its answer depends only on the
 * facts passed in. Its tests run in a fixed order and the first that fails supplies the message.
 */
#include "terminal/abilities/start_check.h"

#include <unistd.h>

#include <cstdlib>

#include "terminal/bytes/tty.h"

namespace landscape::terminal {
namespace {

constexpr int neededColumns = 80;
constexpr int neededRows = 24;
constexpr const char* batchHint = "; for batch use, see landscape-render";

}  // namespace

StartFacts readStartFacts() {
    StartFacts facts;
    facts.inputIsTerminal = isatty(STDIN_FILENO) == 1;
    facts.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    if (const char* term = std::getenv("TERM")) facts.term = term;
    facts.size = readTerminalSize(STDOUT_FILENO);
    // Standard input is asked only when standard output gave no size; if neither gives one, the
    // size stays unset and the size test is skipped.
    if (!facts.size) facts.size = readTerminalSize(STDIN_FILENO);
    return facts;
}

std::optional<std::string> startRefusal(const StartFacts& facts) {
    if (!facts.inputIsTerminal || !facts.outputIsTerminal) {
        return std::string("landscape: needs an interactive terminal (standard input and output "
                           "must both be one)") + batchHint;
    }
    if (!facts.term || facts.term->empty() || *facts.term == "dumb") {
        return std::string("landscape: needs a terminal that understands escape sequences "
                           "(TERM is unset or dumb)") + batchHint;
    }
    // Both limits are inclusive: 80 x 24 passes, 79 x 24 is refused. The message spells the limits
    // out, so it must change together with the constants.
    if (facts.size && (facts.size->columns < neededColumns || facts.size->rows < neededRows)) {
        return "landscape: needs an interactive terminal of at least 80 x 24 (this one is " +
               std::to_string(facts.size->columns) + " x " + std::to_string(facts.size->rows) +
               ")" + batchHint;
    }
    return std::nullopt;
}

}  // namespace landscape::terminal
