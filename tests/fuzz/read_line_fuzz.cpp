// Line entry fed with random keystrokes (two bytes each: kind and code):
// the typed line never exceeds 255 characters nor holds a code outside
// 32..126, and the cursor stays inside the text window.
#include <cstdlib>

#include "console/console.h"

namespace {

using namespace landscape;

class FuzzedKeys : public Platform {
public:
    FuzzedKeys(const std::uint8_t* data, std::size_t size) {
        // An odd last byte has no partner and is dropped.
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            keys_.push_back(data[i] & 1 ? Keystroke::extended(data[i + 1])
                                        : Keystroke::character(data[i + 1]));
        }
    }
    // Hands over all the keys at the first call. The break request is raised only once
    // waitForInput() has been called, so the keys are taken before the run is ended; a request
    // already set is kept.
    void collectInput(KeyQueue& keys, bool& breakRequest) override {
        keys.insert(keys.end(), keys_.begin(), keys_.end());
        keys_.clear();
        breakRequest = breakRequest || ended_;
    }
    void waitForInput() override { ended_ = true; }
    void present(const Screens&) override {}
    void restoreStartMode(const Screens&) override {}

private:
    KeyQueue keys_;
    bool ended_ = false;
};

void checkInvariants(const Console& console) {
    if (console.inputLine.size() > Console::maxLineLength) std::abort();
    for (const char c : console.inputLine) {
        // Where char is signed, codes from 128 up are negative and fail the first test; where it
        // is unsigned, they fail the second.
        if (c < 32 || c > 126) std::abort();
    }
    const TextScreen& screen = console.screen;
    if (screen.cursorRow < 1 || screen.cursorRow > TextScreen::windowRows) std::abort();
    if (screen.cursorColumn < 1 || screen.cursorColumn > TextScreen::columns) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedKeys platform(data, size);
    GraphicsScreen graphics;
    Console console(platform, graphics);
    console.clearScreen();
    // Varies the starting row from 1 to windowRows, so that entry also begins at the bottom of the
    // window. The same byte still serves as the first key's kind.
    if (size > 0) console.screen.cursorRow = 1 + data[0] % TextScreen::windowRows;
    console.writeText("NUMBER OF LEVELS? ");
    try {
        // The loop has no exit but BreakActedOn; the invariants must hold after an interrupted
        // line as well.
        for (;;) {
            console.readLine();
            checkInvariants(console);
        }
    } catch (const BreakActedOn&) {
        checkInvariants(console);
    }
    return 0;
}
