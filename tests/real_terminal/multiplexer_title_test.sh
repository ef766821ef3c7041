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

work=$(mktemp -d)
server="landscape-test-$$"
cleanup() {
  # screen first: without its terminal it would detach and live on.
  screen -S "$server" -X quit >/dev/null 2>&1 || true
  tmux -L "$server" kill-server 2>/dev/null || true
  tmux -L "$server-screen" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
export LC_ALL=C.UTF-8

# The run: waits for a line, then the program with the multiplexer's
# variables removed; the exit status goes to a file.
cat >"$work/run.sh" <<RUN
#!/bin/sh
read go
env -u TMUX -u STY TERM=xterm-256color KITTY_WINDOW_ID=1 '$landscape'
echo \$? > '$work/status'
sleep 600
RUN
chmod +x "$work/run.sh"

pane() { tmux -L "$server" capture-pane -p -t test; }
wait_for() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  echo "timed out waiting for: $*"; pane; return 1
}
at_seed_prompt() { pane | grep -q 'Random Number Seed?'; }
picture_in_braille() { pane | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; }
ended() { [ -s "$work/status" ]; }

# Runs the program in the pane, through a seed, two levels and a key.
run_in_pane() {
  rm -f "$work/status"
  tmux -L "$server" send-keys -t test go Enter
  wait_for at_seed_prompt
  tmux -L "$server" send-keys -t test 1 Enter 2 Enter
  wait_for picture_in_braille
  tmux -L "$server" send-keys -t test x
  wait_for ended
  [ "$(cat "$work/status")" = 0 ] || { echo "exit status $(cat "$work/status")"; exit 1; }
}

# tmux: the pane title is the host name until something sets it.
tmux -L "$server" -f /dev/null new-session -d -s test -x 100 -y 30 "$work/run.sh"
title_before=$(tmux -L "$server" display -p -t test '#{pane_title}')
run_in_pane
title_after=$(tmux -L "$server" display -p -t test '#{pane_title}')
[ "$title_after" = "$title_before" ] || { echo "tmux pane title changed: '$title_before' -> '$title_after'"; exit 1; }
echo "tmux: characters drawn, pane title unchanged ('$title_after')"
tmux -L "$server" kill-server
# A server of its own: one started on the socket just killed may find the
# old server still going away, and exit.
server="$server-screen"

# GNU screen, inside a tmux pane that serves as its terminal; its last line
# shows the window's hardstatus between brackets.
printf 'startup_message off\nhardstatus alwayslastline "[%%h]"\n' >"$work/screenrc"
tmux -L "$server" -f /dev/null new-session -d -s test -x 100 -y 30 \
  "env -u TMUX screen -S '$server' -c '$work/screenrc' '$work/run.sh'"
hardstatus_shown() { [ "$(pane | tail -n 1)" = "[]" ]; }
wait_for hardstatus_shown
run_in_pane
hardstatus=$(pane | tail -n 1)
[ "$hardstatus" = "[]" ] || { echo "screen hardstatus changed: '$hardstatus'"; exit 1; }
echo "screen: characters drawn, hardstatus unchanged (empty)"
