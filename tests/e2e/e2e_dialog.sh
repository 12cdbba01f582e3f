#!/usr/bin/env bash
# A Yes/No message box answered from the keyboard: Y gives Yes, Esc gives No, and the 20 ms timer
# under the box keeps ticking meanwhile.
. "$(dirname "$0")/harness.sh"
demo=$1
start_xvfb

for case in "y Yes" "Escape No"; do
  read -r key want <<<"$case"
  start_program "$demo" dialog
  wait_for_line '^box open$'
  wid=$(find_window '確認')
  wait_for_line '^ten ticks$'
  focus_window "$wid"
  xdotool key --clearmodifiers "$key"
  wait_for_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "the dialog demo ended with $E2E_STATUS"
  line=$(grep '^result ' "$E2E_TMP/program.log") || fail "no result printed"
  echo "$key: $line"
  read -r _ got _ ticks <<<"$line"
  [ "$got" = "$want" ] || fail "$key answered $got, not $want"
  [ "$ticks" -ge 10 ] || fail "only $ticks timer ticks while the box was open"
done
