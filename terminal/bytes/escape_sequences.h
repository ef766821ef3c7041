#pragma once
// The escape sequences the program sends for its screens, named by concern.
// The picture methods keep their own (kitty graphics, sixel) next to their
// encoders, and the queries of the start are listed in detect.cpp.
//
// Screens and cursor:
//   CSI ? 1049 h / l   to the alternate screen and back; entering saves the
//                      cursor and its attributes, leaving restores them
//   CSI ? 25 h / l     cursor shown / hidden
//   OSC 12 ; #aaaaaa ST / OSC 112 ST
//                      the cursor's colour set to light grey / the
//                      terminal's own again
// Positioning and clearing:
//   CSI H              cursor home
//   CSI row ; column H cursor position
//   CSI n C            cursor forward n cells
//   CSI 2 J            clear the screen (in the background colour in force)
//   CR LF              column 1 of the next row
// Attributes (colours.h builds the colour forms):
//   CSI 0 m            all attributes reset
// Ending a string:
//   ESC \              string terminator: ends a control string (a sixel
//                      image, a kitty command) or an escape sequence that a
//                      signal cut short; no terminal draws anything for it

#include <string>
#include <string_view>

namespace landscape::terminal::sequence {

inline constexpr std::string_view enterAlternateScreen = "\x1b[?1049h";
inline constexpr std::string_view leaveAlternateScreen = "\x1b[?1049l";
inline constexpr std::string_view showCursor = "\x1b[?25h";
inline constexpr std::string_view hideCursor = "\x1b[?25l";
inline constexpr std::string_view textCursorColour = "\x1b]12;#aaaaaa\x1b\\";
inline constexpr std::string_view ownCursorColour = "\x1b]112\x1b\\";

inline constexpr std::string_view cursorHome = "\x1b[H";
inline constexpr std::string_view clearScreen = "\x1b[2J";
inline constexpr std::string_view nextRow = "\r\n";

inline constexpr std::string_view resetAttributes = "\x1b[0m";

inline constexpr std::string_view stringTerminator = "\x1b\\";

// Rows and columns count from 1.
inline void appendCursorPosition(std::string& out, int row, int column) {
    out += "\x1b[";
    out += std::to_string(row);
    out += ';';
    out += std::to_string(column);
    out += 'H';
}

inline void appendCursorForward(std::string& out, int cells) {
    out += "\x1b[";
    out += std::to_string(cells);
    out += 'C';
}

}  // namespace landscape::terminal::sequence
