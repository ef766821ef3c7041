#!/usr/bin/env bash
# What the shell writes after the program, in real mlterm and urxvt under a
# virtual X server, each with a light theme (black text and a blue cursor
# on white): after Ctrl+C at the seed prompt, `landscape; echo done` must show
# "done" (mlterm swallowed everything up to the next ESC after a bare
# OSC 112) on the terminal's own white below the program's black rows, and
# the cursor must keep the terminal's own colour (urxvt cannot take it back
# once it is set).
# Usage: shell_after_end_test.sh LANDSCAPE
set -euo pipefail
landscape=$1
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb mlterm urxvt xdotool xwd convert

# shellcheck source=../../tools/start_xvfb.sh
. "$(dirname "$0")/../../tools/start_xvfb.sh"
work=$(mktemp -d)
terminal_pid=
cleanup() {
  [ -n "$terminal_pid" ] && kill "$terminal_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
export LC_ALL=C.UTF-8

start_xvfb "$work" -screen 0 1024x768x24 2>&1 || exit 1

screenshot() { xwd -root -silent | convert xwd:- -crop "$1" +repage "$2"; }
wait_for() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  echo "timed out waiting for: $*"; return 1
}
# Pixels of colour $2 in the picture $1.
count() {
  convert "$1" -fill '#010203' -opaque "$2" -fill black +opaque '#010203' -fill white -opaque '#010203' \
    -format '%[fx:round(mean*w*h)]' info:
}

cat >"$work/run.sh" <<RUN
#!/bin/sh
'$landscape'
echo done
touch '$work/ended'
sleep 600
RUN
chmod +x "$work/run.sh"

for terminal in mlterm urxvt; do
  rm -f "$work/ended"
  case $terminal in
    mlterm) command=(mlterm -g 90x30+0+0 --crfg=white --crbg=blue --sb=false) ;;
    urxvt) command=(urxvt -geometry 90x30+0+0 -fg black -bg white -cr blue +sb) ;;
  esac
  "${command[@]}" -e "$work/run.sh" >"$work/$terminal.log" 2>&1 &
  terminal_pid=$!
  window_shown() { xdotool search --pid "$terminal_pid" >/dev/null 2>&1; }
  wait_for window_shown
  window=$(xdotool search --pid "$terminal_pid" | tail -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove 10 10
  xdotool windowfocus "$window" 2>/dev/null || true
  # The seed prompt shown on row 11 (mlterm shows the text in its own colours).
  cell_height=$((HEIGHT / 30))
  text_screen_shown() {
    screenshot "${WIDTH}x${cell_height}+0+$((10 * cell_height))" "$work/start.png"
    [ "$(count "$work/start.png" black)" -gt 20 ]
  }
  wait_for text_screen_shown
  sleep 0.5  # the start's queries answered
  [ -n "${LANDSCAPE_SCREENSHOTS:-}" ] && cp "$work/start.png" "$LANDSCAPE_SCREENSHOTS/$terminal-start.png"
  xdotool key ctrl+c
  wait_for test -e "$work/ended"
  sleep 0.5
  screenshot "${WIDTH}x${HEIGHT}+0+0" "$work/end.png"
  [ -n "${LANDSCAPE_SCREENSHOTS:-}" ] && cp "$work/end.png" "$LANDSCAPE_SCREENSHOTS/$terminal-end.png"
  # "done" on row 12, the cursor on row 13.
  screenshot "${WIDTH}x${cell_height}+0+$((11 * cell_height))" "$work/done-row.png"
  screenshot "${WIDTH}x$((HEIGHT - 12 * cell_height))+0+$((12 * cell_height))" "$work/below.png"
  white=$(count "$work/done-row.png" white) text=$(count "$work/done-row.png" black)
  blue=$(count "$work/below.png" blue) black=$(count "$work/below.png" black)
  if [ "$white" -lt $((WIDTH * cell_height / 2)) ] || [ "$text" -lt 20 ]; then
    echo "$terminal: the shell's \"done\" is not shown in the terminal's own colours ($text black on $white white pixels)"
    exit 1
  fi
  [ "$blue" -gt 20 ] || { echo "$terminal: the cursor lost its own colour ($blue blue pixels)"; exit 1; }
  [ "$black" = 0 ] || { echo "$terminal: $black pixels below the shell's text in the program's black"; exit 1; }
  echo "$terminal: \"done\" shown after the end, the cursor in its own colour on the terminal's white"
  kill "$terminal_pid"
  wait "$terminal_pid" 2>/dev/null || true
  terminal_pid=
done
