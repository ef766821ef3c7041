# Sourced by wine-run.sh and wine-session.sh: wine's settings for a prefix
# of the build's own, and making that prefix on first use.
#
# use_wine_prefix PREFIX: sets WINEPREFIX (absolute) and the settings that
# keep wine's own messages and its browser and .NET installers away, and
# $wine, the loader to start programs with (LANDSCAPE_WINE overrides it).
use_wine_prefix() {
  case $1 in /*) WINEPREFIX=$1 ;; *) WINEPREFIX=$PWD/$1 ;; esac
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wine=${LANDSCAPE_WINE:-/usr/lib/wine/wine64}
  [ -x "$wine" ] || wine=wine
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # Tests start in parallel: one of them makes the prefix, the others wait.
    mkdir -p "$(dirname "$WINEPREFIX")"
    flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || { "$1" wineboot -i && wineserver -w; }' sh "$wine" \
      >/dev/null 2>&1
  fi
}
