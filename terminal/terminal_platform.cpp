#include "terminal/terminal_platform.h"

#include <unistd.h>

#include <cstdlib>

#include "terminal/bytes/escape_sequences.h"
#include "terminal/bytes/signals.h"
#include "terminal/bytes/tty.h"
#include "terminal/bytes/wait.h"
#include "terminal/pictures/picture_tmux.h"

namespace landscape::terminal {
namespace {

constexpr std::uint8_t suspendKey = 26;  // Ctrl+Z

const char* processEnvironment(const char* name) { return std::getenv(name); }

}  // namespace

TerminalPlatform::TerminalPlatform(const DetectionPlan& plan)
    : inputFd_(STDIN_FILENO),
      outputFd_(openOwnOutput(STDOUT_FILENO)),
      input_(STDIN_FILENO),
      start_(takeTerminal(plan)),
      text_(start_.abilities.style.colours, start_.abilities.erasePaints, start_.abilities.cursorColour),
      graphics_(makeRenderer(), start_.abilities.style.colours, start_.abilities.erasePaints, [this](std::string& out) {
          write(out);
          awaitTerminalAnswer();
      }) {
    if (start_.ready) setPictureRemoval(graphics_.removal());
}

TerminalPlatform::~TerminalPlatform() {
    restoreTerminal();
    if (outputFd_ != STDOUT_FILENO) close(outputFd_);
}

TerminalPlatform::Start TerminalPlatform::takeTerminal(const DetectionPlan& plan) {
    Start start;
    if (!installSignalHandlers()) return start;
    start.ready = enterRawMode(inputFd_, outputFd_);
    size_ = currentSize();
    std::string warning = plan.warning;
    if (start.ready) chooseAbilities(plan, start, warning);
    setClosingMessage(warning);
    if (size_.pixelWidth > 0 && size_.pixelHeight > 0) {
        cellPixelWidth_ = size_.pixelWidth / size_.columns;
        cellPixelHeight_ = size_.pixelHeight / size_.rows;
    }
    return start;
}

// Asks the terminal where the plan says to, and inside tmux tmux itself.
void TerminalPlatform::chooseAbilities(const DetectionPlan& plan, Start& start, std::string& warning) {
    DetectionReplies replies;
    if (plan.sendQueries) {
        std::vector<InputEvent> typedMeanwhile;
        replies = probeTerminal(input_, outputFd_, !plan.decided, typedMeanwhile, breakWatch());
        take(typedMeanwhile);
    }
    std::optional<TmuxFacts> tmux;
    // After a break the run ends at once: tmux is not asked.
    if (!breakPending_ && multiplexerOf(plan, replies) == Multiplexer::Tmux) {
        if (std::optional<TmuxPane> pane = askTmuxPane(processEnvironment)) {
            const bool ours = paneIsTerminalOf(*pane, outputFd_);
            tmux = tmuxFacts(*pane, ours);
            if (ours) start.tmuxPane = std::move(pane);
        }
    }
    start.abilities = decideAbilities(plan, replies, tmux, warning);
    replies.fillPixelSize(size_);
    start.limits = replies.pictureLimits();
}

std::unique_ptr<PictureRenderer> TerminalPlatform::makeRenderer() {
    const Abilities& chosen = start_.abilities;
    std::unique_ptr<PictureRenderer> renderer = makePictureRenderer(chosen.method, start_.limits, chosen.style);
    if (!chosen.throughTmux || !start_.tmuxPane) return renderer;
    TmuxLink link{[this] { return locateTmuxPane(); }, [this] { repaintTmuxWindow(); }};
    return makeTmuxPassthroughRenderer(std::move(renderer), std::move(link), start_.tmuxPane->place);
}

// Shows nothing: a resize or a resume noted here is painted by the next
// present, which comes before every wait.
void TerminalPlatform::collectInput(KeyQueue& keys, bool& breakRequest) {
    noteSignals();
    std::vector<InputEvent> events;
    input_.readAvailable(events);
    input_.expireEscape(events);
    take(events);
    suspendIfAsked();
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
    if (repaintIfDue()) return;
    if (!typed_.empty() || breakPending_ || suspendPending_ || inputOver()) return;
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
    repaintIfDue();
}

void TerminalPlatform::present(const Screens& screens) {
    presented_.emplace(screens);
    noteSignals();
    show(screens);
}

void TerminalPlatform::restoreStartMode(const Screens& screens) {
    noteSignals();
    forgetIfLost();
    if (screens.graphics.showing || graphics_.onAlternateScreen()) {
        if (graphics_.onAlternateScreen()) {
            graphics_.leave(out_);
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

// Keys go to the queue in order; Ctrl+Z waits for suspendIfAsked, so that
// no stop comes in the middle of a drawing.
void TerminalPlatform::take(std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
        if (event.kind == InputEvent::Kind::Break) {
            breakPending_ = true;
        } else if (event.kind == InputEvent::Kind::Key) {
            if (event.key == Keystroke::character(suspendKey)) {
                suspendPending_ = true;
            } else {
                typed_.push_back(event.key);
            }
        }
        // Late replies to the start's queries mean nothing now.
    }
    events.clear();
}

void TerminalPlatform::suspendIfAsked() {
    if (!suspendPending_) return;
    suspendPending_ = false;
    flush();
    suspendProcess();
    repaintIfDue();
}

// Takes in the signals that came; what they ask for is done by the next
// paint (or, for a break, where the program takes keys).
void TerminalPlatform::noteSignals() {
    const SignalEvents signals = takeSignalEvents();
    if (signals.interrupt) breakPending_ = true;
    if (signals.resumed) shownLost_ = true;
    if (signals.resize || signals.resumed) {
        size_ = currentSize();
        repaintDue_ = true;
    }
}

void TerminalPlatform::forgetIfLost() {
    if (!shownLost_) return;
    shownLost_ = false;
    text_.forget();
    graphics_.forget();
}

// Takes in the signals and, after a resize or a resume, shows the screens
// presented last as they stand now: they stay where they are until the
// terminal is given back. True when a repaint was due.
bool TerminalPlatform::repaintIfDue() {
    noteSignals();
    if (!repaintDue_) return false;
    if (presented_) show(*presented_);
    return true;
}

// The picture is written so that a break can stop it, the text whole.
void TerminalPlatform::show(const Screens& screens) {
    forgetIfLost();
    repaintDue_ = false;
    if (screens.graphics.showing) {
        graphics_.paint(screens.graphics, size_, out_);
        writePicture();
    } else {
        text_.paint(screens.text, size_, out_);
        flush();
    }
}

void TerminalPlatform::write(std::string& bytes) {
    if (bytes.empty()) return;
    if (!writeFullyUnlessChanged(outputFd_, bytes, stopGeneration())) outputBroken_ = true;
    bytes.clear();
}

// Cut short by a break: what the terminal has not yet been sent is dropped,
// and the string terminator ends a sixel image or kitty command it cut, so
// that the terminal leaves its graphics mode and takes the end that follows.
void TerminalPlatform::writePicture() {
    if (out_.empty()) return;
    const int watched[2] = {inputFd_, signalWakeFd()};
    const WriteWatch watch{watched, 2, [this] { return pictureInterrupted(); }};
    switch (writeUnlessInterrupted(outputFd_, out_, stopGeneration(), watch)) {
        case WriteEnd::Complete: break;
        case WriteEnd::Interrupted:
            discardUnsentOutput();
            if (!writeFully(outputFd_, sequence::stringTerminator)) outputBroken_ = true;
            break;
        case WriteEnd::Failed: outputBroken_ = true; break;
    }
    out_.clear();
}

// While the picture waits for the terminal: the keys typed meanwhile are
// kept; a break, or the end of the input, stops the picture.
bool TerminalPlatform::pictureInterrupted() {
    noteSignals();
    std::vector<InputEvent> events;
    input_.readAvailable(events);
    take(events);
    return breakPending_ || input_.ended();
}

// SIGINT, the break from outside, is noted as breakPending_ and ends a wait
// for the terminal's answers at once, as a typed break does.
BreakWatch TerminalPlatform::breakWatch() {
    return {signalWakeFd(), [this] {
                noteSignals();
                return breakPending_;
            }};
}

// Once the terminal (tmux) answers, it has taken everything written before.
void TerminalPlatform::awaitTerminalAnswer() {
    std::vector<InputEvent> typedMeanwhile;
    awaitTerminal(input_, outputFd_, typedMeanwhile, breakWatch());
    take(typedMeanwhile);
}

// Asking tmux may have it paint the window afresh: the picture comes after that.
std::optional<PanePlace> TerminalPlatform::locateTmuxPane() {
    std::optional<TmuxPane> pane = askTmuxPane(processEnvironment);
    awaitTerminalAnswer();
    if (!pane || !paneIsTerminalOf(*pane, outputFd_)) return std::nullopt;
    start_.tmuxPane = std::move(pane);
    return start_.tmuxPane->place;
}

void TerminalPlatform::repaintTmuxWindow() {
    if (start_.tmuxPane) repaintTmuxClient(*start_.tmuxPane);
    awaitTerminalAnswer();
}

// The memory a picture of many bytes takes (a sixel image's 39 KB in a
// window of 128 x 48 cells), written once in the first wait: the picture
// then finds memory that is there, where each new page would stop it for a
// page fault.
void TerminalPlatform::prepareRoomForPicture() {
    if (roomForPicturePrepared_) return;
    roomForPicturePrepared_ = true;
    graphics_.prepareRoom(out_, size_);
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
