#pragma once
// A platform that types given lines, as a user would at the two prompts, and
// then one key for the final wait. It shows nothing and keeps only the text
// screen as it stood when the picture replaced it; the batch tool, the tests
// and the benchmarks run the program through it.

#include <string>
#include <vector>

#include "screens/platform.h"

namespace landscape {

class ScriptedPlatform : public Platform {
public:
    // Each line is typed key by key and ended with Enter; after the lines
    // comes one more key (Enter) for the final key wait. When the keys run
    // out, waiting for more is taken as the input having ended: a break.
    explicit ScriptedPlatform(const std::vector<std::string>& lines);

    void collectInput(KeyQueue& keys, bool& breakRequest) override;
    void waitForInput() override;
    void present(const Screens& screens) override;
    void restoreStartMode(const Screens& screens) override;

    // The text screen as it stood when the picture replaced it, or at the
    // end when no picture was shown.
    const TextScreen& lastTextScreen() const { return lastText_; }

private:
    KeyQueue typed_;
    bool inputEnded_ = false;
    TextScreen lastText_{};
};

}  // namespace landscape
