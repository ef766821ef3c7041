#pragma once
// Paints the 80 x 25 text screen at the top left of the terminal's normal
// screen, writing only the cells that differ from what the terminal shows.
// It clears the terminal (home, then clear) before the first paint and after
// the terminal's contents were lost or resized, moves by cursor position or,
// where that is shorter, by CR LF, sets each cell's attribute in one SGR
// sequence (colours.h), writes every cell where erasing does not paint the
// background, and shows the cursor only while a line is typed, in the
// text's light grey (set before it is first shown: on a light terminal its
// own colour may be black, invisible on the black cells; the restore gives
// the terminal's own back). The sequences are listed in escape_sequences.h.
//
// A window smaller than the text screen shows the part around the cursor:
// the rows up to the cursor's and the columns up to its own, so that the
// prompt being answered stays in view.

#include <array>
#include <string>

#include "screens/text_screen.h"
#include "terminal/bytes/colours.h"
#include "terminal/bytes/terminal_size.h"

namespace landscape::terminal {

// The SGR sequence for a text attribute: colour bits 0..3 the foreground,
// 4..6 the background, bit 7 blinking.
std::string attributeSequence(std::uint8_t attribute, ColourDepth depth = ColourDepth::Palette);

// The character a cell code is shown as: 32..126 as themselves, anything
// else as a blank (0) or '?', so no control byte reaches the terminal.
char shownCharacter(std::uint8_t code);

class TextView {
public:
    // `erasePaints`: the terminal's clear paints the background in force
    // (window_clear.h); where not, the clear writes every cell.
    // `cursorColour`: the terminal may be sent the cursor colour (the Linux
    // console would show it as text).
    explicit TextView(ColourDepth depth = ColourDepth::Palette, bool erasePaints = true, bool cursorColour = false)
        : depth_(depth), erasePaints_(erasePaints), cursorColour_(cursorColour) {}

    // Appends to `out` what brings the terminal from what it shows to
    // `screen`. Only the part that fits `size` is painted: columns up to 80,
    // rows up to 24, and row 25 when the terminal has 25 rows or more.
    void paint(const TextScreen& screen, const TerminalSize& size, std::string& out);

    // Appends a move of the terminal's cursor to the screen's cursor cell
    // (the nearest visible cell when the terminal is smaller).
    void placeCursor(const TextScreen& screen, const TerminalSize& size, std::string& out);

    // The terminal's contents, cursor and attributes are unknown now; the
    // next paint clears the terminal and writes every cell.
    void forget();

private:
    static constexpr int unknown = 0;

    void clearTerminal(const TerminalSize& size, std::string& out);
    void paintRow(const TextScreen& screen, int row, int columns, std::string& out);
    void moveTo(int row, int column, std::string& out);
    bool bridgeTo(int row, int column, std::string& out);
    void writeCell(TextCell cell, int row, int column, std::string& out);
    void showCursor(const TextScreen& screen, int rows, int columns, std::string& out);

    // The screen cell shown at the terminal's top left is (1 + rows, 1 + columns).
    struct ViewOffset {
        int rows = 0;
        int columns = 0;
        friend bool operator==(ViewOffset, ViewOffset) = default;
    };
    static ViewOffset viewOffset(const TextScreen& screen, const TerminalSize& size);

    ColourDepth depth_;
    bool erasePaints_;
    bool cursorColour_;
    bool cursorColoured_ = false;
    bool known_ = false;
    TerminalSize paintedSize_{};
    ViewOffset offset_{};
    // What the terminal shows, by terminal row and column.
    std::array<std::array<TextCell, TextScreen::columns>, TextScreen::rows> shown_{};
    int cursorRow_ = unknown;     // where the terminal's cursor stands
    int cursorColumn_ = unknown;
    int attribute_ = -1;          // the attribute in force; -1 unknown
    int cursorShown_ = -1;        // 1 shown, 0 hidden, -1 unknown
};

}  // namespace landscape::terminal
