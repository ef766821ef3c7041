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
# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"
export LC_ALL=C.UTF-8

write_pane_run <<RUN
env -u STY COLORTERM=\$1 TERM=xterm-256color '$landscape'
RUN
printf 'startup_message off\n' >"$work/screenrc"

# Every cell of the pane with its attributes, as SGR changes between them.
pane_attributes() { tmux -L "$server" capture-pane -e -N -p -t test | { grep -o $'\e\\[[0-9;]*m' || true; } | sort -u; }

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
  new_server colours
  start_screen_in_pane "'$work/run.sh' '$colourterm'"
  screen_up() { screen -ls "$server" >/dev/null 2>&1; }
  wait_for screen_up
  run_in_pane test
  expect_one_black_pane "text screen, COLORTERM='$colourterm'"
  answer_prompts test 2
  wait_for picture_in_braille
  # The picture's own cells are cyan and light grey on black; the rest must still be black.
  if tmux -L "$server" capture-pane -e -N -p -t test | grep -q $'\e\\[\\(49\\|0\\|\\)m\\|;2;'; then
    echo "picture, COLORTERM='$colourterm': cells in the default background or in 24-bit colour"; exit 1
  fi
  end_by_key test
  end_server
  echo "screen, COLORTERM='$colourterm': palette colours, every cell black"
done
