#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own. The layers,
# from the ground up; a file may include its own layer and any below it. A
# room of a layer (terminal/bytes) is a layer of its own; a file belongs to
# the innermost listed folder that holds it.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(numbers screens console terrain render program scripted image formats
        terminal/bytes terminal/pictures terminal/abilities terminal app)

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

# The layer of a file or header path: its innermost listed folder.
layer_of() {
  local folder=${1%/*}
  while [ "$(rank "$folder")" -lt 0 ] && [ "$folder" != "${folder%/*}" ]; do
    folder=${folder%/*}
  done
  echo "$folder"
}

status=0
while IFS= read -r hit; do
  file=${hit%%:*}
  own=$(layer_of "$file")
  header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$hit")
  included=$(layer_of "$header")
  if [ "$(rank "$included")" -gt "$(rank "$own")" ]; then
    echo "layers: $file includes a header of $included, a layer above $own"
    status=1
  fi
done < <(for top in $(printf '%s\n' "${layers[@]}" | grep -v /); do
           grep -rHn --include='*.h' --include='*.cpp' -E '#include "[^/"]+/' "$top" || true
         done)
[ "$status" -eq 0 ] && echo "layers: every include points down"
exit "$status"
