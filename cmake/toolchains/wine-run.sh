#!/bin/sh
# wine-run.sh PREFIX PROGRAM ARGS...: runs a Windows program under wine in a
# prefix of its own, made on first use, without wine's own messages on the
# program's standard error.
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine
if [ ! -f "$prefix/system.reg" ]; then
  # Tests start in parallel: one of them makes the prefix, the others wait.
  mkdir -p "$(dirname "$prefix")"
  flock "$prefix.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || { "$1" wineboot -i && wineserver -w; }' sh "$wine" \
    >/dev/null 2>&1
fi
exec "$wine" "$@"
