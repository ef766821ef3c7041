#include "terminal/terminal_platform.h"

#include <unistd.h>

#include <cstdlib>

#include "terminal/abilities/method_probe.h"
#include "terminal/abilities/tmux_pane.h"
#include "terminal/bytes/escape_sequences.h"
#include "terminal/bytes/signals.h"
#include "terminal/bytes/tty.h"
#include "terminal/bytes/wait.h"

namespace landscape::terminal {
namespace {

constexpr std::uint8_t suspendKey = 26;  // Ctrl+Z

const char* processEnvironment(const char* name) { return std::getenv(name); }

std::optional<PanePlace> tmuxPanePlace() {
    const std::optional<TmuxPane> pane = askTmuxPane(processEnvironment);
    if (!pane) return std::nullopt;
    return pane->place;
}

}  // namespace

TerminalPlatform::TerminalPlatform(const DetectionPlan& plan)
    : inputFd_(STDIN_FILENO), outputFd_(STDOUT_FILENO), input_(STDIN_FILENO), text_(plan.style.colours) {
    if (!installSignalHandlers()) return;
    ready_ = enterRawMode(inputFd_, outputFd_);
    size_ = currentSize();
    std::string warning = plan.warning;
    const PictureLimits limits = ready_ ? chooseAbilities(plan, warning) : PictureLimits{};
    setClosingMessage(warning);
    if (size_.pixelWidth > 0 && size_.pixelHeight > 0) {
        cellPixelWidth_ = size_.pixelWidth / size_.columns;
        cellPixelHeight_ = size_.pixelHeight / size_.rows;
    }
    const Abilities& chosen = abilities_;
    // A terminal that may be asked takes the cursor colour quietly too.
    text_ = TextView(chosen.style.colours, chosen.erasePaints, plan.sendQueries);
    std::unique_ptr<PictureRenderer> renderer = makePictureRenderer(chosen.method, limits, chosen.style);
    if (chosen.throughTmux) {
        renderer = makeTmuxPassthroughRenderer(std::move(renderer), tmuxPanePlace, tmuxPlace_);
    }
    graphics_.emplace(std::move(renderer), chosen.style.colours, chosen.erasePaints);
    setPictureRemoval(graphics_->removal());
}

TerminalPlatform::~TerminalPlatform() { restoreTerminal(); }

PictureLimits TerminalPlatform::chooseAbilities(const DetectionPlan& plan, std::string& warning) {
    DetectionReplies replies;
    if (plan.sendQueries) {
        std::vector<InputEvent> typedMeanwhile;
        // SIGINT, the break from outside, is noted as breakPending_ and ends
        // the probe at once, as a typed break does.
        const BreakWatch breakWatch{signalWakeFd(), [this] {
                                        noteSignals();
                                        return breakPending_;
                                    }};
        replies = probeTerminal(input_, outputFd_, !plan.decided && !plan.kittyNamed, typedMeanwhile, breakWatch);
        take(typedMeanwhile);
    }
    std::optional<TmuxFacts> tmux;
    // After a break the run ends at once: tmux is not asked.
    if (!breakPending_ && multiplexerOf(plan, replies) == Multiplexer::Tmux) {
        if (const std::optional<TmuxPane> pane = askTmuxPane(processEnvironment)) {
            tmux = tmuxFacts(*pane);
            tmuxPlace_ = pane->place;
        }
    }
    abilities_ = decideAbilities(plan, replies, tmux, warning);
    replies.fillPixelSize(size_);
    return replies.pictureLimits();
}

// Shows nothing: a resize or a resume noted here is painted by the next
// present, which comes before every wait.
void TerminalPlatform::collectInput(KeyQueue& keys, bool& breakRequest) {
    noteSignals();
    std::vector<InputEvent> events;
    input_.readAvailable(events);
    input_.expireEscape(events);
    take(events);
    while (!typed_.empty()) {
        keys.push_back(typed_.front());
        typed_.pop_front();
    }
    if (breakPending_ || inputOver()) breakRequest = true;
    breakPending_ = false;
}

void TerminalPlatform::waitForInput() {
    // Signals first: taking them in empties the wake pipe, so a break noted
    // here must end the wait before it starts, or nothing would end it.
    const bool resized = noteSignals();
    if (resized) repaint();
    if (resized || !typed_.empty() || breakPending_ || inputOver()) return;
    flush();
    prepareRoomForPicture();
    const int watched[2] = {inputFd_, signalWakeFd()};
    bool ready[2] = {false, false};
    // Blocks until a byte or a signal comes; only an unfinished escape
    // sequence puts a limit on the wait.
    waitUntilReadable(watched, ready, 2, input_.escapeMillisecondsLeft());
    std::vector<InputEvent> events;
    if (ready[0]) input_.readAvailable(events);
    input_.expireEscape(events);
    take(events);
    if (noteSignals()) repaint();
}

void TerminalPlatform::present(const Screens& screens) {
    presented_.emplace(screens);
    noteSignals();
    paint(screens);
    flush();
}

void TerminalPlatform::restoreStartMode(const Screens& screens) {
    noteSignals();
    if (screens.graphics.showing || graphics_->onAlternateScreen()) {
        if (graphics_->onAlternateScreen()) {
            graphics_->leave(out_);
            flush();
            notePictureShown(false);
            noteAlternateScreen(false);
        }
        // The normal screen blank, cursor top left.
        out_ += sequence::resetAttributes;
        out_ += sequence::cursorHome;
        out_ += sequence::clearScreen;
    } else {
        text_.paint(screens.text, size_, out_);
        text_.placeCursor(screens.text, size_, out_);
        out_ += sequence::resetAttributes;
        out_ += sequence::nextRow;  // the shell's prompt starts on a fresh row
    }
    flush();
    restoreTerminal();
    presented_.reset();
}

void TerminalPlatform::take(std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
        if (event.kind == InputEvent::Kind::Break) {
            breakPending_ = true;
        } else if (event.kind == InputEvent::Kind::Key) {
            if (event.key == Keystroke::character(suspendKey)) {
                suspend();
            } else {
                typed_.push_back(event.key);
            }
        }
        // Late replies to the start's queries mean nothing now.
    }
    events.clear();
}

void TerminalPlatform::suspend() {
    flush();
    suspendProcess();
    if (noteSignals()) repaint();
}

// Takes in the signals that came; true when the screen must be painted again.
bool TerminalPlatform::noteSignals() {
    const SignalEvents signals = takeSignalEvents();
    if (signals.interrupt) breakPending_ = true;
    if (signals.resumed) {
        text_.forget();
        if (graphics_) graphics_->forget();  // not made yet during the start's probe
    }
    if (signals.resize || signals.resumed) size_ = currentSize();
    return signals.resize || signals.resumed;
}

// The screens presented last, as they stand now: they stay where they are
// until the terminal is given back.
void TerminalPlatform::repaint() {
    if (!presented_) return;
    paint(*presented_);
    flush();
}

void TerminalPlatform::paint(const Screens& screens) {
    if (screens.graphics.showing) {
        graphics_->paint(screens.graphics, size_, out_);
    } else {
        text_.paint(screens.text, size_, out_);
    }
}

// The memory a picture of many bytes takes (a sixel image's 39 KB in a
// window of 128 x 48 cells), written once in the first wait: the picture
// then finds memory that is there, where each new page would stop it for a
// page fault.
void TerminalPlatform::prepareRoomForPicture() {
    if (roomForPicturePrepared_) return;
    roomForPicturePrepared_ = true;
    if (graphics_) graphics_->prepareRoom(out_, size_);
}

void TerminalPlatform::flush() {
    if (out_.empty()) return;
    if (!writeFullyUnlessChanged(outputFd_, out_, stopGeneration())) outputBroken_ = true;
    out_.clear();
}

// The window's size now; its pixel size from the cell size found at the
// start when the terminal driver does not know it.
TerminalSize TerminalPlatform::currentSize() const {
    std::optional<TerminalSize> size = readTerminalSize(outputFd_);
    if (!size) size = readTerminalSize(inputFd_);
    if (!size) return size_.columns > 0 ? size_ : TerminalSize{};
    if ((size->pixelWidth == 0 || size->pixelHeight == 0) && cellPixelWidth_ > 0) {
        size->pixelWidth = cellPixelWidth_ * size->columns;
        size->pixelHeight = cellPixelHeight_ * size->rows;
    }
    return *size;
}

}  // namespace landscape::terminal
