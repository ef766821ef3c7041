#!/usr/bin/env bash
# The browser test in each engine: Debian's chromium and firefox-esr
# (headless), and WebKitGTK's MiniBrowser on a virtual X display of its own.
#
#   tests/web/run_engines.sh SITE_FOLDER NATIVE_LANDSCAPE_RENDER SCREENSHOT_FOLDER [ENGINE...]
# ENGINE: chromium, firefox, webkit (all three when none is named). The
# screenshots of each go to SCREENSHOT_FOLDER/ENGINE. Fails when any fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "$#" -lt 3 ]; then
  echo "usage: $0 SITE_FOLDER NATIVE_LANDSCAPE_RENDER SCREENSHOT_FOLDER [ENGINE...]" >&2
  exit 2
fi
site=$1 native=$2 shots=$3
shift 3
[ "$#" -gt 0 ] || set -- chromium firefox webkit
mkdir -p "$shots"
failed=0
for engine in "$@"; do
  started=$SECONDS
  if [ "$engine" = webkit ]; then
    (
      # shellcheck source=../../tools/start_xvfb.sh
      . "$here/../../tools/start_xvfb.sh"
      start_xvfb "$shots" -screen 0 2560x1600x24 || exit 1
      trap stop_xvfb EXIT
      node "$here/browser_test.js" "$site" "$native" --engine webkit "$shots/webkit"
    ) || failed=1
  else
    node "$here/browser_test.js" "$site" "$native" --engine "$engine" "$shots/$engine" || failed=1
  fi
  echo "$engine: $((SECONDS - started)) s"
done
exit "$failed"
