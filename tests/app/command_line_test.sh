#!/usr/bin/env bash
# --help, --version and usage errors of both programs, without a terminal:
# answered at once, nothing written to the terminal's side of the program.
set -u
landscape=$1
render=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for program in "$landscape" "$render"; do
  name=$(basename "$program")
  name=${name%-emulated}  # a cross build's wrapper that starts it through the emulator
  "$program" --version </dev/null >"$work/out" 2>"$work/err"
  [ $? -eq 0 ] || fail "$name --version did not exit 0"
  [ "$(cat "$work/out")" = "$name $version" ] || fail "$name --version says: $(cat "$work/out")"
  [ ! -s "$work/err" ] || fail "$name --version wrote to stderr"

  "$program" --help </dev/null >"$work/out" 2>"$work/err"
  [ $? -eq 0 ] || fail "$name --help did not exit 0"
  grep -q "^usage: $name " "$work/out" || fail "$name --help has no usage line"
  grep -q -- "--version" "$work/out" || fail "$name --help does not mention --version"
  grep -q -- "-h, --help" "$work/out" || fail "$name --help does not mention -h"
  [ ! -s "$work/err" ] || fail "$name --help wrote to stderr"
  "$program" -h </dev/null >"$work/short" 2>&1
  cmp -s "$work/out" "$work/short" || fail "$name -h does not give the --help text"

  for case in "--bogus:unknown option '--bogus'" "-x:unknown option '-x'" \
              "--version extra:unexpected argument 'extra'" "--help --bogus:unknown option '--bogus'" \
              "bogus:unexpected argument 'bogus'" "-- --help:unexpected argument '--help'"; do
    args=${case%%:*} words=${case#*:}
    # shellcheck disable=SC2086
    "$program" $args </dev/null >"$work/out" 2>"$work/err"
    [ $? -eq 2 ] || fail "$name $args did not exit 2"
    [ ! -s "$work/out" ] || fail "$name $args wrote to stdout"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name $args: not one line on stderr"
    grep -q "^$name: $words (see --help)\$" "$work/err" || fail "$name $args says: $(cat "$work/err")"
  done

  # The answer that cannot be written is a failure, told in one line.
  "$program" --help </dev/null >/dev/full 2>"$work/err"
  [ $? -eq 1 ] || fail "$name --help onto a full device did not exit 1"
  [ "$(cat "$work/err")" = "$name: cannot write --help to standard output: No space left on device" ] ||
    fail "$name --help onto a full device says: $(cat "$work/err")"
  "$program" --version </dev/null >&- 2>"$work/err"
  [ $? -eq 1 ] || fail "$name --version to a closed stream did not exit 1"
  [ "$(cat "$work/err")" = "$name: cannot write --version to standard output: Bad file descriptor" ] ||
    fail "$name --version to a closed stream says: $(cat "$work/err")"
done
# Every output that takes '-' for standard output says so.
"$render" --help >"$work/out"
for output in --heights --mesh; do
  sed -n "/^  $output /,/^  -/p" "$work/out" | grep -q "'-': standard output" ||
    fail "landscape-render --help: $output does not say that '-' is standard output"
done
# Control characters in an argument stay out of the message.
"$landscape" $'--\e[2J' 2>"$work/err"
! grep -q $'\e' "$work/err" || fail "an escape in the argument reached stderr"

if [ "$failures" -eq 0 ]; then echo "command lines: all checks passed"; fi
exit $((failures > 0))
