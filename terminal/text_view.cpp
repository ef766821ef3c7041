#include "terminal/text_view.h"

#include <algorithm>

#include "terminal/bytes/escape_sequences.h"
#include "terminal/bytes/tty.h"
#include "terminal/bytes/tuning.h"
#include "terminal/bytes/window_clear.h"

namespace landscape::terminal {

using sequence::appendCursorPosition;

// Attribute 0x9E, for example, gives foreground 14, background 1 and blinking.
std::string attributeSequence(std::uint8_t attribute, ColourDepth depth) {
    return colourSequence(depth, {.reset = true,
                                  .foreground = textColour(attribute & 0x0F),
                                  .background = textColour((attribute >> 4) & 0x07),
                                  .blink = (attribute & 0x80) != 0});
}

// One byte per cell also keeps the column count right: writeCell and bridgeTo count one column for
// each character.
char shownCharacter(std::uint8_t code) {
    if (code >= 32 && code <= 126) return static_cast<char>(code);
    return code == 0 ? ' ' : '?';
}

// Only a window smaller than the text window moves the view; a cursor
// beyond the window's last row or column is brought to it.
TextView::ViewOffset TextView::viewOffset(const TextScreen& screen, const TerminalSize& size) {
    ViewOffset offset;
    const bool small = size.rows < TextScreen::rows - 1 || size.columns < TextScreen::columns;
    if (!small) return offset;
    const int rows = std::min(size.rows, TextScreen::rows);
    const int columns = std::min(size.columns, TextScreen::columns);
    // The cursor's row becomes the last one shown: with 10 rows and the cursor in row 23 the
    // offset is 13, so terminal row 10 shows screen row 23. A cursor in the first 10 rows gives 0.
    offset.rows = std::max(0, std::min(screen.cursorRow, TextScreen::rows) - rows);
    offset.columns = std::max(0, std::min(screen.cursorColumn, TextScreen::columns) - columns);
    return offset;
}

void TextView::paint(const TextScreen& screen, const TerminalSize& size, std::string& out) {
    const ViewOffset offset = viewOffset(screen, size);
    // A moved view costs a full clear, just as a new size does. offset_ must be set before the
    // rows are painted, since paintRow and showCursor read it.
    if (!known_ || size != paintedSize_ || offset != offset_) {
        offset_ = offset;
        clearTerminal(size, out);
    }
    const int rows = std::min(size.rows, TextScreen::rows);
    const int columns = std::min(size.columns, TextScreen::columns);
    for (int row = 1; row <= rows; ++row) paintRow(screen, row, columns, out);
    showCursor(screen, rows, columns, out);
}

// Uses the offset of the last paint, so it belongs after one for the same screen and size. Unlike
// showCursor it moves a hidden cursor too. The inner max keeps the clamp's upper bound at 1 or
// more when the size is zero.
void TextView::placeCursor(const TextScreen& screen, const TerminalSize& size, std::string& out) {
    const int row = std::clamp(screen.cursorRow - offset_.rows, 1, std::max(1, std::min(size.rows, TextScreen::rows)));
    const int column =
        std::clamp(screen.cursorColumn - offset_.columns, 1, std::max(1, std::min(size.columns, TextScreen::columns)));
    if (row == cursorRow_ && column == cursorColumn_) return;
    appendCursorPosition(out, row, column);
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TextView::forget() {
    known_ = false;
    // Zero matches no real position, as rows and columns count from 1, so the next move is an
    // absolute one.
    cursorRow_ = cursorColumn_ = unknown;
    attribute_ = -1;
    cursorShown_ = -1;
    cursorColoured_ = false;  // a stop gave the terminal its own colour back
}

// The clear fills the terminal in the attribute in force (black background),
// so afterwards every cell shows a blank in the console attribute.
void TextView::clearTerminal(const TerminalSize& size, std::string& out) {
    noteTextPainted(true);
    out += attributeSequence(TextScreen::consoleAttribute, depth_);
    attribute_ = TextScreen::consoleAttribute;
    appendClear(out, size, erasePaints_);
    cursorRow_ = cursorColumn_ = 1;
    for (auto& row : shown_) row.fill(TextCell{' ', TextScreen::consoleAttribute});
    known_ = true;
    paintedSize_ = size;
}

void TextView::paintRow(const TextScreen& screen, int row, int columns, std::string& out) {
    for (int column = 1; column <= columns; ++column) {
        const TextCell cell = screen.at(row + offset_.rows, column + offset_.columns);
        if (cell == shown_[row - 1][column - 1]) continue;
        moveTo(row, column, out);
        writeCell(cell, row, column, out);
    }
}

void TextView::moveTo(int row, int column, std::string& out) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    if (bridgeTo(row, column, out)) return;
    // Without the test for unknown, a lost cursor (row 0) would seem to stand just above row 1,
    // and CR LF would be sent from an unknown place.
    if (column == 1 && cursorRow_ != unknown && row == cursorRow_ + 1) {
        out += sequence::nextRow;
    } else {
        appendCursorPosition(out, row, column);
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

// Rewrites the few unchanged cells between the cursor and `column` when they
// already have the attribute in force: shorter than a cursor position.
bool TextView::bridgeTo(int row, int column, std::string& out) {
    if (row != cursorRow_ || column < cursorColumn_ || column - cursorColumn_ > tuning::longestTextBridge) {
        return false;
    }
    // With the cursor at column 5 and the target at 8, cells 5 to 7 are checked first and then
    // sent again; nothing is appended unless all of them fit.
    for (int c = cursorColumn_; c < column; ++c) {
        if (shown_[row - 1][c - 1].attribute != attribute_) return false;
    }
    for (int c = cursorColumn_; c < column; ++c) out += shownCharacter(shown_[row - 1][c - 1].code);
    cursorColumn_ = column;
    return true;
}

// Expects the cursor to stand at the cell already, which paintRow ensures through moveTo.
void TextView::writeCell(TextCell cell, int row, int column, std::string& out) {
    if (cell.attribute != attribute_) {
        out += attributeSequence(cell.attribute, depth_);
        attribute_ = cell.attribute;
    }
    out += shownCharacter(cell.code);
    shown_[row - 1][column - 1] = cell;
    // In the terminal's last column the cursor waits to wrap; where it goes
    // next depends on the terminal, so it is positioned afresh.
    if (column >= paintedSize_.columns) {
        cursorRow_ = cursorColumn_ = unknown;
    } else {
        cursorColumn_ = column + 1;
    }
}

void TextView::showCursor(const TextScreen& screen, int rows, int columns, std::string& out) {
    const int row = screen.cursorRow - offset_.rows, column = screen.cursorColumn - offset_.columns;
    // A cursor outside the painted part is hidden rather than moved to the edge, as with row 25 in
    // a window of 24 rows.
    const bool wanted = screen.cursorVisible && row >= 1 && row <= rows && column >= 1 && column <= columns;
    if (wanted) {
        moveTo(row, column, out);
        if (cursorColour_ && !cursorColoured_) {
            // Noted before the sequence is appended, so the note is in place by the time the
            // colour can reach the terminal.
            noteCursorColour(true);
            out += sequence::textCursorColour;
            cursorColoured_ = true;
        }
        if (cursorShown_ != 1) out += sequence::showCursor;
        cursorShown_ = 1;
    } else if (cursorShown_ != 0) {
        out += sequence::hideCursor;
        cursorShown_ = 0;
    }
}

}  // namespace landscape::terminal
