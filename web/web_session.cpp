#include "web/web_session.h"

#include "program/driver.h"

namespace landscape {

void WebSession::start() {
    typed_.clear();
    waitsEnded_ = 0;
    run();
}

void WebSession::type(Keystroke key) { add({key, false, waitsEnded_ + 1}); }

void WebSession::pressBreak() { add({Keystroke{}, true, waitsEnded_ + 1}); }

// A key typed now arrives in the wait the run stopped at: the next run hands
// it over once that wait has ended.
void WebSession::add(TypedInput input) {
    if (end_) return;
    typed_.push_back(input);
    run();
}

void WebSession::run() {
    // The old run state goes before the platform it refers to.
    run_.reset();
    platform_ = std::make_unique<ReplayPlatform>(typed_);
    run_ = std::make_unique<RunState>(*platform_, projections_);
    try {
        end_ = runProgram(*run_);
    } catch (const AwaitingInput& waiting) {
        end_.reset();
        waitsEnded_ = waiting.waitsEnded;
    }
}

Display WebSession::display() const {
    if (!platform_->startModeRestored()) return platform_->pictureShowing() ? Display::Picture : Display::Text;
    return platform_->pictureShowing() ? Display::EndedBlank : Display::EndedOnText;
}

}  // namespace landscape
