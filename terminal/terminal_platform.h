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
#include "terminal/abilities/method_probe.h"
#include "terminal/abilities/tmux_pane.h"
#include "terminal/bytes/terminal_input.h"
#include "terminal/graphics_view.h"
#include "terminal/text_view.h"

namespace landscape::terminal {

class TerminalPlatform : public Platform {
public:
    // Takes over the terminal on standard input and output: the signal
    // handlers, raw mode, and the picture method (asking the terminal when
    // `plan` says to, and inside tmux tmux itself, once). The plan's
    // warning, and any the terminal's answers give, are shown once the
    // terminal is given back.
    explicit TerminalPlatform(const DetectionPlan& plan);
    ~TerminalPlatform() override;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    // False when the terminal's modes could not be set; nothing was changed.
    bool ready() const { return start_.ready; }

    void collectInput(KeyQueue& keys, bool& breakRequest) override;
    void waitForInput() override;
    // The picture is written in pieces as the terminal takes them, the
    // input watched meanwhile: a break (Ctrl+C or SIGINT) stops it at once,
    // however slowly the terminal reads, and ends its escape string; the
    // run then ends as on a key.
    void present(const Screens& screens) override;
    void restoreStartMode(const Screens& screens) override;

private:
    // What the start found out; the views are made from it.
    struct Start {
        bool ready = false;
        Abilities abilities;
        PictureLimits limits;
        std::optional<TmuxPane> tmuxPane;  // inside tmux: its pane, when it is this terminal
    };

    Start takeTerminal(const DetectionPlan& plan);
    void chooseAbilities(const DetectionPlan& plan, Start& start, std::string& warning);
    std::unique_ptr<PictureRenderer> makeRenderer();
    void take(std::vector<InputEvent>& events);
    void suspendIfAsked();
    void noteSignals();
    void forgetIfLost();
    bool repaintIfDue();
    void show(const Screens& screens);
    void flush() { write(out_); }
    void write(std::string& bytes);
    void writePicture();
    bool pictureInterrupted();
    BreakWatch breakWatch();
    void awaitTerminalAnswer();
    std::optional<PanePlace> locateTmuxPane();
    void repaintTmuxWindow();
    void prepareRoomForPicture();
    TerminalSize currentSize() const;
    bool inputOver() const { return input_.ended() || outputBroken_; }

    int inputFd_;
    int outputFd_;  // a non-blocking descriptor of its own where it can be had
    TerminalInput input_;
    KeyQueue typed_;
    bool breakPending_ = false;
    bool suspendPending_ = false;  // Ctrl+Z came; acted on where the program takes keys
    bool repaintDue_ = false;      // a resize or a resume since the last paint
    bool shownLost_ = false;       // a stop: the terminal shows nothing of the views' any more
    bool outputBroken_ = false;
    TerminalSize size_{};
    int cellPixelWidth_ = 0;  // from the start's pixel size; 0 unknown
    int cellPixelHeight_ = 0;
    Start start_;
    TextView text_;
    GraphicsView graphics_;
    std::string out_;
    bool roomForPicturePrepared_ = false;
    // The screens presented last, shown again after a resize or a resume;
    // unset before the first present and once the terminal is given back.
    std::optional<Screens> presented_;
};

}  // namespace landscape::terminal
