#!/usr/bin/env bash
# Runs two builds of landscape-render on the same 200 cases and reports every
# case whose outputs differ: standard output (the text screen and the
# heights), standard error (stop lines, messages), exit status and the PNG's
# bytes. The second build may run through an emulator or wine (--runner).
# --cases N runs only the first N cases (the special runs come first).
# --pixels compares the pictures by their decoded size, palette and pixels
# instead (tools/png_pixels.py), for builds whose PNG encoder settings differ.
# --random N runs N random cases in place of the 200 (seeds of every number
# form, levels mostly 4 to 7), each with the mesh too; --random-seed S
# chooses the sequence (default 1), so that a run can be repeated.
#
#   tools/compare_builds.sh [--runner 'qemu-aarch64 -L /usr/aarch64-linux-gnu'] [--pixels]
#                           [--cases N | --random N [--random-seed S]] [-j N] A B
#
# A and B are build folders (holding landscape-render or landscape-render.exe)
# or the programs themselves. Exit status 0 when every case agrees; KEEP=1
# keeps the outputs (the folder is named at the end).
set -uo pipefail

usage() {
  echo "usage: $0 [--runner COMMAND] [--pixels] [--cases N | --random N [--random-seed S]] [-j N] BUILD_A BUILD_B" >&2
  exit 2
}
runner=()
jobs=4
pixels=
count=200
random=
random_seed=1
while [ $# -gt 0 ]; do
  case $1 in
    --runner) [ $# -ge 2 ] || usage; read -ra runner <<<"$2"; shift 2 ;;
    --pixels) pixels=1; shift ;;
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --cases) [ $# -ge 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] || usage; count=$2; shift 2 ;;
    --random) [ $# -ge 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] || usage; random=$2; shift 2 ;;
    --random-seed) [ $# -ge 2 ] && [[ $2 =~ ^[0-9]+$ ]] || usage; random_seed=$2; shift 2 ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || usage
here=$(cd "$(dirname "$0")" && pwd)

program() {
  local where=$1
  if [ -d "$where" ]; then
    for name in landscape-render landscape-render.exe; do
      [ -f "$where/$name" ] && { echo "$(cd "$where" && pwd)/$name"; return; }
    done
    echo "$0: no landscape-render in $where" >&2; exit 2
  fi
  [ -f "$where" ] || { echo "$0: $where not found" >&2; exit 2; }
  echo "$(cd "$(dirname "$where")" && pwd)/$(basename "$where")"
}
# The runs start in folders of their own: a runner given by a relative path
# is found from here.
if [ "${#runner[@]}" -gt 0 ] && [[ ${runner[0]} == */* && ${runner[0]} != /* ]]; then
  runner[0]=$PWD/${runner[0]}
fi
tool_a=$(program "$1") || exit 2
tool_b=$(program "$2") || exit 2

# Seeds of every form the seed prompt reads, and some it refuses.
seeds=(
  1 2 3 0 7 42 59 7640 12345 65535 65536 2147483647 2147483648 4294967297 16777217
  -1 -7 -0 -12345 -2147483648 -2147483649
  0.5 .5 1. 3.14159 -2.5 1.00000005960464478 0.1 99999.99
  1E3 1e3 2.5E-3 1E+2 -1E2 545532108639E-31 3.4028235677973366E38 1E38 1E39 -1E39 1E-39 1E-46
  '&H10' '&HFFFF' '&hff' '&H7FFFFFFF' '&HFFFFFFFF' '&O17' '&o777' '&B101' '&b11111111'
  abc 1x '  12  ' '1,2' +5 --3 '&' '&H' '&HG' 1E . - '' ' '
)
levels=(0 1 2 3 4 5 6 7 '' 8 15 x 3.7)
# Runs that stop or fail in other ways; the rest, up to the count, is seeds
# x levels.
specials=(
  "1|7|--scale|2"
  "5|3|--scale|8"
  "1|1|--png|missing/dir/x.png"
  "2|2|--heights|missing/dir/h"
  "1|7|--scale|9"
  "1|7|--bogus"
  "1|7|--seed"
  "9|8"
  "1|99999"
  "1|-1"
)

# A random seed in one of the forms the prompt reads: mostly whole numbers
# across the 32-bit range and beyond, then decimals, exponents and &H. Each
# sets `text` (no subshell: a subshell would draw from a new sequence).
random_seed_text() {
  local big=$(((RANDOM << 30 | RANDOM << 15 | RANDOM) - (1 << 44)))
  case $((RANDOM % 8)) in
    0 | 1 | 2) text=$((big >> 12)) ;;
    3) text=$((big >> 28)) ;;
    4) text="$((big >> 24)).$RANDOM" ;;
    5) text="$((RANDOM % 1000 - 500))E$((RANDOM % 12 - 4))" ;;
    6) printf -v text '&H%X' $((RANDOM << 15 | RANDOM)) ;;
    7) text=$big ;;
  esac
}
random_levels_text() {
  local levels=(7 7 7 6 6 5 4 3 2 1 0 8)
  text=${levels[RANDOM % ${#levels[@]}]}
}

cases=()
if [ -n "$random" ]; then
  RANDOM=$random_seed
  for ((k = 0; k < random; ++k)); do
    random_seed_text
    seed=$text
    random_levels_text
    cases+=("$seed|$text|--mesh|mesh.obj")
  done
else
  cases=("${specials[@]:0:count}")
  for ((k = 0; ${#cases[@]} < count; ++k)); do
    cases+=("${seeds[k % ${#seeds[@]}]}|${levels[k % ${#levels[@]}]}")
  done
fi

work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# One case for one build: its outputs land in the folder it runs in.
run_case() {
  local folder=$1 tool=$2 description=$3
  shift 3
  local fields
  IFS='|' read -ra fields <<<"$description|"
  # The usual outputs, but for one that the case names itself (an option
  # may be given once).
  local usual=(--screen) output own=" ${fields[*]:2} "
  for output in "--heights -" "--png picture.png"; do
    # shellcheck disable=SC2206
    [[ $own == *" ${output% *} "* ]] || usual+=($output)
  done
  mkdir -p "$folder"
  (
    cd "$folder" || exit
    "$@" "$tool" --seed "${fields[0]}" --levels "${fields[1]}" "${usual[@]}" "${fields[@]:2}" \
      >stdout 2>stderr </dev/null
    echo $? >status
  )
}

running=0
for i in "${!cases[@]}"; do
  run_case "$work/$i/a" "$tool_a" "${cases[i]}" &
  run_case "$work/$i/b" "$tool_b" "${cases[i]}" "${runner[@]}" &
  running=$((running + 2))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

# Two outputs agree: the same bytes, or for pictures under --pixels the same
# decoded picture.
same() {
  if [ -n "$pixels" ] && [ "$3" = picture.png ] && [ -e "$1" ] && [ -e "$2" ]; then
    cmp -s <(python3 "$here/png_pixels.py" "$1") <(python3 "$here/png_pixels.py" "$2")
  else
    cmp -s "$1" "$2"
  fi
}

differences=0
for i in "${!cases[@]}"; do
  what=()
  for output in stdout stderr status picture.png mesh.obj; do
    a=$work/$i/a/$output b=$work/$i/b/$output
    if [ -e "$a" ] || [ -e "$b" ]; then
      same "$a" "$b" "$output" || what+=("$output")
    fi
  done
  if [ "${#what[@]}" -gt 0 ]; then
    differences=$((differences + 1))
    echo "differs: case $i (${cases[i]//|/ }): ${what[*]}"
  fi
done
echo "compared ${#cases[@]} cases: $differences differ${KEEP:+ (outputs in $work)}"
[ "$differences" -eq 0 ]
