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

# shellcheck source=../../tools/start_xvfb.sh
. "$(dirname "$0")/../../tools/start_xvfb.sh"
work=$(mktemp -d)
xterm_pid=
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" -screen 0 1024x768x24 2>&1 || exit 1

# 100 x 40 cells of the server's built-in 6 x 13 font, no border, at the
# top left of the screen; white paper, so that the end's blank shows.
columns=100 rows=40
xterm -ti vt340 -fn fixed -geometry ${columns}x${rows}+0+0 -b 0 -bw 0 -bg white -fg black \
  -e sh -c "TERM=xterm-256color '$landscape'; echo \$? > '$work/status'; sleep 600" &
xterm_pid=$!

screenshot() { xwd -root -silent | convert xwd:- -crop "$1" +repage "$2"; }
# Waits until the condition (a command) holds, or fails after 20 s.
wait_for() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  echo "timed out waiting for: $*"; return 1
}
window_shown() { xdotool search --class xterm >/dev/null 2>&1; }
wait_for window_shown
window=$(xdotool search --class xterm | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
cell_width=$((WIDTH / columns)) cell_height=$((HEIGHT / rows))

# The picture's size as the program chooses it: the largest 4:3 area of
# the window above its last row whose height is whole bands of six rows.
widest=$WIDTH
tallest=$(( ( (rows - 1) * cell_height - 1) / 6 * 6 ))
if [ $((widest * 3)) -ge $((tallest * 4)) ]; then
  height=$tallest; width=$(( (2 * height * 4 + 3) / (2 * 3) ))
else
  width=$widest; height=$(( (2 * width * 3 + 4) / (2 * 4) ))
  [ "$height" -le "$tallest" ] || height=$tallest
fi

# Keys go to the window under the pointer (there is no window manager).
xdotool mousemove 10 10
# Typed only once the program has cleared the white window to its black text
# screen: keys sent before the window takes input would be lost on a busy
# machine.
text_screen_shown() {
  screenshot "${WIDTH}x${HEIGHT}+0+0" "$work/start.png"
  [ "$(convert "$work/start.png" -fuzz 1% -fill black +opaque white -negate -format '%[fx:round(mean*w*h)]' info:)" \
    -gt $((WIDTH * HEIGHT / 2)) ]
}
wait_for text_screen_shown
xdotool type --delay 30 "1"; xdotool key Return
xdotool type --delay 30 "7"; xdotool key Return

"$render" --seed 1 --levels 7 --png "$work/reference.png"
convert "$work/reference.png" -define sample:offset=0.01 -sample "${width}x${height}!" -type TrueColor \
  "$work/expected.png"
picture_matches() {
  screenshot "${width}x${height}+0+0" "$work/shown.png"
  # The sixel colour registers are whole percent: 67 % is 171, not 170.
  [ "$(compare -metric AE -fuzz 2% "$work/shown.png" "$work/expected.png" null: 2>&1)" = 0 ]
}
if ! wait_for picture_matches; then
  echo "the picture differs from the batch tool's in" \
    "$(compare -metric AE -fuzz 2% "$work/shown.png" "$work/expected.png" null: 2>&1) of $((width * height)) pixels"
  exit 1
fi
echo "picture ${width}x${height} equals the batch tool's, pixel for pixel"

xdotool key x
ended() { [ -s "$work/status" ]; }
wait_for ended
[ "$(cat "$work/status")" = 0 ] || { echo "exit status $(cat "$work/status")"; exit 1; }
# Blank: white but for the cursor's cell at the top left.
blank_but_cursor() {
  screenshot "${WIDTH}x${HEIGHT}+0+0" "$work/end.png"
  marked=$(convert "$work/end.png" -fuzz 1% -fill black +opaque white -negate -format '%[fx:round(mean*w*h)]' info:)
  cursor=$(convert "$work/end.png" -crop "${cell_width}x${cell_height}+0+0" -fuzz 1% -fill black +opaque white \
    -negate -format '%[fx:round(mean*w*h)]' info:)
  [ "$marked" = "$cursor" ] && [ "$cursor" -gt 0 ]
}
wait_for blank_but_cursor || { echo "the screen is not blank after the end"; exit 1; }
echo "blank after the end"
