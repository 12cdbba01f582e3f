#!/usr/bin/env bash
# A window started at x = -620 and moved in 32-pixel steps every 20 ms: the positions seen on the
# display advance to the target, and the window arrives there whole.
. "$(dirname "$0")/harness.sh"
demo=$1
start_xvfb
mkdir "$E2E_TMP/scene"
start_program "$demo" move "$E2E_TMP/scene"
wait_for_line '^ready$'
wid=$(find_window 'Pipsnip move demo')
target=$(( (1024 - 606) / 2 ))

xs=()
deadline=$((SECONDS + 15))
while :; do
  arrived=0
  grep -q '^arrived$' "$E2E_TMP/program.log" && arrived=1
  eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y)=')"
  xs+=("$X")
  [ "$arrived" -eq 1 ] && break
  [ "$SECONDS" -lt "$deadline" ] || fail "the window never arrived"
done

echo "positions seen: ${xs[*]}"
[ "${xs[0]}" -eq -620 ] || fail "the first position seen is ${xs[0]}, not -620"
[ "${xs[-1]}" -eq "$target" ] || fail "the window ended at ${xs[-1]}, not $target"
distinct=1
for ((i = 1; i < ${#xs[@]}; i++)); do
  [ "${xs[i]}" -ge "${xs[i - 1]}" ] || fail "the window went back from ${xs[i - 1]} to ${xs[i]}"
  [ "${xs[i]}" -ne "${xs[i - 1]}" ] && distinct=$((distinct + 1))
  [ $(( (xs[i] + 620) % 32 )) -eq 0 ] || [ "${xs[i]}" -eq "$target" ] ||
    fail "${xs[i]} is not on a 32-pixel step from -620"
done
[ "$distinct" -ge 4 ] || fail "only $distinct distinct positions seen"
check_screen "$demo" "$E2E_TMP/scene"
