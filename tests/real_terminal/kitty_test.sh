#!/usr/bin/env bash
# The program in a real kitty under a virtual X server (OpenGL in
# software): the kitty graphics picture must equal, pixel for pixel, the
# batch tool's PNG scaled to the block of cells it is placed on (kitty would
# scale a picture of another size in its own way); and inside tmux with
# passthrough on, the picture must show in the pane, also a small one that
# comes right behind the switch to the alternate screen.
# Usage: kitty_test.sh LANDSCAPE LANDSCAPE_RENDER
set -euo pipefail
landscape=$1
render=$2
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb kitty tmux xdotool xwd convert compare python3

# shellcheck source=../../tools/start_xvfb.sh
. "$(dirname "$0")/../../tools/start_xvfb.sh"
work=$(mktemp -d)
server="landscape-kitty-$$"
kitty_pid=
cleanup() {
  tmux -L "$server" kill-server 2>/dev/null || true
  [ -n "$kitty_pid" ] && kill "$kitty_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
export LC_ALL=C.UTF-8 LIBGL_ALWAYS_SOFTWARE=1

start_xvfb "$work" -screen 0 1280x1024x24 +extension GLX 2>&1 || exit 1

screenshot() { xwd -root -silent | convert xwd:- -crop "$1" +repage "$2"; }
wait_for() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  echo "timed out waiting for: $*"; return 1
}
# LANDSCAPE_SCREENSHOTS=DIR keeps the picture as shown and as expected.
keep_screenshot() {
  [ -n "${LANDSCAPE_SCREENSHOTS:-}" ] || return 0
  cp "$work/shown.png" "$LANDSCAPE_SCREENSHOTS/kitty-$1.png"
}

# The run: the window's size (rows, columns, pixels) to a file, then the
# program (or tmux around it) with its exit status after.
cat >"$work/run.sh" <<RUN
#!/bin/sh
python3 -c 'import fcntl, struct, termios; print(*struct.unpack("HHHH", fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))))' > '$work/size'
"\$@"
echo \$? > '$work/status'
sleep 600
RUN
chmod +x "$work/run.sh"

start_kitty() {
  rm -f "$work/size" "$work/status"
  kitty -o font_size=9 -o initial_window_width=100c -o initial_window_height=40c -o remember_window_size=no \
    -o window_padding_width=0 "$work/run.sh" "$@" >"$work/kitty.log" 2>&1 &
  kitty_pid=$!
  wait_for test -s "$work/size"
  read -r rows columns pixel_width pixel_height <"$work/size"
  cell_width=$((pixel_width / columns)) cell_height=$((pixel_height / rows))
  window_shown() { xdotool search --pid "$kitty_pid" >/dev/null 2>&1; }
  wait_for window_shown
  xdotool mousemove 10 10
  xdotool windowfocus "$(xdotool search --pid "$kitty_pid" | tail -n 1)" 2>/dev/null || true
}
stop_kitty() {
  kill "$kitty_pid" 2>/dev/null || true
  wait "$kitty_pid" 2>/dev/null || true
  kitty_pid=
}

# The block of cells the picture goes on, as the program chooses it: the
# largest 4:3 block of whole cells above the last row of $1 x $2 cells; its
# pixels are the image's size.
expect_picture() {
  local free_columns=$1 free_rows=$(($2 - 1)) levels=$3 left=$4 top=$5 name=$6 picture_columns picture_rows
  if [ $((free_columns * cell_width * 3)) -ge $((free_rows * cell_height * 4)) ]; then
    picture_rows=$free_rows
    picture_columns=$(( (2 * picture_rows * cell_height * 4 + cell_width * 3) / (2 * cell_width * 3) ))
  else
    picture_columns=$free_columns
    picture_rows=$(( (2 * picture_columns * cell_width * 3 + cell_height * 4) / (2 * cell_height * 4) ))
  fi
  width=$((picture_columns * cell_width)) height=$((picture_rows * cell_height))
  "$render" --seed 1 --levels "$levels" --png "$work/reference.png"
  convert "$work/reference.png" -define sample:offset=0.01 -sample "${width}x${height}!" -type TrueColor \
    "$work/expected.png"
  place="${width}x${height}+$((left * cell_width))+$((top * cell_height))"
  picture_matches() {
    screenshot "$place" "$work/shown.png"
    [ "$(compare -metric AE -fuzz 1% "$work/shown.png" "$work/expected.png" null: 2>&1)" = 0 ]
  }
  if ! wait_for picture_matches; then
    keep_screenshot "$name"
    echo "$name: the picture differs from the batch tool's in" \
      "$(compare -metric AE -fuzz 1% "$work/shown.png" "$work/expected.png" null: 2>&1) of $((width * height)) pixels"
    exit 1
  fi
  keep_screenshot "$name"
  echo "$name: picture ${width}x${height} at $place equals the batch tool's, pixel for pixel"
}

type_answers() {
  xdotool type --delay 30 "1"; xdotool key Return
  xdotool type --delay 30 "$1"; xdotool key Return
}

# kitty itself, seven levels.
start_kitty "$landscape"
sleep 1  # the start's queries answered, the seed prompt shown
type_answers 7
expect_picture "$columns" "$rows" 7 0 0 kitty
xdotool key x
wait_for test -s "$work/status"
[ "$(cat "$work/status")" = 0 ] || { echo "exit status $(cat "$work/status")"; exit 1; }
stop_kitty

# Inside tmux with passthrough on: the pane is the window but for tmux's
# status line; tmux knows kitty by its answer to its version query.
printf '%s\n' 'set -g allow-passthrough on' 'set -g status-right ""' >"$work/tmux.conf"
for levels in 0 7; do
  # The program starts once the client is attached, as from a pane's shell.
  start_kitty tmux -L "$server" -f "$work/tmux.conf" new-session "read go; exec '$landscape'"
  attached() { [ "$(tmux -L "$server" list-clients 2>/dev/null | wc -l)" -ge 1 ]; }
  wait_for attached
  xdotool type --delay 30 go; xdotool key Return
  sleep 1
  type_answers "$levels"
  expect_picture "$columns" $((rows - 1)) "$levels" 0 0 "tmux-$levels"
  xdotool key x
  wait_for test -s "$work/status"
  stop_kitty
  tmux -L "$server" kill-server 2>/dev/null || true
done
