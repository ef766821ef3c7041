#pragma once
// Every escape sequence the program sends, in one list, named by concern;
// the rest of the terminal code writes them through these names. (The
// replies that come back are decoded in key_decoder.h.)
//
// Screens and cursor:
//   CSI ? 1049 h / l   to the alternate screen and back; entering saves the
//                      cursor and its attributes, leaving restores them
//   CSI ? 25 h / l     cursor shown / hidden
//   OSC 12 ; #aaaaaa ST / OSC 112 ; ST
//                      the cursor's colour set to light grey / the
//                      terminal's own again (with the empty parameter:
//                      mlterm takes a bare OSC 112 for unfinished and
//                      swallows what follows, urxvt shows its ST's '\')
// Positioning and clearing:
//   CSI H              cursor home
//   CSI row ; column H cursor position
//   CSI n C            cursor forward n cells
//   CSI 2 J            clear the screen (in the background colour in force)
//   CSI J              erase from the cursor to the end of the screen
//   CR LF              column 1 of the next row
// Attributes, CSI ... m (colours.h builds the colour forms, at most ten
// parameters to a sequence: mlterm drops a longer one whole):
//   0                  all attributes reset
//   30-37, 90-97       palette foreground; + 10 the background
//   38;2;r;g;b         exact foreground; 48;2;r;g;b the background
//   5                  blinking
// Pictures:
//   ESC P 9 ; 1 q ... ESC \     a sixel image (picture_sixel.cpp)
//   ESC _ G keys ; data ESC \   a kitty graphics command (picture_kitty.cpp)
// Ending a string:
//   ESC \              string terminator: ends a control string (a sixel
//                      image, a kitty command) or an escape sequence that a
//                      signal cut short; no terminal draws anything for it
// The start's queries (detect.h):
//   CSI > c            secondary device attributes: who answers
//   CSI c              primary device attributes: ends each round
//   ESC _ G i=31,s=1,v=1,a=q,t=d,f=24;AAAA ESC \  kitty graphics: a 1 x 1
//                      test image, only queried
//   CSI 14 t / CSI 16 t  the window's and a cell's size in pixels
//   CSI ? 2 ; 4 ; 0 S  the largest sixel image the terminal takes

#include <string>
#include <string_view>

namespace landscape::terminal::sequence {

inline constexpr std::string_view csi = "\x1b[";

inline constexpr std::string_view enterAlternateScreen = "\x1b[?1049h";
inline constexpr std::string_view leaveAlternateScreen = "\x1b[?1049l";
inline constexpr std::string_view showCursor = "\x1b[?25h";
inline constexpr std::string_view hideCursor = "\x1b[?25l";
inline constexpr std::string_view textCursorColour = "\x1b]12;#aaaaaa\x1b\\";
inline constexpr std::string_view ownCursorColour = "\x1b]112;\x1b\\";

inline constexpr std::string_view cursorHome = "\x1b[H";
inline constexpr std::string_view clearScreen = "\x1b[2J";
inline constexpr std::string_view eraseBelow = "\x1b[J";
inline constexpr std::string_view nextRow = "\r\n";

inline constexpr std::string_view resetAttributes = "\x1b[0m";

// P1 9: square pixels; P2 1: pixels not painted keep what was there, which
// makes no difference as every pixel is painted (and spares the terminal a
// fill of its own).
inline constexpr std::string_view sixelImageStart = "\x1bP9;1q";
inline constexpr std::string_view kittyCommandStart = "\x1b_G";

inline constexpr std::string_view stringTerminator = "\x1b\\";

inline constexpr std::string_view secondaryAttributesQuery = "\x1b[>c";
inline constexpr std::string_view primaryAttributesQuery = "\x1b[c";
inline constexpr std::string_view kittyGraphicsQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr std::string_view windowPixelsQuery = "\x1b[14t";
inline constexpr std::string_view cellPixelsQuery = "\x1b[16t";
inline constexpr std::string_view largestSixelQuery = "\x1b[?2;4;0S";

// Rows and columns count from 1.
inline void appendCursorPosition(std::string& out, int row, int column) {
    out += csi;
    out += std::to_string(row);
    out += ';';
    out += std::to_string(column);
    out += 'H';
}

inline void appendCursorForward(std::string& out, int cells) {
    out += csi;
    out += std::to_string(cells);
    out += 'C';
}

}  // namespace landscape::terminal::sequence
