#include "terminal/bytes/window_clear.h"

#include "terminal/bytes/escape_sequences.h"

namespace landscape::terminal {

void appendClear(std::string& out, const TerminalSize& size, bool erasePaints) {
    out += sequence::cursorHome;
    out += sequence::clearScreen;
    if (erasePaints) return;
    for (int row = 1; row <= size.rows; ++row) {
        sequence::appendCursorPosition(out, row, 1);
        out.append(static_cast<std::size_t>(size.columns), ' ');
    }
    out += sequence::cursorHome;
}

}  // namespace landscape::terminal
