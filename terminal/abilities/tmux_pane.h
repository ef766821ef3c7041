#pragma once
// Inside tmux: what tmux says about the pane the program runs in, asked by
// running `tmux display-message -p` (a fixed command line, no shell): whether
// passthrough is allowed, where the pane lies in the terminal outside, that
// terminal's cell size and its name, and the pane's own terminal, which
// must be the program's: TMUX and TMUX_PANE come along into a terminal
// started from a pane. The terminal outside cannot be asked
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
    // Where the pane lies in the terminal outside; the cell size is 0 x 0
    // when no client shows the pane.
    PanePlace place;
    std::string terminal;   // the pane's own terminal device, e.g. "/dev/pts/3"
    std::string client;     // the terminal of the client that shows it; empty when none does
    std::string outerTerm;  // that client's TERM, e.g. "mlterm"
    std::string outerName;  // its answer to tmux's version query, e.g. "kitty(0.26.5)"
};

// The format asked for: fields split by '|', the outer name last (it may
// hold a bar itself).
inline constexpr const char* tmuxPaneFormat =
    "#{allow-passthrough}|#{pane_top}|#{pane_left}|#{client_cell_width}|#{client_cell_height}|#{pane_tty}|"
    "#{client_tty}|#{client_termname}|#{client_termtype}";

// tmux's answer to tmuxPaneFormat; nothing when it is not one.
std::optional<TmuxPane> parseTmuxPane(std::string_view answer);

// The pixel method of the terminal outside by its version name or else its
// TERM, where that settles it: mlterm does not answer tmux's version query,
// and xterm shows sixel only when started as a VT340, which neither says.
std::optional<PictureMethod> pixelMethodNamed(std::string_view outerName, std::string_view outerTerm = {});

// Asks the tmux server named by TMUX about the pane TMUX_PANE; nothing
// when either is unset, tmux cannot be run or does not answer in time.
std::optional<TmuxPane> askTmuxPane(const EnvironmentLookup& environment);

// Whether the pane's terminal is the one open on `fd`.
bool paneIsTerminalOf(const TmuxPane& pane, int fd);

// `ours`: the pane's terminal is the program's own (paneIsTerminalOf).
TmuxFacts tmuxFacts(const TmuxPane& pane, bool ours);

// Has tmux paint the whole window of the pane's client afresh (its status
// line, the borders and every pane), as after blanks written over them in
// the terminal outside; returns once tmux has taken the command. False
// when tmux cannot be run or names no client.
bool repaintTmuxClient(const TmuxPane& pane);

}  // namespace landscape::terminal
