#!/usr/bin/env bash
# Where the batch tool's outputs go, as the shell's `>` would put them:
# standard output under any of its names at its own place, links followed
# by the system, one file for one output, every file replaced or none,
# nothing left behind by a signal, the kernel's rules for shared folders;
# and what a terminal and a message get.
#   output_places_test.sh TOOL posix|windows
set -u
tool=$1
system=$2
work=$(mktemp -d)
mounted=
cleanup() {
  if [ -n "$mounted" ]; then umount "$mounted"; fi
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
# Only the test's own shell cleans up: a child it forked, killed before it
# starts its program, runs the trap too.
trap '[ "$BASHPID" = $$ ] && cleanup' EXIT
failures=0
skipped=()
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { "$tool" --seed 1 --levels 2 "$@"; }
heights=$(run --heights -)

# usage_clash ARG...: refused as a usage error, nothing written.
usage_clash() {
  run "$@" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" -eq 2 ] || fail "clash '$*' exited $status"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "clash '$*' is not one line: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "clash '$*' wrote to standard output"
}

# The clashes both systems know: standard output twice; the screen's rows
# may share it with one output, and the null device takes any number.
usage_clash --png - --heights -
null=/dev/null
[ "$system" = posix ] || null=NUL
run --heights "$null" --mesh "$null" --png "$null" >"$work/out" || fail "three outputs to $null exited $?"
[ ! -s "$work/out" ] || fail "outputs to $null reached standard output"

if [ "$system" = posix ]; then
  # Standard output under its other names is written at its own place, as '-' is.
  for name in /dev/stdout /dev/fd/1 /proc/self/fd/1; do
    printf 'keep\n' >"$work/log"
    run --heights "$name" >>"$work/log" || fail "--heights $name >> log exited $?"
    [ "$(cat "$work/log")" = "keep"$'\n'"$heights" ] || fail "--heights $name >> log: the log's line was lost"
    { echo header; run --heights "$name"; echo footer; } >"$work/both"
    [ "$(cat "$work/both")" = "header"$'\n'"$heights"$'\n'"footer" ] || fail "--heights $name between two echoes"
  done
  # So is a file that standard output writes to already.
  run --screen --heights "$work/same" >"$work/same" || fail "--heights to standard output's file exited $?"
  cmp -s "$work/same" <(run --screen && run --heights -) || fail "--heights to standard output's file lost the screen"

  usage_clash --png - --heights /dev/stdout
  usage_clash --mesh /dev/fd/1 --heights /proc/self/fd/1
  usage_clash --screen --png - --mesh /dev/stdout
  run --screen --heights /dev/stdout >"$work/out" || fail "--screen --heights /dev/stdout exited $?"
  # A dangling link is the file it leads to: its clash makes no file.
  ln -s target "$work/dangling"
  usage_clash --png "$work/dangling" --heights "$work/target"
  [ ! -e "$work/target" ] || fail "the clash made the link's file"

  # A dangling link gets its file made, as `>` makes it; the link stays.
  ln -s made "$work/to-be-made"
  run --heights "$work/to-be-made" || fail "--heights to a dangling link exited $?"
  [ -L "$work/to-be-made" ] && [ "$(cat "$work/made" 2>/dev/null)" = "$heights" ] ||
    fail "the dangling link's file was not made"

  # A message keeps a name's letters where the locale shows them, and
  # never a control: '?' for each of their bytes. A locale the system does
  # not have (en_US.UTF-8 where only C.UTF-8 is) says so by its name.
  for locale in C.UTF-8 en_US.UTF-8 de_DE.ISO-8859-1 C; do
    LC_ALL=$locale run --heights "$work/März"$'\u202e'"/h" 2>"$work/err"
    case $locale in
      *.UTF-8) expected="März???/h" ;;
      *) expected="M??rz???/h" ;;
    esac
    grep -qF "$expected: No such file or directory" "$work/err" || fail "in $locale: $(cat "$work/err")"
  done

  # Binary bytes onto a terminal are refused, as compressors refuse them.
  script -qec "$tool --seed 1 --levels 2 --png -" /dev/null >"$work/terminal" 2>&1
  status=$?
  [ "$status" -eq 1 ] || fail "--png - onto a terminal exited $status"
  grep -q "cannot write --png to standard output: it is a terminal" "$work/terminal" ||
    fail "--png - onto a terminal: $(head -c 200 "$work/terminal" | cat -v)"
  ! grep -q PNG "$work/terminal" || fail "the PNG reached the terminal"
else
  skipped+=("standard output's other names, links and terminals: not Windows' own")
fi

# A read-only file is refused and stays as it was.
echo "old" >"$work/read-only"
chmod 444 "$work/read-only"
if [ "$system" = posix ] && [ "$(id -u)" -eq 0 ]; then
  # root's `>` writes it, and so does the tool: ask as another user.
  chmod 777 "$work"
  chown nobody "$work/read-only"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  as_user=()
fi
"${as_user[@]}" "$tool" --seed 1 --levels 2 --heights "$work/read-only" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "a read-only file: exit status $status"
grep -q "cannot write --heights to .*read-only: the file is read-only" "$work/err" || fail "read-only: $(cat "$work/err")"
[ "$(cat "$work/read-only")" = old ] || fail "the read-only file changed"

# The files at the end of each run: nothing else, and nothing hidden.
expect_files() {
  local what=$1
  shift
  [ "$(cd "$work/place" && ls -A | tr '\n' ' ')" = "$* " ] || fail "$what: left: $(ls -A "$work/place")"
}

# On a full file system every output fails and no file is replaced (the
# small picture would have fitted); root mounts one for the test.
if [ "$system" = posix ] && [ "$(id -u)" -eq 0 ] && mkdir "$work/place" &&
   mount -t tmpfs -o size=64k tmpfs "$work/place" 2>/dev/null; then
  mounted=$work/place
  echo "the old picture" >"$work/place/old.png"
  "$tool" --seed 1 --levels 7 --png "$work/place/old.png" --scale 8 --heights "$work/place/h" \
    --mesh "$work/place/m" 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "a full file system: exit status $status"
  grep -q "No space left on device" "$work/err" || fail "a full file system: $(cat "$work/err")"
  [ "$(cat "$work/place/old.png")" = "the old picture" ] || fail "a full file system: old.png was replaced"
  expect_files "a full file system" old.png
  umount "$mounted" && mounted=
  rmdir "$work/place"
else
  skipped+=("the full file system (it takes root and a tmpfs)")
fi

if [ "$system" = posix ]; then
  # A signal while the outputs wait (here at a FIFO that no one reads)
  # leaves every file as it was and nothing behind, and the tool ends by
  # that signal. perl gives SIGINT and SIGQUIT back their default action,
  # which the shell takes from a background job.
  mkdir "$work/place"
  mkfifo "$work/place/fifo"
  for signal in INT:2 TERM:15 HUP:1 QUIT:3 KILL:9; do
    number=${signal#*:} signal=${signal%:*}
    echo "the old heights" >"$work/place/old"
    rm -f "$work/place/link" && ln -s made "$work/place/link"
    # A dangling link's file is made by the open, so only a handler can take it back.
    mesh=$work/place/link
    [ "$signal" = KILL ] && mesh=$work/place/new
    perl -e '$SIG{INT} = $SIG{QUIT} = "DEFAULT"; exec @ARGV' \
      "$tool" --seed 1 --levels 2 --heights "$work/place/old" --mesh "$mesh" --png "$work/place/fifo" 2>/dev/null &
    pid=$!
    for _ in $(seq 100); do
      grep -qs partner "/proc/$pid/wchan" && break
      sleep 0.05
    done
    kill -s "$signal" "$pid"
    # A tool that outlives the signal is ended after 10 seconds.
    perl -e 'for (1 .. 100) { kill(0, $ARGV[0]) or exit; select(undef, undef, undef, 0.1) } kill "KILL", $ARGV[0]' \
      "$pid" &
    watchdog=$!
    wait "$pid" 2>/dev/null
    status=$?
    wait "$watchdog"
    [ "$status" -eq $((128 + number)) ] || fail "SIG$signal at a FIFO: exit status $status"
    [ "$(cat "$work/place/old")" = "the old heights" ] || fail "SIG$signal at a FIFO: the old file changed"
    expect_files "SIG$signal at a FIFO" fifo link old
  done
  rm -rf "$work/place"
fi

# The kernel's rules for links and files in a shared sticky folder apply:
# root may not write through another user's link, or into another user's
# file there (fs.protected_symlinks, fs.protected_regular). Tested where
# the machine has them on.
protected() { [ "$(cat "/proc/sys/fs/protected_$1" 2>/dev/null)" -ge "$2" ] 2>/dev/null; }
if [ "$system" = posix ] && [ "$(id -u)" -eq 0 ] && { protected symlinks 1 || protected regular 1; }; then
  mkdir -m 1777 "$work/shared"
  echo "root's own" >"$work/roots-file"
  if protected symlinks 1; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s "$work/roots-file" "$work/shared/link"
    run --heights "$work/shared/link" 2>"$work/err"
    [ $? -eq 1 ] && grep -q "Permission denied" "$work/err" || fail "protected_symlinks: $(cat "$work/err")"
    [ "$(cat "$work/roots-file")" = "root's own" ] || fail "protected_symlinks: written through the link"
  else
    skipped+=("fs.protected_symlinks is off")
  fi
  if protected regular 1; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups sh -c "echo others >'$work/shared/file'"
    chmod 666 "$work/shared/file"
    run --heights "$work/shared/file" 2>"$work/err"
    [ $? -eq 1 ] && grep -q "Permission denied" "$work/err" || fail "protected_regular: $(cat "$work/err")"
    [ "$(cat "$work/shared/file")" = others ] || fail "protected_regular: the file was replaced"
  else
    skipped+=("fs.protected_regular is off")
  fi
else
  skipped+=("the kernel's protections for shared folders (root, and fs.protected_symlinks or _regular on)")
fi

for reason in "${skipped[@]}"; do echo "skipped: $reason"; done
if [ "$failures" -eq 0 ]; then echo "output places: all checks passed"; fi
exit $((failures > 0))
