/*
 * Runs terminal output through libvterm and reads the resulting screen back for tests. The
 * constructor builds the emulator and registers a callback; while feed() parses bytes, that
 * callback keeps the alternate screen and cursor visibility flags current. Text, colours and the
 * cursor position are not stored here but fetched from libvterm when asked for. Callers count rows
 * and columns from 1 and libvterm from 0, so the readers convert between the two.
 */
#include "virtual_terminal.h"

#include <vterm.h>

namespace landscape::e2e {
namespace {

// Splits the code point into six-bit groups behind a length-marking lead byte. For example 0x2800
// takes the three-byte branch and becomes E2 A0 80.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The default test must come first: libvterm marks a default colour with a flag beside its
// ordinary type, so it could otherwise pass for an index or a direct colour.
int paletteIndex(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return -2;  // a direct colour; the program never sends one
}

// A default colour may itself be stored as RGB, so the type test alone would report it as one the
// program sent. Red 0x12, green 0x34, blue 0x56 give 0x123456.
int exactColour(const VTermColor& colour) {
    if (!VTERM_COLOR_IS_RGB(&colour) || VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    return colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

}  // namespace

VirtualTerminal::VirtualTerminal(int rows, int columns)
    : vt_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
    // libvterm keeps a pointer to this table, so it has to outlive the emulators; one static table
    // serves them all, and the `this` registered with it tells them apart.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp property, VTermValue* value, void* self) {
            return onPropertyChange(property, value, self);
        };
        return c;
    }();
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Without this libvterm has no second buffer and ignores a switch to the alternate screen.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Comes after the callbacks are set, so the properties the reset establishes are reported to
    // this object too.
    vterm_screen_reset(screen_, 1);
}

// Freeing the terminal also frees the screen obtained from it; screen_ must not be freed
// separately.
VirtualTerminal::~VirtualTerminal() { vterm_free(vt_); }

int VirtualTerminal::onPropertyChange(int property, void* value, void* self) {
    auto* terminal = static_cast<VirtualTerminal*>(self);
    const auto* v = static_cast<const VTermValue*>(value);
    if (property == VTERM_PROP_ALTSCREEN) terminal->alternateScreen_ = v->boolean != 0;
    if (property == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = v->boolean != 0;
    // Accepts the change, whatever the property; libvterm takes 0 as a refusal.
    return 1;
}

// A sequence cut off at the end of `bytes` stays in the parser and continues with the next call.
void VirtualTerminal::feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

std::string VirtualTerminal::takeReplies() {
    std::string replies;
    char chunk[256];
    // Reading removes the bytes from libvterm, so a reply is handed out once; the loop covers
    // replies longer than the chunk.
    std::size_t n;
    while ((n = vterm_output_read(vt_, chunk, sizeof chunk)) > 0) replies.append(chunk, n);
    return replies;
}

void VirtualTerminal::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
    vterm_screen_flush_damage(screen_);
}

std::uint32_t VirtualTerminal::character(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    if (cell.width == 0) return 0;  // the right half of a wide character
    // A cell never written holds 0 and is given as a space, because callers skip 0. Combining
    // marks after the first code point are left out.
    return cell.chars[0] == 0 ? ' ' : cell.chars[0];
}

std::string VirtualTerminal::rowText(int row) const {
    std::string text;
    // The length in bytes, not columns, up to the last character that is not a space: "A b" and
    // two blanks keep 3.
    std::size_t kept = 0;
    for (int column = 1; column <= columns_; ++column) {
        const std::uint32_t c = character(row, column);
        if (c == 0) continue;
        appendUtf8(text, c);
        if (c != ' ') kept = text.size();
    }
    text.resize(kept);
    return text;
}

std::vector<std::string> VirtualTerminal::allRows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= rows_; ++row) rows.push_back(rowText(row));
    return rows;
}

std::string VirtualTerminal::text() const {
    std::string all;
    for (int row = 1; row <= rows_; ++row) {
        for (int column = 1; column <= columns_; ++column) {
            if (const std::uint32_t c = character(row, column)) appendUtf8(all, c);
        }
    }
    // On a blank screen nothing is found, npos + 1 wraps to 0 and the whole string is erased.
    all.erase(all.find_last_not_of(' ') + 1);
    return all;
}

int VirtualTerminal::nonBlankCells(int firstColumn) const {
    int count = 0;
    for (int row = 0; row < rows_; ++row) {
        for (int column = firstColumn - 1; column < columns_; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
            // 0x2800 is the braille pattern without dots: a character was written, but nothing
            // shows.
            if (cell.chars[0] != 0 && cell.chars[0] != ' ' && cell.chars[0] != 0x2800) ++count;
        }
    }
    return count;
}

int VirtualTerminal::cursorRow() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
    return position.row + 1;
}

int VirtualTerminal::cursorColumn() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
    return position.col + 1;
}

VirtualTerminal::Colours VirtualTerminal::colours(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return {paletteIndex(cell.fg, true), paletteIndex(cell.bg, false)};
}

}  // namespace landscape::e2e

namespace landscape::e2e {

// Foreground and background are judged separately, so one may be exact while the other is -1.
VirtualTerminal::Colours VirtualTerminal::exactColours(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return {exactColour(cell.fg), exactColour(cell.bg)};
}

}  // namespace landscape::e2e
