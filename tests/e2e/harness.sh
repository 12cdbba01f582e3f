# Sourced by the e2e_*.sh tests: a private Xvfb on a free display, the program under test, and
# clean-up of both on every exit, failures included.
set -euo pipefail

E2E_TMP=$(mktemp -d)
E2E_PIDS=()       # started processes, Xvfb first
E2E_PROGRAM=      # the program started last
export PIPSNIP_BACKEND=qt

e2e_cleanup() {
  local rc=$? i
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do kill "${E2E_PIDS[i]}" 2>/dev/null || true; done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$rc" -ne 0 ]; then
    for log in "$E2E_TMP"/*.log; do
      [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
    done
  fi
  rm -rf "$E2E_TMP"
  exit "$rc"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Xvfb picks a free display number itself and writes it to descriptor 3 once it accepts clients.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp -noreset 3>"$E2E_TMP/display" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$E2E_TMP/display" ] && break
    sleep 0.1
  done
  [ -s "$E2E_TMP/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$E2E_TMP/display")"
}

# start_program <command...>: runs it in the background; its output goes to program.log.
start_program() {
  "$@" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
  E2E_PIDS+=("$E2E_PROGRAM")
}

# wait_for_line <regex> [seconds]: until the program prints a matching line.
wait_for_line() {
  local deadline=$((SECONDS + ${2:-10}))
  until grep -Eq "$1" "$E2E_TMP/program.log"; do
    kill -0 "$E2E_PROGRAM" 2>/dev/null || fail "the program ended before printing '$1'"
    [ "$SECONDS" -lt "$deadline" ] || fail "no line '$1' from the program"
    sleep 0.05
  done
}

# wait_for_exit [seconds]: the program's exit status, in E2E_STATUS.
wait_for_exit() {
  local deadline=$((SECONDS + ${1:-10}))
  while kill -0 "$E2E_PROGRAM" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end"
    sleep 0.05
  done
  E2E_STATUS=0
  wait "$E2E_PROGRAM" || E2E_STATUS=$?
}

# find_window <exact title>: the id of the window with that title.
find_window() {
  timeout 10 xdotool search --sync --name "^$1\$" | head -n 1 || fail "no window titled '$1'"
}

capture_screen() {
  import -window root -depth 8 "ppm:$1"
}

# check_screen <demo> <scene folder>: captures until the screen equals the scene the demo wrote
# (a few tries, since a frame may still be on its way).
check_screen() {
  local i
  for ((i = 0; i < 10; i++)); do
    capture_screen "$E2E_TMP/screen.ppm"
    "$1" check "$2" "$E2E_TMP/screen.ppm" >"$E2E_TMP/check.log" && return 0
    sleep 0.3
  done
  cat "$E2E_TMP/check.log"
  fail "the screen does not show the scene in $2"
}
