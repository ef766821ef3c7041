#pragma once
// A terminal emulator in memory (libvterm): bytes go in, and the screen a
// real terminal would show can be read cell by cell.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace landscape::e2e {

class VirtualTerminal {
public:
    VirtualTerminal(int rows, int columns);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void feed(std::string_view bytes);
    // What the terminal answers to queries, to be sent back to the program.
    std::string takeReplies();
    void resize(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // Row `row` (from 1) as UTF-8, blanks at its end left out.
    std::string rowText(int row) const;
    std::vector<std::string> allRows() const;
    // Every row in full, one after the other, blanks at the very end left
    // out: a line the terminal wrapped reads as one.
    std::string text() const;
    // Cells that show something other than a blank, in columns from `firstColumn` on.
    int nonBlankCells(int firstColumn = 1) const;
    bool alternateScreen() const { return alternateScreen_; }
    bool cursorVisible() const { return cursorVisible_; }
    int cursorRow() const;     // from 1
    int cursorColumn() const;  // from 1

    // The palette indexes of a cell's colours; -1 for the terminal's default.
    struct Colours { int foreground; int background; };
    Colours colours(int row, int column) const;
    // The colours as 0xRRGGBB where a cell has 24-bit colours; -1 otherwise.
    Colours exactColours(int row, int column) const;

private:
    std::uint32_t character(int row, int column) const;  // 0 for the right half of a wide one
    static int onPropertyChange(int property, void* value, void* self);

    VTerm* vt_;
    VTermScreen* screen_;
    int rows_, columns_;
    bool alternateScreen_ = false;
    bool cursorVisible_ = true;
};

}  // namespace landscape::e2e
