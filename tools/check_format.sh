#!/usr/bin/env bash
# Checks that every C++ line changed since COMMIT is laid out as .clang-format
# says; --fix lays those lines out so instead. COMMIT is by default the one
# that added .clang-format: every change since is checked, whichever commits,
# merges or branches it came in by, and nothing needs to know where a
# submission started. Lines untouched since keep the layout they were written
# in (the whole tree would take some 430 lines in 80 files to follow it).
# Needs the history back to COMMIT (not a shallow clone) and clang-format 14.
#
#   tools/check_format.sh [--fix] [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."

fix=
if [ "${1:-}" = --fix ]; then fix=1; shift; fi
[ $# -le 1 ] && [[ ${1:-} != -* ]] || { echo "usage: $0 [--fix] [COMMIT]" >&2; exit 2; }

clang_format=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}
[ -n "$clang_format" ] || { echo "format: clang-format not found (Debian: clang-format-14)"; exit 1; }
"$clang_format" --version | grep -q 'version 14\.' ||
  echo "format: $("$clang_format" --version) may lay out some lines otherwise than version 14"

git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "format: not a git checkout"; exit 1; }
if [ $# -eq 1 ]; then
  base=$1
else
  [ "$(git rev-parse --is-shallow-repository)" = false ] ||
    { echo "format: a shallow clone does not reach the commit that added .clang-format (git fetch --unshallow)"; exit 1; }
  base=$(git log --diff-filter=A --format=%H -- .clang-format | tail -n 1)
  [ -n "$base" ] || { echo "format: .clang-format is not committed"; exit 1; }
fi

# One line per changed file: the file, then a --lines=FIRST:LAST for each
# run of changed lines (moved files count only their changed lines).
changed=$(git diff -U0 -M --no-color --diff-filter=ACMR "$base" -- '*.cpp' '*.h' | awk '
  /^\+\+\+ b\// { if (file != "") print file ranges; file = substr($0, 7); ranges = ""; next }
  /^@@ / {
    split($3, added, ",")
    first = substr(added[1], 2); count = (2 in added) ? added[2] : 1
    if (count > 0) ranges = ranges " --lines=" first ":" (first + count - 1)
  }
  END { if (file != "") print file ranges }')

status=0
files=0
while read -r file lines; do
  [ -n "$lines" ] || continue
  files=$((files + 1))
  # shellcheck disable=SC2086  # one word per range
  if [ -n "$fix" ]; then
    "$clang_format" --style=file -i $lines "$file"
  elif ! "$clang_format" --style=file --dry-run -Werror $lines "$file"; then
    status=1
  fi
done <<<"$changed"

since=$(git rev-parse --short "$base")
if [ -n "$fix" ]; then
  echo "format: laid out the lines changed since $since (files: $files)"
elif [ "$status" -eq 0 ]; then
  echo "format: the lines changed since $since follow .clang-format (files: $files)"
else
  echo "format: lines changed since $since do not follow .clang-format; tools/check_format.sh --fix lays them out"
fi
exit "$status"
