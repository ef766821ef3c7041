#include "terminal/graphics_view.h"

#include <algorithm>

#include "terminal/bytes/escape_sequences.h"
#include "terminal/bytes/tty.h"
#include "terminal/bytes/window_clear.h"

namespace landscape::terminal {

void GraphicsView::paint(const GraphicsScreen& screen, const TerminalSize& size, std::string& out) {
    if (!entered_) enter(out);
    const bool same = drawn_ && size == drawnSize_ &&
                      std::equal(screen.pixels.begin(), screen.pixels.end(), drawnPixels_.begin(),
                                 drawnPixels_.end());
    if (!same) draw(screen, size, out);
}

void GraphicsView::prepareRoom(std::string& out, const TerminalSize& size) {
    const std::size_t bytes = renderer_->bytesAhead(size);
    if (bytes == 0) return;
    const std::size_t kept = out.size();
    // Growing and shrinking back leaves the content as it was but keeps the capacity, so later
    // appends within it need no allocation.
    out.resize(kept + bytes);
    out.resize(kept);
    drawnPixels_.assign(GraphicsScreen::width * GraphicsScreen::height, 0);
}

void GraphicsView::leave(std::string& out) {
    if (drawn_) out += renderer_->remove();
    if (entered_) out += sequence::leaveAlternateScreen;
    out += sequence::resetAttributes;
    drawn_ = false;
    entered_ = false;
}

// Emits nothing: the next paint enters the alternate screen again and draws in full, without
// removing an earlier picture first.
void GraphicsView::forget() {
    drawn_ = false;
    entered_ = false;
}

void GraphicsView::enter(std::string& out) {
    noteAlternateScreen(true);
    out += sequence::enterAlternateScreen;
    out += sequence::hideCursor;
    entered_ = true;
    drawn_ = false;
}

void GraphicsView::draw(const GraphicsScreen& screen, const TerminalSize& size, std::string& out) {
    if (drawn_) out += renderer_->remove();
    ColourChange black;
    black.reset = true;
    black.background = pictureColour(0);
    out += colourSequence(depth_, black);
    appendClear(out, size, erasePaints_);
    notePictureShown(true);
    if (renderer_->waitsForTheScreen() && settle_) settle_(out);
    renderer_->showInto(screen, size, out);
    // What removes it may depend on where it was drawn (through tmux).
    setPictureRemoval(renderer_->remove());
    drawnPixels_.assign(screen.pixels.begin(), screen.pixels.end());
    drawnSize_ = size;
    drawn_ = true;
}

}  // namespace landscape::terminal
