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

work=$(mktemp -d)
server="landscape-screen-ends-$$"
cleanup() {
  screen -S "$server" -X quit >/dev/null 2>&1 || true
  tmux -L "$server" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
export LC_ALL=C.UTF-8

# An interactive shell with job control, its prompt "$ ", types the runs.
printf 'startup_message off\n' >"$work/screenrc"

pane() { tmux -L "$server" capture-pane -p -t test; }
wait_for() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  echo "timed out waiting for: $*"; pane; return 1
}
at_seed_prompt() { pane | grep -q 'Random Number Seed?'; }
braille_shown() { pane | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; }
ended_with() { pane | grep -q "ended $1"; }

tmux -L "$server" -f /dev/null new-session -d -s test -x 100 -y 30 \
  "env -u TMUX PS1='$ ' screen -S '$server' -c '$work/screenrc' bash --norc --noprofile -i"
tmux -L "$server" send-keys -t test "echo \$\$ > '$work/shell'" Enter
wait_for test -s "$work/shell"
program() { pgrep -P "$(cat "$work/shell")" -x landscape; }

# Each end: how it is brought about, and the status the shell then says.
for end in stop term hangup key; do
  tmux -L "$server" send-keys -t test "env -u STY TERM=xterm-256color '$landscape'; echo \"ended \$?\"" Enter
  wait_for at_seed_prompt
  tmux -L "$server" send-keys -t test 1 Enter 3 Enter
  wait_for braille_shown
  case $end in
    stop) tmux -L "$server" send-keys -t test C-z; status=148 ;;
    term) kill -TERM "$(program)"; status=143 ;;
    hangup) kill -HUP "$(program)"; status=129 ;;
    key) tmux -L "$server" send-keys -t test x; status=0 ;;
  esac
  wait_for ended_with "$status"
  if braille_shown; then
    echo "$end: the picture stays above the shell's prompt:"; pane; exit 1
  fi
  echo "screen, altscreen off, $end: the picture gone, the shell says 'ended $status'"
  # The stopped program is not needed again.
  if [ "$end" = stop ]; then tmux -L "$server" send-keys -t test 'kill -KILL %1' Enter clear Enter; fi
done
