#!/usr/bin/env bash
# Runs two builds of the batch tool over many seed and level lines and
# compares what they give: exit status, standard output and error, the
# --heights file, the --screen rows, and the --png pictures by their decoded
# pixels and palette (not their bytes, which depend on the encoder's
# settings). A few cases also compare --scale pictures.
#   bench/tools/compare_outputs.sh REFERENCE_TOOL NEW_TOOL
set -u
reference=$1
candidate=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seeds=("1" "0" "9" "-1" "-0" "+1" "1.0" "1E0" "&H1" "1abc" "3.7" "-2.5" "12345" "-32768"
       "65535" "2147483647" "-2147483648" "4294967296" "16777217" "1E-40" "1E39" "5E" ".5"
       "0.001" "123456789012" "-7.25E3" "&HFFFF" "abc" "" " 7" "42" "31337" "999" "-98765.4321"
       "2.718281828" "1D2")
levels=("0" "1" "2" "3" "4" "5" "6" "7")

run() {  # tool, out-prefix, seed, levels, extra...
    local tool=$1 out=$2 seed=$3 level=$4
    shift 4
    "$tool" --seed "$seed" --levels "$level" --screen --heights "$out.heights" --png "$out.png" "$@" \
        >"$out.stdout" 2>"$out.stderr"
    echo $? >"$out.status"
}

same_files() {  # a, b
    if [ -e "$1" ] || [ -e "$2" ]; then cmp -s "$1" "$2"; fi
}

same_pixels() {  # a.png, b.png
    if [ ! -e "$1" ] && [ ! -e "$2" ]; then return 0; fi
    [ -e "$1" ] && [ -e "$2" ] || return 1
    cmp -s <(python3 "$here/png_pixels.py" "$1") <(python3 "$here/png_pixels.py" "$2")
}

cases=0
differences=0
compare_case() {  # seed, levels, extra...
    local seed=$1 level=$2
    shift 2
    run "$reference" "$work/a" "$seed" "$level" "$@"
    run "$candidate" "$work/b" "$seed" "$level" "$@"
    cases=$((cases + 1))
    local what=""
    for part in status stdout stderr heights; do
        same_files "$work/a.$part" "$work/b.$part" || what+=" $part"
    done
    same_pixels "$work/a.png" "$work/b.png" || what+=" png"
    if [ -n "$what" ]; then
        differences=$((differences + 1))
        echo "DIFFERENT (seed '$seed', levels '$level' $*):$what"
    fi
    rm -f "$work"/a.* "$work"/b.*
}

for seed in "${seeds[@]}"; do
    for level in "${levels[@]}"; do compare_case "$seed" "$level"; done
done
for level in "" "8" "-1" "15" "7.4" "6.5"; do compare_case "1" "$level"; done
for scale in 2 3 4 5 6 7 8; do compare_case "$scale" 7 --scale "$scale"; done
compare_case 1 0 --scale 2

echo "$cases cases, $differences differences"
[ "$differences" -eq 0 ]
