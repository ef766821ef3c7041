#!/usr/bin/env bash
# Fails when a file includes a header its target does not link to: each
# folder of the code (and each source of a program) may include its own
# headers and those of the libraries its target links to, directly or
# publicly through them. What each may include is read from the build's
# real links: cmake/Layers.cmake writes BUILD/layers/include_fences.txt
# when the build is configured. Fails too when two folders may include each
# other (links that run both ways).
#
#   tools/check_layers.sh [BUILD_FOLDER | FENCES_FILE] [SOURCE_FOLDER]
#
# BUILD_FOLDER defaults to build/; SOURCE_FOLDER (the checkout) is where the
# files are read, so that a copy of them can be checked against the links.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
fences=${1:-$here/build}
[ -d "$fences" ] && fences=$fences/layers/include_fences.txt
source_folder=${2:-$here}
if [ ! -f "$fences" ]; then
  echo "layers: no $fences: configure the build first (cmake -S . -B build)" >&2
  exit 2
fi
cd "$source_folder"

declare -A may_include=() is_folder=()
while IFS= read -r line; do
  case $line in '#'* | '') continue ;; esac
  path=${line%%:*}
  may_include[$path]=" ${line#*:} "
  [ -d "$path" ] && is_folder[$path]=1
done <"$fences"

# The innermost folder with an entry that holds `path`; empty when none does.
folder_of() {
  local folder=$1
  while [[ $folder == */* ]]; do
    folder=${folder%/*}
    [ -n "${is_folder[$folder]:-}" ] && { echo "$folder"; return; }
  done
  return 0
}

status=0
for a in "${!is_folder[@]}"; do
  for b in ${may_include[$a]}; do
    if [ "$a" \< "$b" ] && [[ ${may_include[$b]:-} == *" $a "* ]]; then
      echo "layers: $a and $b link to each other"
      status=1
    fi
  done
done

while IFS= read -r file; do
  own=$(folder_of "$file")
  allowed=${may_include[$file]:-${may_include[$own]:-}}
  [ -n "${may_include[$file]:-}" ] || [ -n "$own" ] || continue  # not built here
  while IFS= read -r header; do
    included=$(folder_of "$header")
    if [ -z "$included" ]; then
      echo "layers: $file includes $header, which no library of this build holds"
      status=1
    elif [ "$included" != "$own" ] && [[ $allowed != *" $included "* ]]; then
      echo "layers: $file includes $header, of $included, which ${own:-$file} does not link to"
      status=1
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+\/[^"]+)".*/\1/p' "$file")
done < <(for path in "${!may_include[@]}"; do
           if [ -d "$path" ]; then find "$path" -name '*.h' -o -name '*.cpp'; elif [ -f "$path" ]; then echo "$path"; fi
         done | sort -u)
[ "$status" -eq 0 ] && echo "layers: every include is of a library the file's own links to"
exit "$status"
