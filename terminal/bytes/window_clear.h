#pragma once
// Clearing the window to blanks in the attribute in force. Most terminals
// paint the cells CSI 2 J erases in the background colour in force; GNU
// screen and terminals whose terminfo lacks bce erase to their own default
// background (white, on a light terminal), so there every cell is written.

#include <string>

#include "terminal/bytes/terminal_size.h"

namespace landscape::terminal {

// Appends CSI H, CSI 2 J and, where erasing does not paint, a blank over
// every cell of `size` (row by row, so that no line feed can scroll), then
// CSI H again. The cursor ends at the top left.
void appendClear(std::string& out, const TerminalSize& size, bool erasePaints);

}  // namespace landscape::terminal
