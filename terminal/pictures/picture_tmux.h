#pragma once
// The pixel picture through tmux: tmux 3.3 hands a control string
// `ESC P tmux; ... ESC \` (every ESC inside doubled) to the terminal
// outside it when the pane allows passthrough. The picture is placed there
// by an absolute cursor position at the pane's place, and sized to the pane.
// Removing it writes blanks over its cells in the outer terminal (a sixel
// image lives on under the text tmux writes over it) or deletes the kitty
// image; tmux then paints the pane afresh when the program leaves its
// alternate screen, and the whole window when asked to (the blanks of a
// picture drawn before the pane shrank cover the cells of its neighbours).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/pictures/picture_layout.h"
#include "terminal/pictures/picture_renderer.h"

namespace landscape::terminal {

// Where the pane lies in the terminal outside tmux, in cells from 0, and
// that terminal's cell size in pixels.
struct PanePlace {
    int top = 0;
    int left = 0;
    CellPixelSize cell;
    friend bool operator==(const PanePlace&, const PanePlace&) = default;
};

// What the renderer asks of tmux itself.
struct TmuxLink {
    // The pane's place now (a split or a resize moves it); nothing when tmux
    // cannot say.
    std::function<std::optional<PanePlace>()> locate;
    // tmux paints its whole window afresh (the status line, the borders,
    // the other panes) and has done so when this returns: after blanks over
    // a picture that reached beyond the pane's place now.
    std::function<void()> repaint;
};

// `bytes` wrapped for tmux to pass on.
std::string tmuxPassthrough(std::string_view bytes);

// Draws with `outer` (kitty or sixel) on the terminal outside tmux, in the
// pane at `start`, and after the pane's size changed where `link` locates
// it (the last place known when it finds none). It waits for the screen
// (waitsForTheScreen): when it shows, the removal of the picture before
// has been taken, and where that reached beyond the pane's place now, the
// link's repaint gives tmux's cells back first.
std::unique_ptr<PictureRenderer> makeTmuxPassthroughRenderer(std::unique_ptr<PictureRenderer> outer, TmuxLink link,
                                                             PanePlace start);

}  // namespace landscape::terminal
