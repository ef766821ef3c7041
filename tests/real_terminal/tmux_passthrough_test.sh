#!/usr/bin/env bash
# The pixel picture through tmux: the real tmux inside xterm as a VT340
# under a virtual X server. With allow-passthrough on, the sixel picture
# must show inside the program's pane exactly as the batch tool draws it
# (scaled as the program scales it), small and large, in a single pane and
# in the right pane of a split window, again after a pane is split off
# under it and after the window shrinks (tmux's cells around it coming
# back), and the pane must be given back clean, after a key and after
# SIGTERM; with it off,
# the picture is drawn in braille and the status line stays as it was.
# Usage: tmux_passthrough_test.sh LANDSCAPE LANDSCAPE_RENDER
set -euo pipefail
landscape=$1
render=$2
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb xterm xdotool tmux xwd convert compare
# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"
export LC_ALL=C.UTF-8

start_x_display -screen 0 1024x768x24

# The run: the program, its method forced (xterm does not say through
# tmux that it shows sixel).
write_pane_run <<RUN
LANDSCAPE_GRAPHICS=sixel '$landscape'
RUN

# LANDSCAPE_SCREENSHOTS=DIR keeps a screenshot of the whole window at each step.
keep_window() { keep_screenshot "tmux-$1" "$((columns * cell_width))x$((rows * cell_height))+0+0"; }
pane_value() { tmux -L "$server" display -p -t "$1" "$2"; }

# 170 x 45 cells of the server's 6 x 13 font at the top left: room for two
# panes of 80 columns side by side. A status line that stays the same: no
# clock, no window name that follows the command running.
columns=170 rows=45 cell_width=6 cell_height=13
start_tmux() {
  new_server passthrough
  printf '%s\n' "set -g allow-passthrough $1" 'set -g status-left "[status] "' 'set -g status-right ""' \
    'set -g window-status-format "window"' 'set -g window-status-current-format "window"' >"$work/tmux.conf"
  start_terminal xterm -ti vt340 -fn fixed -geometry ${columns}x${rows}+0+0 -b 0 -bw 0 \
    -e tmux -L "$server" -f "$work/tmux.conf" new-session -s test "$work/run.sh"
  wait_for client_attached
  find_terminal_window
}
stop_tmux() {
  end_server
  stop_terminal
}
status_line() { screenshot "$((columns * cell_width))x${cell_height}+0+$(((rows - 1) * cell_height))" "$1"; }

# Runs the program in pane $1 up to the picture of seed 1, $2 levels.
start_program() {
  run_in_pane "$1"
  answer_prompts "$1" "$2"
}

# The picture as the program sizes it in pane $1, of $2 levels.
expect_picture_in_pane() {
  local target=$1 levels=$2
  local left top width_cells height_cells width height
  left=$(pane_value "$target" '#{pane_left}') top=$(pane_value "$target" '#{pane_top}')
  width_cells=$(pane_value "$target" '#{pane_width}') height_cells=$(pane_value "$target" '#{pane_height}')
  read -r width height <<<"$(sixel_picture_size $((width_cells * cell_width)) "$height_cells")"
  # The sixel colour registers are whole percent: 67 % is 171, not 170.
  expect_batch_picture "tmux-$target-$levels" "$levels" \
    "${width}x${height}+$((left * cell_width))+$((top * cell_height))" 2%
  keep_window "picture-$levels"
}

# Pane $1 shows nothing of the picture any more: no sea-cyan pixels in it,
# also once xterm has painted its whole window afresh (unmapped and mapped
# again), when it shows again every sixel image it still holds.
expect_pane_clean() {
  local left top width_cells height_cells
  left=$(pane_value "$1" '#{pane_left}') top=$(pane_value "$1" '#{pane_top}')
  width_cells=$(pane_value "$1" '#{pane_width}') height_cells=$(pane_value "$1" '#{pane_height}')
  xdotool windowunmap --sync "$window"
  xdotool windowmap --sync "$window"
  no_picture_left() {
    screenshot "$((width_cells * cell_width))x$((height_cells * cell_height))+$((left * cell_width))+$((top * cell_height))" \
      "$work/after.png"
    [ "$(count_pixels "$work/after.png" '#00AAAA' 5%)" = 0 ]
  }
  wait_for no_picture_left || { echo "the picture stays in pane $1 after the end"; exit 1; }
}

# Passthrough on: a single pane. Small pictures first: a 5.6 kB sixel
# image comes right behind the switch to the alternate screen, which tmux
# must have taken (and redrawn the pane for) before the picture passes.
start_tmux on
status_line "$work/status-before.png"
for levels in 0 1 7; do
  start_program test "$levels"
  expect_picture_in_pane test "$levels"
  end_by_key test
  expect_pane_clean test
  tmux -L "$server" respawn-pane -k -t test "$work/run.sh"
done
keep_window single-end
status_line "$work/status-after.png"
[ "$(differing_pixels "$work/status-before.png" "$work/status-after.png")" = 0 ] ||
  { echo "the status line changed"; exit 1; }

# Cells of tmux's own below the program's pane (a pane's text, a border,
# the status line) as the program left them, against tmux's own painting
# of them: the blanks that take away a picture drawn before the pane shrank
# cover some of them, and tmux must have painted them again.
expect_tmux_cells_below() {
  local top height from
  top=$(pane_value "$1" '#{pane_top}') height=$(pane_value "$1" '#{pane_height}')
  from=$(((top + height) * cell_height))
  local below="$((columns * cell_width))x$((rows * cell_height - from))+0+$from"
  sleep 0.5
  screenshot "$below" "$work/below-left.png"
  tmux -L "$server" refresh-client
  sleep 0.5
  screenshot "$below" "$work/below-tmux.png"
  local differ
  differ=$(differing_pixels "$work/below-left.png" "$work/below-tmux.png")
  [ "$differ" = 0 ] || { echo "$2: $differ pixels of tmux's cells below the pane left blank"; exit 1; }
}

# The picture showing, a pane split off under it, and the window made
# smaller: each time the program draws the picture again in its smaller
# pane, and tmux's cells come back.
start_program test 5
expect_picture_in_pane test 5
tmux -L "$server" split-window -v -l 12 -d -t test "echo below; exec sleep 600"
expect_picture_in_pane test 5
expect_tmux_cells_below test "a split under the picture"
keep_window split-below
xdotool windowsize --sync "$window" $((columns * cell_width)) $(((rows - 8) * cell_height))
rows=$((rows - 8))
expect_picture_in_pane test 5
expect_tmux_cells_below test "a smaller window"
keep_window smaller-window
end_by_key test
tmux -L "$server" kill-pane -a -t test
xdotool windowsize --sync "$window" $((columns * cell_width)) $(((rows + 8) * cell_height))
rows=$((rows + 8))
tmux -L "$server" respawn-pane -k -t test "$work/run.sh"

# A split window: the program in the right pane, a shell's text in the left.
left_pane=$(tmux -L "$server" display -p -t test '#{pane_id}')
tmux -L "$server" respawn-pane -k -t "$left_pane" "echo left pane; exec sleep 600"
tmux -L "$server" split-window -h -t "$left_pane" "$work/run.sh"
right=$(tmux -L "$server" display -p -t test '#{pane_id}')
start_program "$right" 5
expect_picture_in_pane "$right" 5
pane "$left_pane" | grep -q 'left pane' || { echo "the left pane lost its text"; exit 1; }
end_by_key "$right"
expect_pane_clean "$right"
keep_window split-end

# Ended by SIGTERM on the picture: the pane is given back clean too.
tmux -L "$server" respawn-pane -k -t "$right" "$work/run.sh"
start_program "$right" 5
expect_picture_in_pane "$right" 5
pkill -TERM -P "$(pane_value "$right" '#{pane_pid}')" -x landscape
terminated() { [ "$(cat "$work/status" 2>/dev/null)" = 143 ]; }
wait_for terminated
expect_pane_clean "$right"
keep_window split-terminated
stop_tmux

# Passthrough off: braille in the pane, and the status line as it was.
start_tmux off
status_line "$work/status-before.png"
start_program test 5
wait_for picture_in_braille test
keep_window braille
end_by_key test
status_line "$work/status-after.png"
[ "$(differing_pixels "$work/status-before.png" "$work/status-after.png")" = 0 ] ||
  { echo "the status line changed without passthrough"; exit 1; }
echo "passthrough off: braille, status line unchanged"
stop_tmux
