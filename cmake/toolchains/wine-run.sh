#!/bin/sh
# wine-run.sh PREFIX PROGRAM ARGS...: runs a Windows program under wine in a
# prefix of its own, made on first use, without wine's own messages on the
# program's standard error.
#
# Now and then wine fails to start a program at all: exit status 1 at once,
# with nothing on standard error or only wine's own complaint about its
# server connection. Such a run is started once more, and noted in
# PREFIX.retried (wine-session.sh and CI list those). landscape-render's own
# exits with status 1 say why on standard error, in words wine does not use,
# so they are never run twice; a test program that fails with nothing on
# standard error is, and fails again, noted.
. "$(dirname "$0")/wine-prefix.sh"
use_wine_prefix "$1"
shift

# Standard error is kept in a file until the end, to be looked at. A run
# that starts the wineserver also starts wine's service processes, and they
# inherit its standard error: were that the caller's pipe, the caller would
# wait for them to go, about 2 s, on every such run.
errors=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX") || exit 1
trap 'rm -f "$errors"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# True when the run's standard error holds nothing but wine's own words.
only_wine_complained() {
  ! grep -qv -e '^wine: ' -e '^wineserver: ' -e '^wine client error' -e 'recvmsg: ' "$errors"
}

"$wine" "$@" 2>"$errors"
status=$?
if [ "$status" -eq 1 ] && only_wine_complained; then
  complaint=$(head -n 1 "$errors")
  echo "$*: ${complaint:-exit status 1 with nothing on standard error}" >>"$WINEPREFIX.retried"
  "$wine" "$@" 2>"$errors"
  status=$?
fi
cat "$errors" >&2
exit "$status"
