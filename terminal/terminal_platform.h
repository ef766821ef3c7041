#pragma once
// The program on a real terminal: keys from its input, the text screen on
// its normal screen, the picture on its alternate screen, and the terminal
// given back at every end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screens/platform.h"
#include "terminal/abilities/detect.h"
#include "terminal/bytes/terminal_input.h"
#include "terminal/graphics_view.h"
#include "terminal/pictures/picture_tmux.h"
#include "terminal/text_view.h"

namespace landscape::terminal {

class TerminalPlatform : public Platform {
public:
    // Takes over the terminal on standard input and output: the signal
    // handlers, raw mode, and the picture method (asking the terminal when
    // `plan` says to). The plan's warning, and any the terminal's answers
    // give, are shown once the terminal is given back.
    explicit TerminalPlatform(const DetectionPlan& plan);
    ~TerminalPlatform() override;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    // False when the terminal's modes could not be set; nothing was changed.
    bool ready() const { return ready_; }

    void collectInput(KeyQueue& keys, bool& breakRequest) override;
    void waitForInput() override;
    void present(const Screens& screens) override;
    void restoreStartMode(const Screens& screens) override;

private:
    // Decides the abilities (asking the terminal where the plan says to,
    // and inside tmux tmux itself) and tells what the terminal said it takes.
    PictureLimits chooseAbilities(const DetectionPlan& plan, std::string& warning);
    void take(std::vector<InputEvent>& events);
    void suspend();
    bool noteSignals();
    void repaint();
    void paint(const Screens& screens);
    void flush();
    void prepareRoomForPicture();
    TerminalSize currentSize() const;
    bool inputOver() const { return input_.ended() || outputBroken_; }

    int inputFd_;
    int outputFd_;
    bool ready_ = false;
    TerminalInput input_;
    Abilities abilities_;
    PanePlace tmuxPlace_;  // inside tmux, where its pane lay at the start
    std::optional<GraphicsView> graphics_;
    TextView text_;
    std::string out_;
    bool roomForPicturePrepared_ = false;
    KeyQueue typed_;
    bool breakPending_ = false;
    bool outputBroken_ = false;
    TerminalSize size_{};
    int cellPixelWidth_ = 0;   // from the start's pixel size; 0 unknown
    int cellPixelHeight_ = 0;
    // The screens presented last, shown again after a resize or a resume;
    // unset before the first present and once the terminal is given back.
    std::optional<Screens> presented_;
};

}  // namespace landscape::terminal
