/*
 * Replays recorded keys to the program, each at the wait in which it was typed, and throws at the
 * first wait with none left.
 */
#include "web/replay_platform.h"

namespace landscape {

void ReplayPlatform::collectInput(KeyQueue& keys, bool& breakRequest) {
    // A key marked 2 stays back until two waits have ended, and holds back those behind it.
    while (handedOver_ < typed_.size() && typed_[handedOver_].arrivedAfterWaits <= waitsEnded_) {
        const TypedInput& input = typed_[handedOver_++];
        if (input.isBreak) {
            breakRequest = true;
        } else {
            keys.push_back(input.key);
        }
    }
}

void ReplayPlatform::waitForInput() {
    if (handedOver_ == typed_.size()) throw AwaitingInput{waitsEnded_};
    ++waitsEnded_;
}

void ReplayPlatform::present(const Screens& screens) {
    pictureShowing_ = screens.graphics.showing;
    if (!pictureShowing_) lastText_ = screens.text;
}

void ReplayPlatform::restoreStartMode(const Screens& screens) {
    present(screens);
    restored_ = true;
}

}  // namespace landscape
