#!/usr/bin/env bash
# The beep before the report is a sound the desktop's sound server plays, heard where the window
# manager ignores the X bell (openbox on Xvfb) and on native Wayland (a headless weston without
# X), recorded from a PulseAudio null sink; the headless desktop prints it instead.
# Arguments: the program.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/program_inputs.sh"
. "$(dirname "$0")/sound.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
title="ピップスニップ×４"
require_tools weston dbus-daemon
[ -f /usr/share/sounds/freedesktop/stereo/dialog-information.oga ] ||
  fail "no freedesktop sound theme (scripts/setup.sh installs sound-theme-freedesktop)"
require_atspi

pics="$E2E_TMP/写真 フォルダ"
make_pictures "$pics"
chmod 755 "$E2E_TMP" "$pics"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_session_bus
start_sound_server

# Headless: the beep is a line, and nothing is played.
start_recording "$E2E_TMP/headless.raw"
PIPSNIP_BACKEND=headless PIPSNIP_MINUTE=45 "$program" "$pics/港の　夕日 1.jpg" 2>"$E2E_TMP/headless.log" ||
  fail "the headless run failed"
stop_recording
grep -qi 'beep' "$E2E_TMP/headless.log" || fail "the headless run printed no beep"
! heard "$E2E_TMP/headless.raw" || fail "the headless run played a sound"
echo "headless: the beep printed, nothing played"

# wait_heard <recording>: until the recording holds the beep.
wait_heard() {
  poll 15 "no beep was heard" heard "$1"
}

# Under openbox, which leaves the X bell to a PC speaker that Xvfb does not have.
start_xvfb
hold_display
start_wm openbox
start_recording "$E2E_TMP/openbox.raw"
PIPSNIP_MINUTE=45 start_program "$program" "$pics/港の　夕日 1.jpg"
box=$(wait_for_window "$title" 20)
wait_heard "$E2E_TMP/openbox.raw"
stop_recording
see_box "$box" "the size report"
click_button "$box"
wait_for_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "the program ended with $E2E_STATUS"
echo "openbox: the beep heard from the sound server, the report seen"

# Native Wayland: weston without X; the box answered over the accessibility bus.
unset DISPLAY
weston --backend=headless-backend.so --use-pixman --socket=pipsnip-beep --width=1024 --height=768 \
  --idle-time=0 >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
poll 20 "weston did not start" test -S "$XDG_RUNTIME_DIR/pipsnip-beep"
export WAYLAND_DISPLAY=pipsnip-beep QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
rm -f "$pics"/ルビナ*
start_recording "$E2E_TMP/weston.raw"
PIPSNIP_MINUTE=45 start_program "$program" "$pics/港の　夕日 1.jpg"
wait_heard "$E2E_TMP/weston.raw"
stop_recording
"$py" "$here/atspi_box.py" "$(basename "$program")" "$title" "500 x 500 のルビナ形式で保存しました。" OK 20 \
  >"$E2E_TMP/answers.log" 2>&1 || fail "no report box to answer (answers.log)"
wait_for_exit 15
[ "$E2E_STATUS" -eq 0 ] || fail "the program ended with $E2E_STATUS"
echo "weston: the beep heard from the sound server"
