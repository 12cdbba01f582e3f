# Sourced by the end-to-end tests: how a test fails, and waiting by polling with a deadline.
set -euo pipefail

# require_tools <program...>: a missing tool fails the test (it must never pass unseen).
require_tools() {
  local tool missing=()
  for tool in "$@"; do command -v "$tool" >/dev/null 2>&1 || missing+=("$tool"); done
  [ "${#missing[@]}" -eq 0 ] || { echo "FAIL: missing ${missing[*]} (scripts/setup.sh installs them)" >&2; exit 1; }
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# poll <seconds> <what> <command...>: runs the command until it succeeds; fails after the deadline.
poll() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what"
    sleep 0.02
  done
}
