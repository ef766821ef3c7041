#!/bin/sh
# wine-session.sh PREFIX COMMAND [ARGS...]: runs COMMAND (a comparison of
# builds, many runs through wine-run.sh) with one wineserver kept up for the
# prefix from start to end, and stops it with its own command afterwards.
#
# Left to itself, the server starts with the first run and goes once the
# runs pause; a run that comes just then waits for a new one, or finds the
# old one going away. Started here once, with its streams on /dev/null, and
# warmed up by one run that starts wine's service processes, it serves every
# run at once. (wine-run.sh keeps the services off the caller's pipes.)
#
# The runs that wine-run.sh had to start again (wine itself failed to start
# them) are listed at the end. Exits with COMMAND's status.
[ $# -ge 2 ] || { echo "usage: $0 PREFIX COMMAND [ARGS...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-prefix.sh"
use_wine_prefix "$1"
shift

# A server left from an earlier run would go on its own in a few seconds;
# the session's own one stays until it is stopped.
wineserver -k </dev/null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
"$here/wine-run.sh" "$WINEPREFIX" cmd /c exit 0 </dev/null >/dev/null 2>&1

retried=$WINEPREFIX.retried
before=$(cat "$retried" 2>/dev/null | wc -l)
"$@"
status=$?

wineserver -k </dev/null >/dev/null 2>&1
after=$(cat "$retried" 2>/dev/null | wc -l)
if [ "$after" -gt "$before" ]; then
  echo "wine failed to start $((after - before)) run(s); each was started again:" >&2
  tail -n "$((after - before))" "$retried" | sed 's/^/  /' >&2
fi
exit "$status"
