#!/usr/bin/env bash
# Every output of the batch tool against every way a write can fail: one
# line on stderr naming the output and the reason, exit status 1, and an
# existing file left as it was.
#   output_failures_test.sh TOOL posix|windows
set -u
tool=$1
system=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
skipped=()
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The outputs, each as the options that write it to TARGET.
outputs=(screen heights mesh png)
options_of() {
  case $1 in
    screen) echo "--screen" ;;
    heights) echo "--heights TARGET" ;;
    mesh) echo "--mesh TARGET" ;;
    png) echo "--png TARGET --scale 2" ;;
  esac
}

# Standard output whose reader has already gone: the write fails with EPIPE
# (the tool ignores SIGPIPE) however little it writes.
with_broken_pipe() { perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV' "$@"; }

# run CONDITION OUTPUT: the tool writes OUTPUT as CONDITION has it; sets
# status, and err to what it wrote on stderr.
run() {
  local condition=$1 output=$2 target=-
  case $condition in
    device-file) target=/dev/full ;;
    size-limit) target=$work/folder/old-file ;;
  esac
  local options
  options=$(options_of "$output")
  options=${options//TARGET/$target}
  # shellcheck disable=SC2086
  case $condition in
    device-stdout) "$tool" --seed 1 --levels 7 $options >/dev/full 2>"$work/err" ;;
    device-file) "$tool" --seed 1 --levels 7 $options >/dev/null 2>"$work/err" ;;
    closed-stdout) "$tool" --seed 1 --levels 7 $options >&- 2>"$work/err" ;;
    broken-pipe) with_broken_pipe "$tool" --seed 1 --levels 7 $options 2>"$work/err" ;;
    size-limit) (ulimit -f 1 && exec "$tool" --seed 1 --levels 7 $options 2>"$work/err") ;;
  esac
  status=$?
  err=$(cat "$work/err")
}

# Each condition with the reason the message must give; a condition that
# is not this system's is left out, with the reason said once.
conditions=(device-stdout closed-stdout broken-pipe device-file)  # wine shows /dev/full as a device too
reason_of() {
  case $1 in
    device-stdout | device-file) echo "No space left on device" ;;
    closed-stdout) echo "Bad file descriptor" ;;
    broken-pipe) [ "$system" = posix ] && echo "Broken pipe" || echo "*" ;;  # wine's words differ
    size-limit) echo "File too large" ;;
  esac
}
if [ "$system" = posix ]; then
  conditions+=(size-limit)
else
  skipped+=("size-limit under wine (its signal would end wine itself)")
fi

for condition in "${conditions[@]}"; do
  for output in "${outputs[@]}"; do
    case $condition-$output in
      device-file-screen | size-limit-screen) continue ;;  # the screen goes to standard output only
    esac
    rm -rf "$work/folder" && mkdir "$work/folder" && echo "the old file" >"$work/folder/old-file"
    run "$condition" "$output"
    what="--$output, $condition"
    [ "$status" -eq 1 ] || fail "$what: exit status $status"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$what: not one line on stderr: $err"
    case $err in
      "landscape-render: cannot write --$output "*": "$(reason_of "$condition")) ;;
      *) fail "$what: message: $err" ;;
    esac
    [ "$(cat "$work/folder/old-file")" = "the old file" ] || fail "$what: the old file changed"
    [ "$(ls -A "$work/folder")" = old-file ] || fail "$what: left behind: $(ls -A "$work/folder")"
  done
done

for reason in "${skipped[@]}"; do echo "skipped: $reason"; done
if [ "$failures" -eq 0 ]; then echo "output failures: all checks passed"; fi
exit $((failures > 0))
