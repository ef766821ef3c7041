#!/usr/bin/env bash
# The program in a real terminal that shows sixel: xterm as a VT340 under a
# virtual X server. A seed and seven levels are typed; the picture on the
# screen must equal, pixel for pixel, the batch tool's PNG scaled as the
# program scales it (image column x shows source column x * 320 / width);
# after a key the window must be blank but for the cursor.
# Usage: xterm_sixel_test.sh LANDSCAPE LANDSCAPE_RENDER
set -euo pipefail
landscape=$1
render=$2
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb xterm xdotool xwd convert compare
# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"

start_x_display -screen 0 1024x768x24

# 100 x 40 cells of the server's built-in 6 x 13 font, no border, at the
# top left of the screen; white paper, so that the end's blank shows.
columns=100 rows=40
write_run <<<"TERM=xterm-256color '$landscape'"
start_terminal xterm -ti vt340 -fn fixed -geometry ${columns}x${rows}+0+0 -b 0 -bw 0 -bg white -fg black \
  -e "$work/run.sh"
find_terminal_window
cell_width=$((WIDTH / columns)) cell_height=$((HEIGHT / rows))

# The pixels of picture $1 that are not the paper's white.
marked_pixels() { echo $(($(convert "$1" -format '%[fx:w*h]' info:) - $(count_pixels "$1" white 1%))); }

# Typed only once the program has cleared the white window to its black text
# screen: keys sent before the window takes input would be lost on a busy
# machine.
text_screen_shown() {
  screenshot "${WIDTH}x${HEIGHT}+0+0" "$work/start.png"
  [ "$(marked_pixels "$work/start.png")" -gt $((WIDTH * HEIGHT / 2)) ]
}
wait_for text_screen_shown
type_line "$seed"
type_line 7

read -r width height <<<"$(sixel_picture_size "$WIDTH" "$rows")"
# The sixel colour registers are whole percent: 67 % is 171, not 170.
expect_batch_picture xterm 7 "${width}x${height}+0+0" 2%

xdotool key x
expect_success
# Blank: white but for the cursor's cell at the top left.
blank_but_cursor() {
  screenshot "${WIDTH}x${HEIGHT}+0+0" "$work/end.png"
  convert "$work/end.png" -crop "${cell_width}x${cell_height}+0+0" +repage "$work/cursor.png"
  marked=$(marked_pixels "$work/end.png") cursor=$(marked_pixels "$work/cursor.png")
  [ "$marked" = "$cursor" ] && [ "$cursor" -gt 0 ]
}
wait_for blank_but_cursor || { echo "the screen is not blank after the end"; exit 1; }
echo "blank after the end"
