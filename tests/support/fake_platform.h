#pragma once
// A platform for tests: keys arrive in batches, the first at the start and
// one more at every wait; a batch may also press the break key. When the
// batches run out, a wait counts as the input having ended (a break).

#include <string>
#include <string_view>
#include <vector>

#include "screens/platform.h"

namespace landscape::testing {

struct InputBatch {
    std::vector<Keystroke> keys;
    bool pressBreak = false;
};

inline std::vector<Keystroke> typed(std::string_view text) {
    std::vector<Keystroke> keys;
    for (const char c : text) keys.push_back(Keystroke::character(static_cast<std::uint8_t>(c)));
    return keys;
}

inline std::vector<Keystroke> line(std::string_view text) {
    auto keys = typed(text);
    keys.push_back(Keystroke::character(char_code::enter));
    return keys;
}

class FakePlatform : public Platform {
public:
    explicit FakePlatform(std::vector<InputBatch> batches = {}) : batches_(std::move(batches)) {}

    // Keys, or the break key, that arrive at the next collection, ahead of
    // any batch still to come.
    void typeNow(const std::vector<Keystroke>& keys) { now_.keys.insert(now_.keys.end(), keys.begin(), keys.end()); }
    void pressBreakNow() { now_.pressBreak = true; }

    void collectInput(KeyQueue& keys, bool& breakRequest) override {
        keys.insert(keys.end(), now_.keys.begin(), now_.keys.end());
        if (now_.pressBreak) breakRequest = true;
        now_ = {};
        while (delivered_ < released_ && delivered_ < batches_.size()) {
            const InputBatch& batch = batches_[delivered_++];
            keys.insert(keys.end(), batch.keys.begin(), batch.keys.end());
            if (batch.pressBreak) breakRequest = true;
        }
        if (ended_) breakRequest = true;
    }
    void waitForInput() override {
        ++waits;
        if (released_ >= batches_.size()) ended_ = true;
        ++released_;
    }
    void present(const Screens& screens) override {
        ++presents;
        if (!screens.graphics.showing) textBeforePicture = screens.text;
    }
    void restoreStartMode(const Screens& screens) override {
        ++restores;
        textAtEnd = screens.text;
        pictureAtEnd = screens.graphics.showing;
    }

    int waits = 0, presents = 0, restores = 0;
    TextScreen textBeforePicture{}, textAtEnd{};
    bool pictureAtEnd = false;

private:
    std::vector<InputBatch> batches_;
    InputBatch now_;
    std::size_t released_ = 1, delivered_ = 0;
    bool ended_ = false;
};

inline std::string rowText(const TextScreen& screen, int row) {
    std::string text;
    for (int column = 1; column <= TextScreen::columns; ++column) {
        text += static_cast<char>(screen.at(row, column).code);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace landscape::testing
