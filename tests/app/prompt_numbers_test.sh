#!/usr/bin/env bash
# The answers at the two prompts, read as the manual pages say: the number
# forms, the reader's limits, and what each number of levels does.
# Usage: prompt_numbers_test.sh LANDSCAPE_RENDER
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# levels answer | progress lines | stop line ('' for none)
cases=(
  "7|7|" "1|1|" " 3|3|" "6.5|6|" "0.7E1|7|" "3D0|3|" "+7|7|" "7x|7|"
  "&H7|7|" "&o7|7|" "&Q7|7|" "&B111|7|" "&7|7|"
  "0|0|" "-1|0|" "-32768.5|0|" "|0|" "abc|0|" "&|0|" "&H|0|" "1E|0|" "&HFFFF|0|"
  "12345678901234567890|0|" "1234567890123456789|0|" "1E400|0|" "1E310|0|" "&H10000|0|"
  "8|1|Error 9  at pgm-ctr: 0" "14|1|Error 9  at pgm-ctr: 0" "7.5|1|Error 9  at pgm-ctr: 0"
  "15|0|Error 6  at pgm-ctr: 0" "32767|0|Error 6  at pgm-ctr: 0" "&17|0|Error 6  at pgm-ctr: 0"
  "32767.5|0|Error 6  at pgm-ctr: 0" "-32769|0|Error 6  at pgm-ctr: 0"
  "123456789012345678|0|Error 6  at pgm-ctr: 0" "1E306|0|Error 6  at pgm-ctr: 0"
)
for case in "${cases[@]}"; do
  IFS='|' read -r levels progress stop <<<"$case"
  "$tool" --seed 1 --levels "$levels" --screen >"$work/screen" 2>"$work/err"
  status=$?
  lines=$(grep -c '^WORKING ON LEVEL' "$work/screen")
  [ "$lines" = "$progress" ] || fail "levels '$levels': $lines progress lines, not $progress"
  [ "$(cat "$work/err")" = "$stop" ] || fail "levels '$levels': stop line '$(cat "$work/err")'"
  [ "$status" = "$([ -n "$stop" ] && echo 1 || echo 0)" ] || fail "levels '$levels': exit status $status"
done

# The seed prompt skips no blanks: ' 12' is seed 0. A seed beyond the
# single-precision range stops with error 6.
heights() { "$tool" --seed "$1" --levels 2 --heights - 2>/dev/null; }
[ "$(heights ' 12')" = "$(heights 0)" ] || fail "seed ' 12' is not seed 0"
[ "$(heights '12')" != "$(heights 0)" ] || fail "seed 12 is seed 0"
[ "$(heights '&HC')" = "$(heights 12)" ] || fail "seed '&HC' is not seed 12"
"$tool" --seed 1E39 --levels 2 2>"$work/err"
[ "$(cat "$work/err")" = "Error 6  at pgm-ctr: 0" ] || fail "seed 1E39: '$(cat "$work/err")'"

if [ "$failures" -eq 0 ]; then echo "prompt numbers: all checks passed"; fi
exit $((failures > 0))
