#pragma once
// Inside tmux: what tmux says about the pane the program runs in, asked by
// running `tmux display-message -p` (a fixed command line, no shell): whether
// passthrough is allowed, where the pane lies in the terminal outside, that
// terminal's cell size and its name. The terminal outside cannot be asked
// through tmux 3.3: tmux takes its answers for keys and hands them, mangled
// and late, to whatever runs in the pane.

#include <optional>
#include <string>
#include <string_view>

#include "terminal/abilities/detect.h"
#include "terminal/pictures/picture_tmux.h"

namespace landscape::terminal {

struct TmuxPane {
    bool passthrough = false;
    PanePlace place;
    std::string outerName;  // the outer terminal's answer to tmux's version query, e.g. "kitty(0.26.5)"
};

// The format asked for: fields split by '|', the outer name last.
inline constexpr const char* tmuxPaneFormat =
    "#{allow-passthrough}|#{pane_top}|#{pane_left}|#{client_cell_width}|#{client_cell_height}|#{client_termtype}";

// tmux's answer to tmuxPaneFormat; nothing when it is not one.
std::optional<TmuxPane> parseTmuxPane(std::string_view answer);

// The pixel method of a terminal by its version name, where that settles
// it; xterm shows sixel only when started as a VT340, which its name does
// not say.
std::optional<PictureMethod> pixelMethodNamed(std::string_view outerName);

// Asks the tmux server named by TMUX about the pane TMUX_PANE; nothing
// when either is unset, tmux cannot be run or does not answer in time.
std::optional<TmuxPane> askTmuxPane(const EnvironmentLookup& environment);

TmuxFacts tmuxFacts(const TmuxPane& pane);

}  // namespace landscape::terminal
