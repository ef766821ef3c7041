#include "console/console.h"

#include <utility>

#include "numbers/format_number.h"
#include "numbers/parse_number.h"

namespace landscape {

void Console::clearScreen() {
    for (auto& row : screen_.cells) row.fill(TextCell{});
    screen_.cursorRow = 1;
    screen_.cursorColumn = 1;
    screen_.cursorVisible = false;
}

void Console::moveCursor(int row, int column) {
    screen_.cursorRow = row;
    screen_.cursorColumn = column;
}

void Console::writeText(std::string_view text) {
    for (const char c : text) {
        screen_.at(screen_.cursorRow, screen_.cursorColumn) =
            TextCell{static_cast<std::uint8_t>(c), TextScreen::consoleAttribute};
        if (++screen_.cursorColumn > TextScreen::columns) printLineEnd();
    }
}

// Goes to column 1 of the next row; on the last row of the window the
// window (rows 1-24) scrolls up instead. Row 25 never moves.
void Console::printLineEnd() {
    screen_.cursorColumn = 1;
    if (screen_.cursorRow < TextScreen::windowRows) {
        ++screen_.cursorRow;
        return;
    }
    for (int row = 1; row < TextScreen::windowRows; ++row) screen_.cells[row - 1] = screen_.cells[row];
    screen_.cells[TextScreen::windowRows - 1].fill(TextCell{});
}

void Console::actOnBreakRequest() {
    if (!breakRequest_) return;
    breakRequest_ = false;
    keys_.clear();
    throw BreakActedOn{};
}

// A text that does not fit the rest of the row starts on the next row.
void Console::printFitted(std::string_view text) {
    if (screen_.cursorColumn - 1 + static_cast<int>(text.size()) > TextScreen::columns) printLineEnd();
    writeText(text);
}

void Console::printText(std::string_view text) {
    collectInput();
    actOnBreakRequest();
    printFitted(text);
}

void Console::printNumber(Extended x) {
    collectInput();
    actOnBreakRequest();
    printFitted(formatNumber(x));
}

void Console::waitForInput() {
    present();
    // The exchange empties spareWork_ before the work runs, so it runs once even if it throws, and
    // new work it hands to doWhileWaiting is kept for the next wait.
    if (spareWork_) std::exchange(spareWork_, nullptr)();
    platform_.waitForInput();
}

// One cell back, from column 1 to column 80 of the row above.
void Console::stepBack() {
    if (screen_.cursorColumn > 1) {
        --screen_.cursorColumn;
    } else if (screen_.cursorRow > 1) {
        --screen_.cursorRow;
        screen_.cursorColumn = TextScreen::columns;
    }
}

void Console::eraseLastCharacter() {
    line_.pop_back();
    stepBack();
    writeText(" ");
    stepBack();
}

const std::string& Console::readLine() {
    line_.clear();
    screen_.cursorVisible = true;
    for (;;) {
        collectInput();
        actOnBreakRequest();
        if (keys_.empty()) {
            waitForInput();
            continue;
        }
        const Keystroke key = keys_.front();
        keys_.pop_front();
        const bool erasesOne = key == Keystroke::extended(key_code::left) ||
                               key == Keystroke::character(char_code::backspace);
        if (erasesOne) {
            if (!line_.empty()) eraseLastCharacter();
        } else if (key.isExtendedKey) {
            continue;  // no other extended key edits the line
        } else if (key.code >= 32 && key.code <= 126) {
            if (line_.size() < maxLineLength) {
                line_.push_back(static_cast<char>(key.code));
                writeText(std::string_view(&line_.back(), 1));
            }
        } else if (key.code == char_code::escape) {
            while (!line_.empty()) eraseLastCharacter();
        } else if (key.code == char_code::enter) {
            screen_.cursorVisible = false;
            enteredLines_.push_back(line_);
            return line_;
        }
    }
}

Extended Console::promptNumber(std::string_view prompt) {
    writeText(prompt);
    writeText("? ");
    const std::string& line = readLine();
    printLineEnd();
    // Only leading spaces are skipped; an empty or all-blank line reaches parseNumber as an empty
    // text.
    const auto start = line.find_first_not_of(' ');
    return parseNumber(start == std::string::npos ? std::string_view{}
                                                  : std::string_view(line).substr(start));
}

std::string Console::pollKey() {
    collectInput();
    if (keys_.empty()) return {};
    actOnBreakRequest();
    const Keystroke key = keys_.front();
    keys_.pop_front();
    if (key.isExtendedKey) return std::string{'\0', static_cast<char>(key.code)};
    return std::string(1, static_cast<char>(key.code));
}

}  // namespace landscape
