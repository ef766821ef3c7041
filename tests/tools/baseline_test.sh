#!/usr/bin/env bash
# The batch tool against the independent straightforward implementation
# (bench/baseline/): the same picture, pixel for pixel, for seeds of every
# plain decimal form and every level count the baseline draws. Skipped where
# the baseline is not built (cross builds, a long double that is not the
# 64-bit-significand one) or cannot run here.
set -u
baseline=$1  # "none" where it is not built
tool=$2
pixels=$3  # tools/png_pixels.py
skip() { echo "$*: baseline comparison skipped"; exit 77; }
[ "$baseline" != none ] && [ -x "$baseline" ] || skip "no straightforward baseline in this build"
"$baseline" 1 0 >/dev/null 2>&1 || skip "the baseline does not run here"
command -v python3 >/dev/null 2>&1 || skip "python3 not found"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

runs=(
  "1 7" "1 0" "1 1" "2 2" "3 3" "0 4" "7 5" "42 6" "59 7" "7640 7"
  "12345 6" "65535 5" "2147483647 7" "-1 7" "-7 4" "-12345 3"
  "0.5 7" "3.14159 6" "-2.5 7" "0.1 5" "99999.99 7"
)
for run in "${runs[@]}"; do
  read -r seed levels <<<"$run"
  "$tool" --seed "$seed" --levels "$levels" --png "$work/tool.png" ||
    { fail "seed $seed levels $levels: landscape-render exited $?"; continue; }
  "$baseline" "$seed" "$levels" --png "$work/baseline.png" ||
    { fail "seed $seed levels $levels: the baseline exited $?"; continue; }
  # Decoded: the two encoders' settings differ.
  cmp -s <(python3 "$pixels" "$work/tool.png") <(python3 "$pixels" "$work/baseline.png") ||
    fail "seed $seed levels $levels: the pictures differ"
done

if [ "$failures" -eq 0 ]; then echo "baseline: ${#runs[@]} pictures agree pixel for pixel"; fi
exit $((failures > 0))
