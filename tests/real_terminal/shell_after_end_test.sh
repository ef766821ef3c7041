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
# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"
export LC_ALL=C.UTF-8

start_x_display -screen 0 1024x768x24

write_run <<RUN
'$landscape'
echo done
RUN

for terminal in mlterm urxvt; do
  case $terminal in
    mlterm) command=(mlterm -g 90x30+0+0 --crfg=white --crbg=blue --sb=false) ;;
    urxvt) command=(urxvt -geometry 90x30+0+0 -fg black -bg white -cr blue +sb) ;;
  esac
  start_terminal "${command[@]}" -e "$work/run.sh" >"$work/$terminal.log" 2>&1
  find_terminal_window
  # The text screen shown: the seed prompt's row 11 on the program's black.
  cell_height=$((HEIGHT / 30))
  seed_row="${WIDTH}x${cell_height}+0+$((10 * cell_height))"
  text_screen_shown() {
    screenshot "$seed_row" "$work/start.png"
    [ "$(count_pixels "$work/start.png" black)" -gt 20 ]
  }
  wait_for text_screen_shown
  sleep 0.5  # the start's queries answered
  keep_screenshot "$terminal-start" "$seed_row"
  xdotool key ctrl+c
  wait_for ended
  sleep 0.5
  keep_screenshot "$terminal-end" "${WIDTH}x${HEIGHT}+0+0"
  # "done" on row 12, the cursor on row 13.
  screenshot "${WIDTH}x${cell_height}+0+$((11 * cell_height))" "$work/done-row.png"
  screenshot "${WIDTH}x$((HEIGHT - 12 * cell_height))+0+$((12 * cell_height))" "$work/below.png"
  white=$(count_pixels "$work/done-row.png" white) text=$(count_pixels "$work/done-row.png" black)
  blue=$(count_pixels "$work/below.png" blue) black=$(count_pixels "$work/below.png" black)
  if [ "$white" -lt $((WIDTH * cell_height / 2)) ] || [ "$text" -lt 20 ]; then
    echo "$terminal: the shell's \"done\" is not shown in the terminal's own colours ($text black on $white white pixels)"
    exit 1
  fi
  [ "$blue" -gt 20 ] || { echo "$terminal: the cursor lost its own colour ($blue blue pixels)"; exit 1; }
  [ "$black" = 0 ] || { echo "$terminal: $black pixels below the shell's text in the program's black"; exit 1; }
  echo "$terminal: \"done\" shown after the end, the cursor in its own colour on the terminal's white"
  stop_terminal
done
