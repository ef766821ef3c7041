// Line entry fed with random keystrokes (two bytes each: kind and code):
// the typed line never exceeds 255 characters nor holds a code outside
// 32..126, and the cursor stays inside the text window.
#include <cstdlib>
#include <string>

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

void checkCursor(const Console& console) {
    const TextScreen& screen = console.screen();
    if (screen.cursorRow < 1 || screen.cursorRow > TextScreen::windowRows) std::abort();
    if (screen.cursorColumn < 1 || screen.cursorColumn > TextScreen::columns) std::abort();
}

void checkLine(const std::string& line) {
    if (line.size() > Console::maxLineLength) std::abort();
    for (const char c : line) {
        if (c < 32 || c > 126) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedKeys platform(data, size);
    GraphicsScreen graphics;
    Console console(platform, graphics);
    console.clearScreen();
    if (size > 0) console.moveCursor(1 + data[0] % TextScreen::windowRows, 1);
    console.writeText("NUMBER OF LEVELS? ");
    try {
        for (;;) {
            checkLine(console.readLine());
            checkCursor(console);
        }
    } catch (const BreakActedOn&) {
        checkCursor(console);
    }
    return 0;
}
