#!/usr/bin/env bash
# The program inside the real GNU screen (run in a tmux pane that serves as
# its terminal), with STY removed and TERM=xterm-256color as after ssh or
# sudo. screen drops 24-bit colours, so even with COLORTERM=truecolor the
# text must come in palette colours; and screen erases to its own default
# background, so the black of the text screen and of the picture must be
# written into every cell: tmux's copy of the pane then holds one colour
# from the first cell to the last, never the default background.
# Usage: screen_colours_test.sh LANDSCAPE
set -euo pipefail
landscape=$1
. "$(dirname "$0")/../require_tools.sh"
require_tools tmux screen

work=$(mktemp -d)
server="landscape-screen-$$"
cleanup() {
  screen -S "$server" -X quit >/dev/null 2>&1 || true
  tmux -L "$server" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
export LC_ALL=C.UTF-8

cat >"$work/run.sh" <<RUN
#!/bin/sh
read go
env -u STY COLORTERM=\$1 TERM=xterm-256color '$landscape'
echo \$? > '$work/status'
sleep 600
RUN
chmod +x "$work/run.sh"
printf 'startup_message off\n' >"$work/screenrc"

pane() { tmux -L "$server" capture-pane -p -t test; }
# Every cell of the pane with its attributes, as SGR changes between them.
pane_attributes() { tmux -L "$server" capture-pane -e -N -p -t test | { grep -o $'\e\\[[0-9;]*m' || true; } | sort -u; }
wait_for() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  echo "timed out waiting for: $*"; pane; return 1
}
at_seed_prompt() { pane | grep -q 'Random Number Seed?'; }
picture_in_braille() { pane | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; }
ended() { [ -s "$work/status" ]; }

# The whole pane in light grey on black: palette colours, no cell left in
# the default background (SGR 49, 39 or a reset).
expect_one_black_pane() {
  local attributes
  attributes=$(pane_attributes)
  if [ "$attributes" != $'\e[37m\n\e[40m' ]; then
    echo "$1: the pane's cells are not all light grey on palette black:"; printf '%s\n' "$attributes" | cat -v
    exit 1
  fi
}

for colourterm in truecolor ""; do
  rm -f "$work/status"
  tmux -L "$server" -f /dev/null new-session -d -s test -x 100 -y 30 \
    "env -u TMUX screen -S '$server' -c '$work/screenrc' '$work/run.sh' '$colourterm'"
  screen_up() { screen -ls "$server" >/dev/null 2>&1; }
  wait_for screen_up
  tmux -L "$server" send-keys -t test go Enter
  wait_for at_seed_prompt
  expect_one_black_pane "text screen, COLORTERM='$colourterm'"
  tmux -L "$server" send-keys -t test 1 Enter 2 Enter
  wait_for picture_in_braille
  # The picture's own cells are cyan and light grey on black; the rest must still be black.
  if tmux -L "$server" capture-pane -e -N -p -t test | grep -q $'\e\\[\\(49\\|0\\|\\)m\\|;2;'; then
    echo "picture, COLORTERM='$colourterm': cells in the default background or in 24-bit colour"; exit 1
  fi
  tmux -L "$server" send-keys -t test x
  wait_for ended
  [ "$(cat "$work/status")" = 0 ] || { echo "exit status $(cat "$work/status")"; exit 1; }
  screen -S "$server" -X quit >/dev/null 2>&1 || true
  tmux -L "$server" kill-server 2>/dev/null || true
  # A server of its own each time: one started on the socket just killed may exit.
  server="$server-again"
  echo "screen, COLORTERM='$colourterm': palette colours, every cell black"
done
