# Sourced by the scripts that need a virtual X display (tests/real_terminal/
# session.sh, tools/readme_screenshot.sh):
#
#   start_xvfb FOLDER [XVFB_OPTIONS...]   starts Xvfb on a free display,
#       sets and exports DISPLAY and xvfb_pid; returns 1 with a message on
#       standard error when no server answered.
#   stop_xvfb                             ends the server started here.
#
# Xvfb chooses the display itself (-displayfd) and names it once it takes
# connections, so servers started at the same time never share one and
# someone else's is never used. A server that dies or does not answer is
# started again, up to three times: on a busy machine one can fail at once.
xvfb_pid=

start_xvfb() {
  local folder=$1 attempt
  shift
  for attempt in 1 2 3; do
    : >"$folder/xvfb.display"
    Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$folder/xvfb.display" 2>"$folder/xvfb.log" &
    xvfb_pid=$!
    if xvfb_named_display "$folder/xvfb.display" && xvfb_answers; then
      return 0
    fi
    stop_xvfb
    echo "Xvfb attempt $attempt of 3 failed: $(tail -n 1 "$folder/xvfb.log" 2>/dev/null)" >&2
  done
  echo "no virtual X display: Xvfb did not start or did not answer (its last messages:)" >&2
  tail -n 5 "$folder/xvfb.log" >&2
  return 1
}

# Waits up to 10 s for the server to name its display; false if it dies first.
xvfb_named_display() {
  local _
  for _ in $(seq 100); do
    if grep -qx '[0-9][0-9]*' "$1"; then
      DISPLAY=:$(cat "$1")
      export DISPLAY
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to 5 s for the display to answer a client; false if it dies first.
xvfb_answers() {
  local _
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  fi
  return 0
}
