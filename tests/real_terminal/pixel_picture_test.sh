#!/usr/bin/env bash
# The picture in pixels in a real terminal that shows it: Konsole (kitty
# graphics) under a virtual X server, foot (sixel) inside sway on a headless
# output, mlterm (sixel) under a virtual X server; each with black text on
# white paper. A seed and seven levels are typed; the picture must equal,
# pixel for pixel, the batch tool's PNG sampled to the size of the terminal's
# method (the block of cells for kitty graphics, whole bands of six pixel
# rows for sixel: the two differ in every window here, so the picture also
# tells which method the program chose); after a key the shell's "done" must
# stand on the terminal's own white at the top, and nothing else be left.
# Usage: pixel_picture_test.sh LANDSCAPE LANDSCAPE_RENDER TERMINAL
#   TERMINAL: konsole, foot or mlterm
set -euo pipefail
landscape=$1
render=$2
terminal=$3
. "$(dirname "$0")/../require_tools.sh"
case $terminal in
  konsole) require_tools Xvfb konsole xdotool xwd convert compare python3 ;;
  foot) require_tools sway foot grim wtype setpriv convert compare python3 ;;
  mlterm) require_tools Xvfb mlterm xdotool xwd convert compare python3 ;;
  *) echo "unknown terminal: $terminal"; exit 2 ;;
esac
# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"
export LC_ALL=C.UTF-8
# The terminals' settings, caches and sockets go to the work folder.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data

screen_width=1280 screen_height=1024
if [ "$terminal" = foot ]; then
  start_wayland_display "$screen_width" "$screen_height"
  # Its user may not reach the build folder: the program goes with the run.
  cp "$landscape" "$work/landscape"
  landscape=$work/landscape
else
  # White where no window is, so that only the text screen is black.
  start_x_display -screen 0 "${screen_width}x${screen_height}x24" -wr
fi
write_run <<RUN
python3 -c 'import fcntl, struct, termios; print(*struct.unpack("HHHH", fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))))' > '$work/size'
'$landscape' && echo done
RUN

case $terminal in
  konsole)
    method=kitty
    export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    start_terminal konsole --nofork --hide-menubar --hide-tabbar -p TerminalColumns=100 -p TerminalRows=40 \
      -p ColorScheme=BlackOnWhite -e "$work/run.sh" >"$work/konsole.log" 2>&1
    ;;
  foot)
    method=sixel
    start_terminal "${display_user[@]}" foot -o colors.background=ffffff -o colors.foreground=000000 \
      "$work/run.sh" >"$work/foot.log" 2>&1
    ;;
  mlterm)
    method=sixel
    start_terminal mlterm -g 100x40+0+0 --sb=false -fg black -bg white -e "$work/run.sh" >"$work/mlterm.log" 2>&1
    ;;
esac
wait_for test -s "$work/size"
read -r rows columns pixel_width pixel_height <"$work/size"
cell_width=$((pixel_width / columns)) cell_height=$((pixel_height / rows))
grid_width=$((columns * cell_width)) grid_height=$((rows * cell_height))
grid=${grid_width}x$grid_height
if [ "$terminal" != foot ]; then find_terminal_window; fi

# The cells, found where the program's black text screen fills them: its
# size must be the grid's, its place is where the cells start.
text_screen_shown() {
  screenshot "${screen_width}x${screen_height}+0+0" "$work/start.png"
  black=$(convert "$work/start.png" -fill white +opaque black -trim -format '%wx%h%O' info:)
  [ "${black%%+*}" = "$grid" ]
}
if ! wait_for text_screen_shown; then
  keep_screenshot "$terminal-start" "${screen_width}x${screen_height}+0+0"
  echo "$terminal: no text screen of $grid pixels, but black at $black"
  exit 1
fi
origin=${black#"$grid"}
origin_x=${origin#+} origin_x=${origin_x%%+*} origin_y=${origin##*+}
keep_screenshot "$terminal-start" "$grid$origin"
type_line "$seed"
type_line 7

read -r picture_columns picture_rows <<<"$(four_by_three "$columns" $((rows - 1)) "$cell_width" "$cell_height")"
kitty_size="$((picture_columns * cell_width))x$((picture_rows * cell_height))"
sixel_size=$(sixel_picture_size "$pixel_width" "$rows" | tr ' ' x)
[ "$kitty_size" != "$sixel_size" ] || { echo "$terminal: a window where both methods draw $kitty_size"; exit 1; }
case $method in
  kitty) expect_batch_picture "$terminal-kitty" 7 "$kitty_size$origin" 1% ;;
  # The sixel colour registers are whole percent: 67 % is 171, not 170.
  sixel) expect_batch_picture "$terminal-sixel" 7 "$sixel_size$origin" 2% ;;
esac

press_key x
expect_success
# "done" on the first row, the cursor on the second, white below.
below="${grid_width}x$((grid_height - 2 * cell_height))+$origin_x+$((origin_y + 2 * cell_height))"
shell_text_shown() {
  screenshot "${grid_width}x$cell_height$origin" "$work/done-row.png"
  screenshot "$below" "$work/below.png"
  text=$(count_pixels "$work/done-row.png" black 50%) white=$(count_pixels "$work/below.png" white)
  [ "$text" -gt 20 ] && [ "$white" = $((grid_width * (grid_height - 2 * cell_height))) ]
}
if ! wait_for shell_text_shown; then
  keep_screenshot "$terminal-end" "$grid$origin"
  echo "$terminal: after the end, $text black pixels of the shell's \"done\" and" \
    "$white white pixels in the $below below it"
  exit 1
fi
keep_screenshot "$terminal-end" "$grid$origin"
echo "$terminal: the shell's \"done\" after the end, on the terminal's white"
