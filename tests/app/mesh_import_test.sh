#!/usr/bin/env bash
# The mesh as a real reader takes it in: assimp must find the grid's faces,
# and in each group the vertices that group's faces use.
set -u
tool=$1
command -v assimp >/dev/null 2>&1 || { echo "assimp not found (Debian: assimp-utils): mesh import test skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# "GROUP FACES VERTICES" for each group of the file, by its own reading.
groups_in_file() {
  awk '/^g / { group = $2 } /^f / { faces[group]++; for (i = 2; i <= 4; i++) if (!seen[group, $i]++) used[group]++ }
       END { for (g in faces) print g, faces[g], used[g] }' "$1" | sort
}
# The same, as assimp reports its meshes: "    0 (land): [4133 / 0 / 7745 | triangle]".
groups_in_assimp() {
  sed -nE 's/^ +[0-9]+ \(([a-z]+)\): \[([0-9]+) \/ [0-9]+ \/ ([0-9]+) .*/\1 \3 \2/p' "$1" | sort
}

for run in "0 1 6" "1 3 45" "1 7 8385" "20 5 561"; do
  read -r seed levels vertices <<<"$run"
  mesh="$work/s$seed-l$levels.obj"
  "$tool" --seed "$seed" --levels "$levels" --mesh "$mesh" || { fail "seed $seed levels $levels exited $?"; continue; }
  assimp info "$mesh" >"$work/info" 2>&1 || { fail "assimp rejects seed $seed levels $levels"; continue; }
  E=$(( levels > 0 ? 1 << levels : 1 ))
  grep -q "^Faces: *$((E * E))\$" "$work/info" || fail "levels $levels: $(grep '^Faces' "$work/info"), not $((E * E))"
  [ "$(grep -c '^v ' "$mesh")" -eq "$vertices" ] || fail "levels $levels: not $vertices vertices written"
  [ "$(groups_in_file "$mesh")" = "$(groups_in_assimp "$work/info")" ] ||
    fail "levels $levels: groups differ: $(groups_in_file "$mesh" | tr '\n' ';') against $(groups_in_assimp "$work/info" | tr '\n' ';')"
done
# One group only: assimp's vertex count is the whole grid's.
"$tool" --levels 0 --mesh "$work/flat.obj" && assimp info "$work/flat.obj" >"$work/info" 2>&1
grep -q '^Vertices: *3$' "$work/info" || fail "flat triangle: $(grep '^Vertices' "$work/info")"

if [ "$failures" -eq 0 ]; then echo "mesh import: all checks passed"; fi
exit $((failures > 0))
