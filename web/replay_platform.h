#pragma once
// The browser's platform. A page cannot block while it waits for a key, so
// the page does not keep a run suspended: it runs the program again from the
// start, with every key typed so far, up to the wait for the next one. The
// program is deterministic, so each run repeats the one before it and goes
// one step further. Each key carries the wait it arrived in, so a run hands
// it over at the same point as the run in which it was typed.

#include <cstddef>
#include <vector>

#include "screens/platform.h"

namespace landscape {

// A key, or the break key (Ctrl+C), and the number of waits that had ended
// when it was typed.
struct TypedInput {
    Keystroke key;
    bool isBreak = false;
    int arrivedAfterWaits = 0;
};

// Thrown by waitForInput once every typed key has been handed over: the run
// can go no further until another is typed.
struct AwaitingInput {
    int waitsEnded;  // the key typed next arrives after one more
};

class ReplayPlatform : public Platform {
public:
    explicit ReplayPlatform(const std::vector<TypedInput>& typed) : typed_(typed) {}

    void collectInput(KeyQueue& keys, bool& breakRequest) override;
    void waitForInput() override;
    void present(const Screens& screens) override;
    void restoreStartMode(const Screens& screens) override;

    // The text screen as last shown: what the page draws while the text
    // screen is showing, and what stood when the picture replaced it.
    const TextScreen& lastTextScreen() const { return lastText_; }
    bool pictureShowing() const { return pictureShowing_; }
    bool startModeRestored() const { return restored_; }

private:
    const std::vector<TypedInput>& typed_;
    std::size_t handedOver_ = 0;
    int waitsEnded_ = 0;
    TextScreen lastText_{};
    bool pictureShowing_ = false;
    bool restored_ = false;
};

}  // namespace landscape
