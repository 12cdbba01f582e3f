#!/usr/bin/env bash
# The heart edition under a window manager, with another program's window over the middle of
# the screen: the window slides in above that window; the size report, the error report, the
# notice and the question each stand above the program's window and the other one, show on
# screen, have the keyboard focus, and answer the keys (and the mouse); the program ends each
# time.
# Arguments: the window manager (openbox, xfwm4, metacity), the program, then programprobe.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/program_inputs.sh"
wm=$1
program=$2
probe=$3
start_xvfb
hold_display
start_wm "$wm"

title="ピップスニップ×４"
main_title="ルビナでカット！"
pics="$E2E_TMP/写真 フォルダ"
make_pictures "$pics"
chmod 755 "$E2E_TMP" "$pics"

"$probe" cover >"$E2E_TMP/cover.log" 2>&1 &
E2E_PIDS+=($!)
cover=$(wait_for_window cover 15 --onlyvisible)

focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# on_screen <box>: the screen shows the box where it is, its face mostly the dialogue grey.
on_screen() {
  local X Y WIDTH HEIGHT
  geometry "$1" || return 1
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" -depth 8 "ppm:$E2E_TMP/box-on-screen.ppm" || return 1
  local grey
  grey=$(convert "$E2E_TMP/box-on-screen.ppm" -fill black +opaque '#efefef' -fill white -opaque '#efefef' \
    -format '%[fx:mean]' info:) || return 1
  awk -v g="$grey" 'BEGIN { exit !(g > 0.6) }'
}

# check_box <box> [<program's window>]: the box is above the program's window and the other
# program's, the program's window above the other program's, the box on screen and focused.
check_box() {
  if [ -n "${2:-}" ]; then
    poll 10 "the box is not above the program's window" stacked_above "$1" "$2"
    stacked_above "$2" "$cover" || fail "the program's window is not above the other program's window"
  fi
  poll 10 "the box is not above the other program's window" stacked_above "$1" "$cover"
  poll 10 "the box does not show on the screen" on_screen "$1"
  poll 10 "the box does not have the keyboard focus" focused "$1"
}

# click_ok <box>: a click on the box's only button, at its bottom right.
click_ok() {
  local X Y WIDTH HEIGHT
  geometry "$1" || return 1
  xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 23)) click 1
}

# ended [status]: the program ends by itself with that status (0 unless given).
ended() {
  wait_for_exit 10
  [ "$E2E_STATUS" -eq "${1:-0}" ] || fail "the program ended with $E2E_STATUS"
}

# The size report.
PIPSNIP_MINUTE=45 start_program "$program" "$pics/港の　夕日 1.jpg"
window=$(wait_for_window "$main_title" 15 --onlyvisible)
poll 10 "the sliding window is not above the other program's window" stacked_above "$window" "$cover"
box=$(wait_for_window "$title")
check_box "$box" "$window"
xdotool key --clearmodifiers Return
ended
echo "$wm: size report above the window, focused, answered by Enter"

# The error report (the folder may not be written to).
locked="$E2E_TMP/鍵 フォルダ"
make_locked_folder "$locked" "$pics/港の　夕日 1.jpg"
PIPSNIP_MINUTE=10 start_program "${RUN_LOCKED[@]}" "$locked/港の　夕日 1.jpg"
window=$(wait_for_window "$main_title" 15 --onlyvisible)
box=$(wait_for_window "$title")
check_box "$box" "$window"
xdotool key --clearmodifiers Escape
ended 1
echo "$wm: error report above the window, focused, answered by Esc"

# Without arguments: the notice, then the question (No); once with the keys, once with the mouse
# and Esc.
for run in keys mouse; do
  start_program "$program"
  notice=$(wait_for_window "$title")
  check_box "$notice"
  if [ "$run" = keys ]; then xdotool key --clearmodifiers Return; else click_ok "$notice"; fi
  question=$(wait_for_window "確認")
  check_box "$question"
  if [ "$run" = keys ]; then xdotool key --clearmodifiers n; else xdotool key --clearmodifiers Escape; fi
  ended
  echo "$wm: notice and question above, focused, answered ($run)"
done
