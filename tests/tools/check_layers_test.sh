#!/usr/bin/env bash
# tools/check_layers.sh against this build's links: a copy of the sources
# passes as it is, and fails, naming the file and the header, once a file
# includes what its library does not link to; links that run both ways fail
# too.
# Usage: check_layers_test.sh SOURCE_FOLDER BUILD_FOLDER
set -u
source_folder=$1
fences=$2/layers/include_fences.txt
check=$source_folder/tools/check_layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The folders the links name, copied afresh for each case.
tops=$(sed -nE 's/^([^#/: ]+)[/:].*/\1/p' "$fences" | sort -u)
fresh_copy() {
  rm -rf "$work/copy" && mkdir "$work/copy"
  for top in $tops; do cp -R "$source_folder/$top" "$work/copy/"; done
}

fresh_copy
"$check" "$fences" "$work/copy" >"$work/out" 2>&1 || fail "the sources as they are: $(cat "$work/out")"

# file | the include added | what the check must say
cases=(
  # (a build without a terminal has no library for it: the reason differs)
  'web/web_session.cpp|terminal/bytes/tty.h|web/web_session.cpp includes terminal/bytes/tty.h'
  'scripted/scripted_platform.cpp|program/driver.h|scripted/scripted_platform.cpp includes program/driver.h, of program, which scripted does not link to'
  'render/pen.h|console/console.h|render/pen.h includes console/console.h, of console, which render does not link to'
  'web/page/page_interface.cpp|app/render_tool/output_file.h|, of app/render_tool, which web/page does not link to'
  'formats/mesh.cpp|tests/support/test_support.h|formats/mesh.cpp includes tests/support/test_support.h, which no library of this build holds'
)
for case in "${cases[@]}"; do
  IFS='|' read -r file header message <<<"$case"
  fresh_copy
  printf '#include "%s"\n' "$header" | cat - "$work/copy/$file" >"$work/with" && mv "$work/with" "$work/copy/$file"
  if "$check" "$fences" "$work/copy" >"$work/out" 2>&1; then
    fail "$file including $header passed"
  elif ! grep -qF "$message" "$work/out"; then
    fail "$file including $header: $(cat "$work/out")"
  fi
done

# Two folders that may include each other.
mkdir -p "$work/cycle/a" "$work/cycle/b"
printf 'a: b\nb: a\n' >"$work/cycle/fences"
if "$check" "$work/cycle/fences" "$work/cycle" >"$work/out" 2>&1 || ! grep -qF "a and b link to each other" "$work/out"; then
  fail "links both ways: $(cat "$work/out")"
fi

[ "$failures" -eq 0 ] && echo "check_layers: $((${#cases[@]} + 2)) cases as expected"
exit $((failures > 0))
