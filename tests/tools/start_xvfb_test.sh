#!/usr/bin/env bash
# tools/start_xvfb.sh: a display of its own that answers, a server that fails
# at first started again, and a clear failure when none ever answers.
# Usage: start_xvfb_test.sh
set -u
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb xdotool
. "$(dirname "$0")/../../tools/start_xvfb.sh"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A stand-in for Xvfb: fails at once for the first FAILS starts, then is the
# real server.
real_xvfb=$(command -v Xvfb)
mkdir "$work/bin"
cat >"$work/bin/Xvfb" <<STANDIN
#!/bin/sh
starts=\$((\$(cat "$work/starts") + 1))
echo "\$starts" >"$work/starts"
[ "\$starts" -gt "\$FAILS" ] && exec "$real_xvfb" "\$@"
echo "Fatal server error: could not start (start \$starts)" >&2
exit 1
STANDIN
chmod +x "$work/bin/Xvfb"

# fails at first | starts expected | status
for case in "0|1|0" "2|3|0" "3|3|1"; do
  IFS='|' read -r fails starts_expected status_expected <<<"$case"
  echo 0 >"$work/starts"
  unset DISPLAY
  FAILS=$fails PATH="$work/bin:$PATH" start_xvfb "$work" -screen 0 64x64x24 2>"$work/err"
  status=$?
  [ "$status" = "$status_expected" ] || fail "failing $fails times: status $status"
  [ "$(cat "$work/starts")" = "$starts_expected" ] || fail "failing $fails times: started $(cat "$work/starts") times"
  if [ "$status" = 0 ]; then
    xdotool getdisplaygeometry >/dev/null 2>&1 || fail "failing $fails times: $DISPLAY does not answer"
    [ "$(xdotool getdisplaygeometry)" = "64 64" ] || fail "failing $fails times: $DISPLAY is not the server started here"
  else
    grep -q "no virtual X display" "$work/err" || fail "failing $fails times: no clear message: $(cat "$work/err")"
  fi
  stop_xvfb
done

if [ "$failures" -eq 0 ]; then echo "start_xvfb: all checks passed"; fi
exit $((failures > 0))
