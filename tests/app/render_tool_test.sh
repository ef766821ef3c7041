#!/usr/bin/env bash
# The batch tool as a script would use it: outputs, exit statuses, messages.
set -u
tool=$1
case $tool in /*) ;; *) tool=$PWD/$tool ;; esac  # the picture-to-stdout case runs elsewhere
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# PNG width and height from the IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }

"$tool" --seed 1 --levels 2 --heights - >"$work/heights" || fail "heights run exited $?"
cmp -s "$work/heights" "$fixtures/seed1-levels2.heights" || fail "heights differ"
[ "$(wc -l <"$work/heights")" -eq 15 ] || fail "not 15 grid points"

"$tool" --seed 9 --levels 8 --screen >"$work/screen" 2>"$work/err"
[ $? -eq 1 ] || fail "error stop did not exit 1"
cmp -s "$work/screen" "$fixtures/seed9-levels8.screen" || fail "error 9 screen differs"
[ "$(cat "$work/err")" = "Error 9  at pgm-ctr: 0" ] || fail "stop line on stderr: $(cat "$work/err")"

"$tool" --seed 9 --levels 8 --heights "$work/h" --png "$work/never.png" 2>/dev/null
[ ! -e "$work/h" ] && [ ! -e "$work/never.png" ] || fail "a stopped run wrote its outputs"

"$tool" --seed 1 --levels 7 --png "$work/a.png" || fail "png run exited $?"
[ "$(png_size "$work/a.png")" = "320x200" ] || fail "png size $(png_size "$work/a.png")"
"$tool" --seed 1 --levels 7 --png "$work/b.png" --scale 3 || fail "scaled png run exited $?"
[ "$(png_size "$work/b.png")" = "960x720" ] || fail "scaled png size $(png_size "$work/b.png")"

"$tool" --seed 1 --levels 1 --png "$work/missing/dir/x.png" 2>"$work/err"
[ $? -eq 1 ] || fail "unwritable png did not exit 1"
grep -q "cannot write .*missing/dir/x.png: No such file or directory" "$work/err" || fail "message: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "message is not one line"

"$tool" --seed 1 --levels 1 --mesh "$work/missing/x.obj" 2>"$work/err"
[ $? -eq 1 ] || fail "unwritable mesh did not exit 1"
grep -q "cannot write --mesh to .*missing/x.obj: No such file or directory" "$work/err" || fail "message: $(cat "$work/err")"

# '-' is standard output for the picture too.
(cd "$work" && "$tool" --seed 1 --levels 7 --png - --scale 3 >"$work/stdout.png") || fail "png to stdout exited $?"
cmp -s "$work/stdout.png" "$work/b.png" || fail "png on stdout differs from the file"
[ ! -e "$work/-" ] || fail "a file named '-' was written"

# Two outputs to one place: refused before anything is written.
: >"$work/taken"
ln "$work/taken" "$work/hard-link"
for args in "--heights - --mesh -" "--screen --png - --mesh -" "--mesh $work/x.obj --png $work/x.obj" \
            "--heights $work/taken --png $work/./taken" "--mesh $work/taken --heights $work/hard-link"; do
  # shellcheck disable=SC2086
  "$tool" --seed 1 --levels 2 $args >"$work/out" 2>"$work/err"
  [ $? -eq 2 ] || fail "clash '$args' did not exit 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "clash '$args' is not one line: $(cat "$work/err")"
  [ ! -s "$work/out" ] && [ ! -s "$work/taken" ] && [ ! -e "$work/x.obj" ] || fail "clash '$args' wrote"
done

# The screen's 25 rows may come before one output on standard output.
"$tool" --seed 1 --levels 2 --screen --heights - >"$work/both" || fail "screen and heights exited $?"
"$tool" --seed 1 --levels 2 --screen >"$work/screen-only"
cmp -s "$work/both" <(cat "$work/screen-only" "$fixtures/seed1-levels2.heights") || fail "screen, then heights: not so"

# Arguments are UTF-8 on every system: the seed's line keeps its keys (a
# character no key types is left out, as at the prompt) and a file name opens.
"$tool" --seed "1Ω2" --levels 1 --screen >"$work/omega-seed" || fail "seed 1Ω2 exited $?"
"$tool" --seed "12" --levels 1 --screen >"$work/plain-seed"
cmp -s "$work/omega-seed" "$work/plain-seed" || fail "seed 1Ω2 is not seed 12: $(sed -n 11p "$work/omega-seed")"
"$tool" --seed 1 --levels 7 --png "$work/Ω中.png" --scale 3 || fail "png to Ω中.png exited $?"
cmp -s "$work/Ω中.png" "$work/b.png" || fail "Ω中.png is not the picture"

# usage_error WORDS ARG...: exit 2, one line on stderr that says WORDS,
# nothing written.
usage_error() {
  local words=$1
  shift
  (cd "$work" && "$tool" "$@" >"$work/out" 2>"$work/err")
  local status=$?
  [ "$status" -eq 2 ] || fail "usage error '$*' exited $status"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "usage error '$*' is not one line: $(cat "$work/err")"
  grep -qF -- "$words" "$work/err" || fail "usage error '$*' says: $(cat "$work/err")"
  [ ! -s "$work/out" ] && [ ! -e "$work/a1.png" ] && [ ! -e "$work/a2.png" ] || fail "usage error '$*' wrote"
}
usage_error "unknown option '--bogus'" --bogus
usage_error "unexpected argument 'bogus'" bogus
usage_error "--seed needs a value" --seed
usage_error "--mesh needs a value" --mesh
usage_error "--scale needs --png" --scale 3
usage_error "--scale takes a whole number from 2 to 8" --png x --scale 1
usage_error "--scale takes a whole number from 2 to 8" --png x --scale 9
usage_error "--png is given twice" --png a1.png --png a2.png
usage_error "--screen is given twice" --screen --screen
usage_error "--help is given twice" -h --help
usage_error "--heights needs a file name" --heights ""
usage_error "--seed takes one line" --seed $'1\r5' --levels 3
usage_error "--levels takes one line" --levels $'3\n'
usage_error "unexpected argument '--png'" --seed 1 -- --png a1.png
# '--' ends the options; after it, the options' values are taken as they are.
"$tool" --seed -- --levels 1 --screen -- >"$work/out" || fail "'--' as a value and at the end: exit $?"
sed -n 11p "$work/out" | grep -qx "Random Number Seed? --" || fail "the seed '--': $(sed -n 11p "$work/out")"
# Nothing asked for: the usage, as a usage error.
"$tool" >"$work/out" 2>"$work/err"
[ $? -eq 2 ] && [ ! -s "$work/out" ] && grep -q "^usage: landscape-render" "$work/err" || fail "no arguments"
"$tool" --help | grep -q "^usage: landscape-render" || fail "--help"
"$tool" --seed 1 --levels 7 --png "$work/k8.png" --scale 8 || fail "--scale 8 exited $?"
[ "$(png_size "$work/k8.png")" = "2560x1920" ] || fail "--scale 8 size $(png_size "$work/k8.png")"

"$tool" --seed 1 --levels 1 --screen | sed -n 13p | grep -qx "WORKING ON LEVEL 1" || fail "progress line"

if [ "$failures" -eq 0 ]; then echo "render tool: all checks passed"; fi
exit $((failures > 0))
