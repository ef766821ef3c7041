#!/usr/bin/env bash
# README's screenshot: the program in xterm (as a VT340, so the picture is
# sixel graphics) under a virtual X display. Types the seed and the levels,
# waits for the picture, and takes the window.
# usage: tools/readme_screenshot.sh PROGRAM SEED LEVELS OUTPUT.png
set -euo pipefail
program=$(realpath "$1")
seed=$2
levels=$3
output=$4
for tool in Xvfb xterm xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "readme screenshot: $tool not found (Debian: xvfb xterm xdotool imagemagick)"; exit 1; }
done

# shellcheck source=start_xvfb.sh
. "$(dirname "$0")/start_xvfb.sh"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb "$work" -screen 0 1280x800x24 || { echo "readme screenshot: no picture taken"; exit 1; }

xterm -ti vt340 -geometry 80x25+0+0 -fa Monospace -fs 11 -bg black -fg grey \
  -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' -T landscape \
  -e "$program" &
xterm=$!
sleep 2
window=$(timeout 20 xdotool search --sync --pid "$xterm" | head -n 1)
[ -n "$window" ] || { echo "readme screenshot: xterm showed no window on $DISPLAY; no picture taken"; exit 1; }
# With no window manager, the keys go to the window that has the focus.
xdotool windowfocus --sync "$window"
xdotool type --delay 80 "$seed"
xdotool key Return
sleep 0.5
xdotool type --delay 80 "$levels"
sleep 0.5
import -window "$window" "$work/dialogue.png"
xdotool key Return
sleep 4
import -window "$window" "$work/picture.png"
xdotool key Return
convert "$work/dialogue.png" "$work/picture.png" -bordercolor grey40 -border 2 +append "$output"
wait "$xterm" || true
echo "readme screenshot: $output"
