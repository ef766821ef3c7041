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
# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"
export LC_ALL=C.UTF-8 LIBGL_ALWAYS_SOFTWARE=1

start_x_display -screen 0 1280x1024x24 +extension GLX

# The run: the window's size (rows, columns, pixels) to a file, then the
# program (or tmux around it).
write_run <<RUN
python3 -c 'import fcntl, struct, termios; print(*struct.unpack("HHHH", fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))))' > '$work/size'
"\$@"
RUN

start_kitty() {
  rm -f "$work/size"
  start_terminal kitty -o font_size=9 -o initial_window_width=100c -o initial_window_height=40c \
    -o remember_window_size=no -o window_padding_width=0 "$work/run.sh" "$@" >"$work/kitty.log" 2>&1
  wait_for test -s "$work/size"
  read -r rows columns pixel_width pixel_height <"$work/size"
  cell_width=$((pixel_width / columns)) cell_height=$((pixel_height / rows))
  find_terminal_window
}

# The block of cells the picture goes on, as the program chooses it: the
# largest 4:3 block of whole cells above the last row of $1 x $2 cells; its
# pixels are the image's size.
expect_picture() {
  local picture_columns picture_rows
  read -r picture_columns picture_rows <<<"$(four_by_three "$1" $(($2 - 1)) "$cell_width" "$cell_height")"
  expect_batch_picture "$3" "$4" "$((picture_columns * cell_width))x$((picture_rows * cell_height))+0+0" 1%
}

# kitty itself, seven levels.
start_kitty "$landscape"
sleep 1  # the start's queries answered, the seed prompt shown
type_line "$seed"
type_line 7
expect_picture "$columns" "$rows" kitty 7
xdotool key x
expect_success
stop_terminal

# Inside tmux with passthrough on: the pane is the window but for tmux's
# status line; tmux knows kitty by its answer to its version query.
printf '%s\n' 'set -g allow-passthrough on' 'set -g status-right ""' >"$work/tmux.conf"
for levels in 0 7; do
  new_server kitty
  # The program starts once the client is attached, as from a pane's shell.
  start_kitty tmux -L "$server" -f "$work/tmux.conf" new-session "read go; exec '$landscape'"
  wait_for client_attached
  type_line go
  sleep 1
  type_line "$seed"
  type_line "$levels"
  expect_picture "$columns" $((rows - 1)) "kitty-tmux-$levels" "$levels"
  xdotool key x
  wait_for ended
  stop_terminal
  end_server
done
