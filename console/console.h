#pragma once
// The console: the text screen with its cursor, line entry, the keyboard
// queue and the break request.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/extended.h"
#include "screens/keys.h"
#include "screens/platform.h"
#include "screens/text_screen.h"

namespace landscape {

// Thrown when a console operation acts on the break request (the queue has
// been emptied by then); the driver ends the program.
struct BreakActedOn {};

class Console {
public:
    static constexpr std::size_t maxLineLength = 255;

    Console(Platform& platform, const GraphicsScreen& graphics)
        : platform_(platform), graphics_(graphics) {}

    const TextScreen& screen() const { return screen_; }
    // The keys taken from the platform and not read yet.
    const KeyQueue& keys() const { return keys_; }
    bool breakRequested() const { return breakRequest_; }

    void clearScreen();
    // Puts the cursor on a cell of the screen (rows 1-25, columns 1-80).
    void moveCursor(int row, int column);
    void showCursor(bool visible) { screen_.cursorVisible = visible; }
    void writeText(std::string_view text);
    void printLineEnd();
    void printText(std::string_view text);
    void printNumber(Extended x);
    // The typed line, codes 32..126, at most 255 of them.
    const std::string& readLine();
    Extended promptNumber(std::string_view prompt);
    std::string pollKey();

    // Shows the screens and blocks until input may have come.
    void waitForInput();
    // Work that a person's typing leaves time for: done once, at the next
    // wait for input, once the screens show. Input answered from keys
    // already waiting never waits and leaves it undone; giving nothing drops
    // work not yet done.
    void doWhileWaiting(std::function<void()> work) { spareWork_ = std::move(work); }
    // Shows the screens as they stand.
    void present() { platform_.present(screens()); }
    Screens screens() const { return {screen_, graphics_}; }
    // Acts on a pending break request: lowers it, empties the queue, ends.
    void actOnBreakRequest();
    // Every line ended with Enter in this run, in order, as readLine gave it:
    // what a link to this run's picture types again.
    const std::vector<std::string>& enteredLines() const { return enteredLines_; }

private:
    void collectInput() { platform_.collectInput(keys_, breakRequest_); }
    void printFitted(std::string_view text);
    void stepBack();
    void eraseLastCharacter();

    Platform& platform_;
    const GraphicsScreen& graphics_;
    TextScreen screen_;
    KeyQueue keys_;
    bool breakRequest_ = false;
    std::string line_;  // the line being typed
    std::function<void()> spareWork_;
    std::vector<std::string> enteredLines_;
};

}  // namespace landscape
