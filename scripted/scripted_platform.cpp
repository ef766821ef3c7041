/*
 * Hands over all the scripted keys at the first collection; once the program has waited, every
 * later collection requests a break.
 */
#include "scripted/scripted_platform.h"

namespace landscape {

ScriptedPlatform::ScriptedPlatform(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        for (const char c : line) typed_.push_back(Keystroke::character(static_cast<std::uint8_t>(c)));
        typed_.push_back(Keystroke::character(char_code::enter));
    }
    typed_.push_back(Keystroke::character(char_code::enter));  // the final key
}

void ScriptedPlatform::collectInput(KeyQueue& keys, bool& breakRequest) {
    keys.insert(keys.end(), typed_.begin(), typed_.end());
    // Without this, the next call would type the same keys again.
    typed_.clear();
    if (inputEnded_) breakRequest = true;
}

// Nothing more will ever be typed: the input has ended.
void ScriptedPlatform::waitForInput() { inputEnded_ = true; }

void ScriptedPlatform::present(const Screens& screens) {
    if (!screens.graphics.showing) lastText_ = screens.text;
}

// Records the final text when no picture was shown; with the picture showing, the earlier copy
// stays.
void ScriptedPlatform::restoreStartMode(const Screens& screens) { present(screens); }

}  // namespace landscape
