#!/usr/bin/env bash
# The program inside the real GNU screen with its default `altscreen off`
# (run in a tmux pane that serves as its terminal): screen then has one
# screen only, and the alternate screen's switch does nothing. However the
# picture ends (Ctrl+Z, SIGTERM, SIGHUP, a key), nothing of it may stay
# above the shell's prompt.
# Usage: screen_ends_test.sh LANDSCAPE
set -euo pipefail
landscape=$1
. "$(dirname "$0")/../require_tools.sh"
require_tools tmux screen
# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"
export LC_ALL=C.UTF-8

# An interactive shell with job control, its prompt "$ ", types the runs.
printf 'startup_message off\n' >"$work/screenrc"
new_server ends
start_screen_in_pane "env PS1='$ ' bash --norc --noprofile -i"
tmux -L "$server" send-keys -t test "echo \$\$ > '$work/shell'" Enter
wait_for test -s "$work/shell"
program() { pgrep -P "$(cat "$work/shell")" -x landscape; }
ended_with() { pane | grep -q "ended $1"; }

# Each end: how it is brought about, and the status the shell then says.
for end in stop term hangup key; do
  tmux -L "$server" send-keys -t test "env -u STY TERM=xterm-256color '$landscape'; echo \"ended \$?\"" Enter
  wait_for at_seed_prompt
  answer_prompts test 3
  wait_for picture_in_braille
  case $end in
    stop) tmux -L "$server" send-keys -t test C-z; status=148 ;;
    term) kill -TERM "$(program)"; status=143 ;;
    hangup) kill -HUP "$(program)"; status=129 ;;
    key) tmux -L "$server" send-keys -t test x; status=0 ;;
  esac
  wait_for ended_with "$status"
  if picture_in_braille; then
    echo "$end: the picture stays above the shell's prompt:"; pane; exit 1
  fi
  echo "screen, altscreen off, $end: the picture gone, the shell says 'ended $status'"
  # The stopped program is not needed again.
  if [ "$end" = stop ]; then tmux -L "$server" send-keys -t test 'kill -KILL %1' Enter clear Enter; fi
done
