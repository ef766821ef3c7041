# Sourced by the tests in real terminals once require_tools has found their
# tools: it makes the test's work folder, $work, and at the end, however the
# test ends, ends what the test started (its tmux and screen servers, the
# terminal started last, the virtual X server) and removes the folder. A
# command that fails in the test's own lines is named with its line.
#
# Waiting and looking (an X server of the test's own, start_x_display, or a
# Wayland compositor's, start_wayland_display):
#   wait_for COMMAND...            until COMMAND holds; false after 20 s
#   screenshot GEOMETRY FILE       that part of the screen, as PNG
#   keep_screenshot NAME GEOMETRY  with LANDSCAPE_SCREENSHOTS=DIR, that part
#                                  of the screen kept as DIR/NAME.png
#   count_pixels FILE COLOUR [FUZZ], differing_pixels FILE FILE [FUZZ]
# The run, the script a terminal or a pane runs: write_run,
#   write_pane_run, ended, expect_success
# A terminal: start_terminal COMMAND..., stop_terminal, find_terminal_window
#   (X only), type_line TEXT, press_key KEY
# tmux and screen: new_server, end_server, pane, at_seed_prompt,
#   picture_in_braille, client_attached, start_pane, start_screen_in_pane,
#   run_in_pane, answer_prompts, end_by_key
# The batch tool's picture ($render), as the screen must show it:
#   four_by_three, sixel_picture_size, expect_batch_picture
# shellcheck shell=bash
# shellcheck source=../../tools/start_xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/start_xvfb.sh"

# Every run is given this seed, and the batch tool draws it.
seed=1
work=$(mktemp -d)
server=
servers=()
terminal_pid=
compositor_pid=

end_session() {
  local name
  for name in "${servers[@]}"; do end_server "$name"; done
  stop_terminal
  stop_compositor
  stop_xvfb
  rm -rf "$work"
}
trap end_session EXIT
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR

start_x_display() { start_xvfb "$work" "$@" 2>&1 || exit 1; }

# sway refuses to run as root: run by root, the compositor and the programs
# in it run as nobody ("${display_user[@]}" COMMAND...), who is given the
# work folder.
display_user=()
[ "$(id -u)" != 0 ] || display_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
# sway on no screen at all (its headless output, drawn in software) of
# WIDTH x HEIGHT pixels, white where no window is: each window started in it
# fills the output, with no border (and no X server beside it).
# WAYLAND_DISPLAY and XDG_RUNTIME_DIR are set for the clients started after
# it.
start_wayland_display() {
  [ "$(id -u)" != 0 ] || chown nobody:nogroup "$work"
  export XDG_RUNTIME_DIR="$work/runtime"
  "${display_user[@]}" mkdir -m 700 "$XDG_RUNTIME_DIR"
  printf '%s\n' "output HEADLESS-1 resolution $1x$2 bg #ffffff solid_color" 'default_border none' \
    'xwayland disable' >"$work/sway.conf"
  "${display_user[@]}" env -u WAYLAND_DISPLAY -u DISPLAY \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
  compositor_pid=$!
  # Its socket is the one in the folder, its name sway's choice.
  compositor_answers() {
    local socket
    socket=$(find "$XDG_RUNTIME_DIR" -name 'wayland-*' -type s -printf '%f\n' | head -n 1)
    [ -n "$socket" ] && WAYLAND_DISPLAY=$socket grim -g '0,0 1x1' "$work/probe.png" 2>/dev/null &&
      export WAYLAND_DISPLAY=$socket
  }
  wait_for compositor_answers || { tail -n 5 "$work/sway.log"; exit 1; }
}
stop_compositor() {
  [ -n "$compositor_pid" ] || return 0
  kill "$compositor_pid" 2>/dev/null || true
  wait "$compositor_pid" 2>/dev/null || true
  compositor_pid=
}

wait_for() {
  local _
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  echo "timed out waiting for: $*"
  # What the pane showed then, where the test has one.
  [ -z "$server" ] || pane 2>/dev/null || true
  return 1
}

screenshot() {
  if [ -n "$compositor_pid" ]; then
    local size=${1%%+*} place=${1#*+}
    grim -g "${place/+/,} $size" - | convert - -alpha off "$2"
  else
    xwd -root -silent | convert xwd:- -crop "$1" +repage "$2"
  fi
}
keep_screenshot() {
  [ -n "${LANDSCAPE_SCREENSHOTS:-}" ] || return 0
  screenshot "$2" "$LANDSCAPE_SCREENSHOTS/$1.png"
}

# The pixels of picture $1 within fuzz $3 of colour $2: they are marked in a
# colour of their own, and only the marked ones are counted (in whole
# digits: a million would otherwise read 1e+06).
count_pixels() {
  local mark='#010203'
  convert "$1" -fuzz "${3:-0}" -fill "$mark" -opaque "$2" -fuzz 0 -fill black +opaque "$mark" \
    -fill white -opaque "$mark" -precision 15 -format '%[fx:round(mean*w*h)]' info:
}
# How many pixels of two pictures differ by more than fuzz $3; a message
# (never 0) where they cannot be compared.
differing_pixels() { compare -metric AE -fuzz "${3:-0}" "$1" "$2" null: 2>&1 || true; }

# Writes $work/run.sh from the lines on standard input: they run, the exit
# status of the last goes to $work/status, and the script stays, so that
# the terminal or pane around it stays too.
write_run() {
  { echo '#!/bin/sh'; cat; echo "echo \$? > '$work/status'"; echo 'sleep 600'; } >"$work/run.sh"
  chmod +x "$work/run.sh"
}
# The same for a run in a tmux pane, which waits for a line first: the
# program starts once run_in_pane sends it, as from the pane's shell.
write_pane_run() { { echo 'read go'; cat; } | write_run; }
ended() { [ -s "$work/status" ]; }
expect_success() {
  wait_for ended
  [ "$(cat "$work/status")" = 0 ] || { echo "exit status $(cat "$work/status")"; exit 1; }
}

# A terminal in the background; the one started last is ended at the end.
start_terminal() {
  rm -f "$work/status"
  "$@" &
  terminal_pid=$!
}
stop_terminal() {
  [ -n "$terminal_pid" ] || return 0
  kill "$terminal_pid" 2>/dev/null || true
  wait "$terminal_pid" 2>/dev/null || true
  terminal_pid=
}
# Waits for the terminal's window, names it in window (WIDTH and HEIGHT its
# size) and gives it the keys: with no window manager they go to the window
# under the pointer, or to the one with the focus.
find_terminal_window() {
  terminal_window_shown() { xdotool search --pid "$terminal_pid" >/dev/null 2>&1; }
  wait_for terminal_window_shown
  window=$(xdotool search --pid "$terminal_pid" | tail -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove 10 10
  xdotool windowfocus "$window" 2>/dev/null || true
}
# Keys to the window with the focus; under Wayland from a virtual keyboard,
# each made anew, whose first key a window would miss if it came at once.
type_line() {
  if [ -n "$compositor_pid" ]; then
    wtype -s 100 -d 30 "$1" -k Return
  else
    xdotool type --delay 30 "$1"
    xdotool key Return
  fi
}
press_key() {
  if [ -n "$compositor_pid" ]; then wtype -s 100 -k "$1"; else xdotool key "$1"; fi
}

# new_server NAME: a new tmux server (and screen session) name in $server.
# A server started on the socket of one just killed may find it still going
# away, and exit: each start takes a name of its own.
new_server() {
  server="landscape-$1-$$-${#servers[@]}"
  servers+=("$server")
}
# Screen first: without its terminal it would detach and live on.
end_server() {
  screen -S "${1:-$server}" -X quit >/dev/null 2>&1 || true
  tmux -L "${1:-$server}" kill-server 2>/dev/null || true
}
client_attached() { [ "$(tmux -L "$server" list-clients 2>/dev/null | wc -l)" -ge 1 ]; }
# The text of pane $1 (the session "test" where none is named).
pane() { tmux -L "$server" capture-pane -p -t "${1:-test}"; }
at_seed_prompt() { pane "$@" | grep -q 'Random Number Seed?'; }
picture_in_braille() { pane "$@" | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; }

# The session "test" of 100 x 30 cells in a new tmux server with its
# defaults, running the shell command $1.
start_pane() { tmux -L "$server" -f /dev/null new-session -d -s test -x 100 -y 30 "$1"; }
# GNU screen as the pane's terminal, with $work/screenrc, running $1 (words
# of a shell command, quoted for it).
start_screen_in_pane() { start_pane "env -u TMUX screen -S '$server' -c '$work/screenrc' $1"; }

# The run in pane $1 goes on to the program, up to its seed prompt.
run_in_pane() {
  rm -f "$work/status"
  tmux -L "$server" send-keys -t "$1" go Enter
  wait_for at_seed_prompt "$1"
}
# The seed, then $2 levels.
answer_prompts() { tmux -L "$server" send-keys -t "$1" "$seed" Enter "$2" Enter; }
end_by_key() {
  tmux -L "$server" send-keys -t "$1" x
  expect_success
}

# The largest 4:3 area within $1 x $2 units of $3 x $4 pixels each (1 x 1
# unless given), as "WIDTH HEIGHT" in units: one side fills its room, the
# other is rounded to the nearest whole unit.
four_by_three() {
  local wide=$1 tall=$2 unit_wide=${3:-1} unit_tall=${4:-1}
  if [ $((wide * unit_wide * 3)) -ge $((tall * unit_tall * 4)) ]; then
    echo "$(( (2 * tall * unit_tall * 4 + unit_wide * 3) / (2 * unit_wide * 3) )) $tall"
  else
    echo "$wide $(( (2 * wide * unit_wide * 3 + unit_tall * 4) / (2 * unit_tall * 4) ))"
  fi
}
# The sixel picture's size in pixels as the program chooses it in an area
# $1 pixels wide and $2 rows of cell_height high: the largest 4:3 area above
# the last row whose height is whole bands of six pixel rows.
sixel_picture_size() { four_by_three "$1" $(( ( ($2 - 1) * cell_height - 1) / 6 * 6 )); }

# expect_batch_picture NAME LEVELS PLACE FUZZ: the part PLACE (WxH+X+Y) of
# the screen must come to show the batch tool's picture of $LEVELS levels,
# sampled to W x H as the program samples it, within FUZZ in every pixel.
# NAME starts the line that says so; with LANDSCAPE_SCREENSHOTS the part is
# kept as NAME.png.
expect_batch_picture() {
  local name=$1 levels=$2 place=$3 fuzz=$4 size width height
  size=${place%%+*} width=${size%x*} height=${size#*x}
  "$render" --seed "$seed" --levels "$levels" --png "$work/reference.png"
  convert "$work/reference.png" -define sample:offset=0.01 -sample "${size}!" -type TrueColor "$work/expected.png"
  picture_matches() {
    screenshot "$place" "$work/shown.png"
    [ "$(differing_pixels "$work/shown.png" "$work/expected.png" "$fuzz")" = 0 ]
  }
  if ! wait_for picture_matches; then
    keep_screenshot "$name" "$place"
    echo "$name: the picture differs from the batch tool's in" \
      "$(differing_pixels "$work/shown.png" "$work/expected.png" "$fuzz") of $((width * height)) pixels"
    exit 1
  fi
  keep_screenshot "$name" "$place"
  echo "$name: picture $size at $place equals the batch tool's, pixel for pixel within $fuzz"
}
