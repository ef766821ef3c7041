# Sourced by the tests that drive real programs: `require_tools NAME...`
# skips the test (exit 77) when one is not installed, except under CI=true,
# where CI installs every tool and a missing one is a fault.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 && continue
    [ "${CI:-}" = true ] && { echo "$tool is not installed"; exit 1; }
    echo "skipped: $tool is not installed"; exit 77
  done
}
