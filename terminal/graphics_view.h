#pragma once
// Shows the graphics screen on the terminal's alternate screen, drawn by the
// chosen picture renderer, and draws it again when it or the window changed.
// Entering the alternate screen hides the cursor; before each drawing the
// screen is cleared in black (attributes reset with a black background,
// home, clear); the renderer shows and removes its own picture; after
// leaving, the attributes are reset, as leaving restores those in force when
// the alternate screen was entered. The sequences are listed in
// escape_sequences.h.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/graphics_screen.h"
#include "terminal/bytes/colours.h"
#include "terminal/bytes/terminal_size.h"
#include "terminal/pictures/picture_renderer.h"

namespace landscape::terminal {

// Writes `out` to the terminal and returns once the terminal has taken it
// (or it cannot tell): for a renderer that waits for the screen.
using ScreenSettle = std::function<void(std::string& out)>;

class GraphicsView {
public:
    // `erasePaints` as for TextView.
    explicit GraphicsView(std::unique_ptr<PictureRenderer> renderer, ColourDepth depth = ColourDepth::Palette,
                          bool erasePaints = true, ScreenSettle settle = {})
        : renderer_(std::move(renderer)), depth_(depth), erasePaints_(erasePaints), settle_(std::move(settle)) {}

    // Appends what makes the alternate screen show `screen` at `size`. The
    // first call switches to the alternate screen; the picture is drawn again
    // only when its pixels or the size changed since it was last drawn. For
    // a renderer that waits for the screen, what comes before the picture is
    // settled first.
    void paint(const GraphicsScreen& screen, const TerminalSize& size, std::string& out);

    // Appends what removes the picture and goes back to the normal screen.
    // The caller notes the alternate screen off once these bytes are out.
    void leave(std::string& out);

    // The terminal was given back meanwhile (a stop): it shows neither the
    // alternate screen nor the picture any more.
    void forget();

    bool onAlternateScreen() const { return entered_; }

    // Takes and writes the memory a first picture at `size` will write, for
    // a picture of many bytes: room for them in `out` (which keeps it when
    // emptied) and the copy of the pixels drawn (which means nothing until
    // one is). Its page faults then do not delay that picture.
    void prepareRoom(std::string& out, const TerminalSize& size);

    // What removes the picture, for the restore that signals reach.
    std::string removal() { return renderer_->remove(); }

private:
    void enter(std::string& out);
    void draw(const GraphicsScreen& screen, const TerminalSize& size, std::string& out);

    std::unique_ptr<PictureRenderer> renderer_;
    ColourDepth depth_;
    bool erasePaints_;
    ScreenSettle settle_;
    bool entered_ = false;
    bool drawn_ = false;
    TerminalSize drawnSize_{};
    std::vector<std::uint8_t> drawnPixels_;
};

}  // namespace landscape::terminal
