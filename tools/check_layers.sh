#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own. The layers,
# from the ground up; a file may include its own layer and any below it.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(numbers screens console terrain render program scripted image terminal app)

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

status=0
for layer in "${layers[@]}"; do
  own=$(rank "$layer")
  while IFS= read -r hit; do
    file=${hit%%:*}
    included=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$hit")
    theirs=$(rank "$included")
    if [ "$theirs" -gt "$own" ]; then
      echo "layers: $file includes a header of $included, a layer above $layer"
      status=1
    fi
  done < <(grep -rHn --include='*.h' --include='*.cpp' -E '#include "[^/"]+/' "$layer" || true)
done
[ "$status" -eq 0 ] && echo "layers: every include points down"
exit "$status"
