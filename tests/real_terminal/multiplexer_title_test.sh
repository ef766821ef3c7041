#!/usr/bin/env bash
# The program inside tmux and inside GNU screen when their variables did not
# reach it (TMUX and STY unset, TERM=xterm-256color, as after ssh or sudo)
# but the variable of a kitty outside them did (KITTY_WINDOW_ID): it must
# recognise the multiplexer from its answers, draw with characters, and
# leave tmux's pane title and screen's hardstatus as they were.
# Usage: multiplexer_title_test.sh LANDSCAPE
set -euo pipefail
landscape=$1
. "$(dirname "$0")/../require_tools.sh"
require_tools tmux screen
# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"
export LC_ALL=C.UTF-8

# The run: the program with the multiplexer's variables removed.
write_pane_run <<RUN
env -u TMUX -u STY TERM=xterm-256color KITTY_WINDOW_ID=1 '$landscape'
RUN

# Runs the program in the pane, through a seed, two levels and a key.
run_through_picture() {
  run_in_pane test
  answer_prompts test 2
  wait_for picture_in_braille
  end_by_key test
}

# tmux: the pane title is the host name until something sets it.
new_server title
start_pane "$work/run.sh"
title_before=$(tmux -L "$server" display -p -t test '#{pane_title}')
run_through_picture
title_after=$(tmux -L "$server" display -p -t test '#{pane_title}')
[ "$title_after" = "$title_before" ] || { echo "tmux pane title changed: '$title_before' -> '$title_after'"; exit 1; }
echo "tmux: characters drawn, pane title unchanged ('$title_after')"
end_server

# GNU screen, inside a tmux pane that serves as its terminal; its last line
# shows the window's hardstatus between brackets.
new_server title
printf 'startup_message off\nhardstatus alwayslastline "[%%h]"\n' >"$work/screenrc"
start_screen_in_pane "'$work/run.sh'"
hardstatus_shown() { [ "$(pane | tail -n 1)" = "[]" ]; }
wait_for hardstatus_shown
run_through_picture
hardstatus=$(pane | tail -n 1)
[ "$hardstatus" = "[]" ] || { echo "screen hardstatus changed: '$hardstatus'"; exit 1; }
echo "screen: characters drawn, hardstatus unchanged (empty)"
