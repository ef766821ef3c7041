#!/usr/bin/env bash
# cmake/toolchains/wine-run.sh with a stand-in for wine that plays a list of
# outcomes, one per start: a run wine itself failed to start is started once
# more and noted; the program's own failures are passed on as they are.
# Usage: wine_run_test.sh WINE_RUN
set -u
wine_run=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Each start takes the next line of $work/outcomes: STATUS|STDERR.
mkdir -p "$work/prefix" && touch "$work/prefix/system.reg"
cat >"$work/wine" <<'STANDIN'
#!/bin/sh
starts=$(( $(cat "$STANDIN_DIR/starts") + 1 ))
echo "$starts" >"$STANDIN_DIR/starts"
IFS='|' read -r status message <<LINE
$(sed -n "${starts}p" "$STANDIN_DIR/outcomes")
LINE
[ "$status" = 0 ] && echo "ran $*"
[ -n "$message" ] && printf '%s\n' "$message" >&2
exit "$status"
STANDIN
chmod +x "$work/wine"

# outcomes (starts separated by ;) | starts expected | status | stderr | noted
cases=(
  "1|wine client error:0: recvmsg: Connection reset by peer;0|2|0||yes"
  "1|;0|2|0||yes"
  "1|wine: could not load kernel32.dll, status c0000135;0|2|0||yes"
  "1|;1||2|1||yes"
  "1|Error 9  at pgm-ctr: 0;0|1|1|Error 9  at pgm-ctr: 0|no"
  "1|landscape-render: cannot write x.png: No space left on device|1|1|landscape-render: cannot write x.png: No space left on device|no"
  "2|;0|1|2||no"
  "0|;1||1|0||no"
)
for case in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$case"
  # The outcomes themselves hold '|': the last four fields are the expectations.
  n=${#fields[@]}
  outcomes=$(IFS='|'; echo "${fields[*]:0:n-4}")
  starts_expected=${fields[n-4]} status_expected=${fields[n-3]}
  stderr_expected=${fields[n-2]} noted_expected=${fields[n-1]}
  tr ';' '\n' <<<"$outcomes" >"$work/outcomes"
  echo 0 >"$work/starts"
  rm -f "$work/prefix.retried"
  STANDIN_DIR=$work LANDSCAPE_WINE=$work/wine "$wine_run" "$work/prefix" prog.exe --seed 1 \
    >"$work/out" 2>"$work/err"
  status=$?
  what="outcomes '$outcomes'"
  [ "$(cat "$work/starts")" = "$starts_expected" ] || fail "$what: started $(cat "$work/starts") times"
  [ "$status" = "$status_expected" ] || fail "$what: exit status $status"
  [ "$(cat "$work/err")" = "$stderr_expected" ] || fail "$what: stderr '$(cat "$work/err")'"
  if [ "$status_expected" = 0 ]; then
    [ "$(cat "$work/out")" = "ran prog.exe --seed 1" ] || fail "$what: stdout '$(cat "$work/out")'"
  fi
  if [ "$noted_expected" = yes ]; then
    grep -q "^prog.exe --seed 1: " "$work/prefix.retried" 2>/dev/null || fail "$what: the retry is not noted"
  else
    [ ! -s "$work/prefix.retried" ] || fail "$what: noted as retried"
  fi
done

if [ "$failures" -eq 0 ]; then echo "wine-run.sh: all checks passed"; fi
exit $((failures > 0))
