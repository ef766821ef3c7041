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

work=$(mktemp -d)
server="landscape-passthrough-$$"
xvfb_pid=
xterm_pid=
cleanup() {
  tmux -L "$server" kill-server 2>/dev/null || true
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
export LC_ALL=C.UTF-8

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# The run: waits for a line, then the program (its method forced: xterm
# does not say through tmux that it shows sixel); the exit status goes to a
# file named by the pane.
cat >"$work/run.sh" <<RUN
#!/bin/sh
read go
LANDSCAPE_GRAPHICS=sixel '$landscape'
echo \$? > '$work/status'
sleep 600
RUN
chmod +x "$work/run.sh"

screenshot() { xwd -root -silent | convert xwd:- -crop "$1" +repage "$2"; }
# LANDSCAPE_SCREENSHOTS=DIR keeps a screenshot of the whole window at each step.
keep_screenshot() {
  [ -n "${LANDSCAPE_SCREENSHOTS:-}" ] || return 0
  screenshot "$((columns * cell_width))x$((rows * cell_height))+0+0" "$LANDSCAPE_SCREENSHOTS/tmux-$1.png"
}
wait_for() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  echo "timed out waiting for: $*"; return 1
}
pane() { tmux -L "$server" capture-pane -p -t "$1"; }
pane_value() { tmux -L "$server" display -p -t "$1" "$2"; }

# 170 x 45 cells of the server's 6 x 13 font at the top left: room for two
# panes of 80 columns side by side. A status line that stays the same: no
# clock, no window name that follows the command running.
columns=170 rows=45 cell_width=6 cell_height=13
start_tmux() {
  printf '%s\n' "set -g allow-passthrough $1" 'set -g status-left "[status] "' 'set -g status-right ""' \
    'set -g window-status-format "window"' 'set -g window-status-current-format "window"' >"$work/tmux.conf"
  xterm -ti vt340 -fn fixed -geometry ${columns}x${rows}+0+0 -b 0 -bw 0 \
    -e tmux -L "$server" -f "$work/tmux.conf" new-session -s test "$work/run.sh" &
  xterm_pid=$!
  attached() { [ "$(tmux -L "$server" list-clients 2>/dev/null | wc -l)" -ge 1 ]; }
  wait_for attached
}
stop_tmux() {
  tmux -L "$server" kill-server 2>/dev/null || true
  wait "$xterm_pid" 2>/dev/null || true
  xterm_pid=
}
status_line() { screenshot "$((columns * cell_width))x${cell_height}+0+$(((rows - 1) * cell_height))" "$1"; }

# Runs the program in pane $1 up to the picture of seed 1, $2 levels.
start_program() {
  rm -f "$work/status"
  tmux -L "$server" send-keys -t "$1" go Enter
  at_seed_prompt() { pane "$1" | grep -q 'Random Number Seed?'; }
  wait_for at_seed_prompt "$1"
  tmux -L "$server" send-keys -t "$1" 1 Enter "$2" Enter
}
end_program() {
  tmux -L "$server" send-keys -t "$1" x
  ended() { [ -s "$work/status" ]; }
  wait_for ended
  [ "$(cat "$work/status")" = 0 ] || { echo "exit status $(cat "$work/status")"; exit 1; }
}

# The picture as the program sizes it in pane $1: the largest 4:3 area of
# the pane above its last row whose height is whole bands of six rows.
expect_picture_in_pane() {
  local target=$1 levels=$2
  local left top width_cells height_cells
  left=$(pane_value "$target" '#{pane_left}') top=$(pane_value "$target" '#{pane_top}')
  width_cells=$(pane_value "$target" '#{pane_width}') height_cells=$(pane_value "$target" '#{pane_height}')
  local widest=$((width_cells * cell_width))
  local tallest=$(( ( (height_cells - 1) * cell_height - 1) / 6 * 6 ))
  if [ $((widest * 3)) -ge $((tallest * 4)) ]; then
    height=$tallest; width=$(( (2 * height * 4 + 3) / (2 * 3) ))
  else
    width=$widest; height=$(( (2 * width * 3 + 4) / (2 * 4) ))
    [ "$height" -le "$tallest" ] || height=$tallest
  fi
  "$render" --seed 1 --levels "$levels" --png "$work/reference.png"
  convert "$work/reference.png" -define sample:offset=0.01 -sample "${width}x${height}!" -type TrueColor \
    "$work/expected.png"
  place="${width}x${height}+$((left * cell_width))+$((top * cell_height))"
  picture_matches() {
    screenshot "$place" "$work/shown.png"
    [ "$(compare -metric AE -fuzz 2% "$work/shown.png" "$work/expected.png" null: 2>&1)" = 0 ]
  }
  if ! wait_for picture_matches; then
    echo "the picture in pane $target differs from the batch tool's in" \
      "$(compare -metric AE -fuzz 2% "$work/shown.png" "$work/expected.png" null: 2>&1) of $((width * height)) pixels"
    exit 1
  fi
  echo "pane $target: picture ${width}x${height} at $place equals the batch tool's"
  keep_screenshot "picture-$levels"
}

# Pane $1 shows nothing of the picture any more: no sea-cyan pixels in it,
# also once xterm has painted its whole window afresh (unmapped and mapped
# again), when it shows again every sixel image it still holds.
expect_pane_clean() {
  local left top width_cells height_cells window
  left=$(pane_value "$1" '#{pane_left}') top=$(pane_value "$1" '#{pane_top}')
  width_cells=$(pane_value "$1" '#{pane_width}') height_cells=$(pane_value "$1" '#{pane_height}')
  window=$(xdotool search --class xterm | head -n 1)
  xdotool windowunmap --sync "$window"
  xdotool windowmap --sync "$window"
  no_picture_left() {
    screenshot "$((width_cells * cell_width))x$((height_cells * cell_height))+$((left * cell_width))+$((top * cell_height))" \
      "$work/after.png"
    [ "$(convert "$work/after.png" -fuzz 5% -fill red -opaque '#00AAAA' -fill black +opaque red -fill white -opaque red \
         -format '%[fx:round(mean*w*h)]' info:)" = 0 ]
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
  end_program test
  expect_pane_clean test
  tmux -L "$server" respawn-pane -k -t test "$work/run.sh"
done
keep_screenshot single-end
status_line "$work/status-after.png"
[ "$(compare -metric AE "$work/status-before.png" "$work/status-after.png" null: 2>&1)" = 0 ] ||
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
  differ=$(compare -metric AE "$work/below-left.png" "$work/below-tmux.png" null: 2>&1 || true)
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
keep_screenshot split-below
xdotool windowsize --sync "$(xdotool search --class xterm | head -n 1)" $((columns * cell_width)) $(((rows - 8) * cell_height))
rows=$((rows - 8))
expect_picture_in_pane test 5
expect_tmux_cells_below test "a smaller window"
keep_screenshot smaller-window
end_program test
tmux -L "$server" kill-pane -a -t test
xdotool windowsize --sync "$(xdotool search --class xterm | head -n 1)" $((columns * cell_width)) $(((rows + 8) * cell_height))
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
end_program "$right"
expect_pane_clean "$right"
keep_screenshot split-end

# Ended by SIGTERM on the picture: the pane is given back clean too.
tmux -L "$server" respawn-pane -k -t "$right" "$work/run.sh"
start_program "$right" 5
expect_picture_in_pane "$right" 5
pkill -TERM -P "$(pane_value "$right" '#{pane_pid}')" -x landscape
terminated() { [ "$(cat "$work/status" 2>/dev/null)" = 143 ]; }
wait_for terminated
expect_pane_clean "$right"
keep_screenshot split-terminated
stop_tmux

# Passthrough off: braille in the pane, and the status line as it was.
start_tmux off
status_line "$work/status-before.png"
start_program test 5
picture_in_braille() { pane test | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; }
wait_for picture_in_braille
keep_screenshot braille
end_program test
status_line "$work/status-after.png"
[ "$(compare -metric AE "$work/status-before.png" "$work/status-after.png" null: 2>&1)" = 0 ] ||
  { echo "the status line changed without passthrough"; exit 1; }
echo "passthrough off: braille, status line unchanged"
stop_tmux
