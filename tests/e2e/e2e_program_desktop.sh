#!/usr/bin/env bash
# The heart edition under a compositing desktop's window manager on Xvfb (mutter as on GNOME on
# Xorg, KWin as on KDE Plasma, muffin as on Cinnamon), or in mutter's Wayland session on XWayland
# as on GNOME's default session, judged from the screen's pixels: the size
# report, the error report, the notice, the question and the report of several pictures each
# show their own pixels on the screen where they are, a mouse click on a button answers each,
# and the run ends with its status; the saved files are the headless run's byte for byte.
# Arguments: the desktop (mutter, kwin, muffin, mutter-wayland; openbox and xfwm4 work too), the
# program.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/program_inputs.sh"
desktop=$1
program=$2
require_tools cmp
start_xvfb
hold_display
start_wm "$desktop"

title="ピップスニップ×４"
main_title="ルビナでカット！"
pics="$E2E_TMP/写真 フォルダ"
make_pictures "$pics"
chmod 755 "$E2E_TMP" "$pics"
jpeg="港の　夕日 1.jpg"
bmp="ハート　絵.BMP"

# The files the headless desktop saves for the same pictures at the same minute.
ref="$E2E_TMP/headless"
make_pictures "$ref"
for picture in "$jpeg" "$bmp"; do
  PIPSNIP_BACKEND=headless PIPSNIP_MINUTE=45 "$program" "$ref/$picture" >"$E2E_TMP/headless.log" 2>&1 ||
    fail "the headless run on $picture failed"
done

# The desktop's address handler notes what it is asked to open.
mkdir -p "$E2E_TMP/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$E2E_TMP/opened" >"$E2E_TMP/bin/xdg-open"
chmod +x "$E2E_TMP/bin/xdg-open"
export PATH="$E2E_TMP/bin:$PATH"

ended() {
  wait_for_exit 10
  [ "$E2E_STATUS" -eq "${1:-0}" ] || fail "the program ended with $E2E_STATUS, not ${1:-0}"
}

same_file() {
  cmp -s "$1" "$2" || fail "$(basename "$1") differs from the headless run's"
}

# The size report, seen and clicked away; the file as headless saves it.
PIPSNIP_MINUTE=45 start_program "$program" "$pics/$jpeg"
wait_for_window "$main_title" 15 --onlyvisible >/dev/null
box=$(wait_for_window "$title" 20)
see_box "$box" "the size report"
click_button "$box"
ended
same_file "$pics/ルビナ ～ $jpeg" "$ref/ルビナ ～ $jpeg"
echo "$desktop: size report seen, OK clicked, file as headless"

# The error report (the folder may not be written to).
locked="$E2E_TMP/鍵 フォルダ"
make_locked_folder "$locked" "$pics/$jpeg"
PIPSNIP_MINUTE=10 start_program "${RUN_LOCKED[@]}" "$locked/$jpeg"
box=$(wait_for_window "$title" 20)
see_box "$box" "the error report"
click_button "$box"
ended 1
echo "$desktop: error report seen, OK clicked"

# Without arguments: the notice, then the question, No clicked (the rightmost button).
start_program "$program"
notice=$(wait_for_window "$title")
see_box "$notice" "the notice"
click_button "$notice"
question=$(wait_for_window "確認")
see_box "$question" "the question"
click_button "$question"
ended
[ ! -e "$E2E_TMP/opened" ] || fail "No opened $(cat "$E2E_TMP/opened")"
echo "$desktop: notice and question seen, answered with the mouse"

# Two pictures in one run: both saved as headless saves them, then one report, seen.
rm -f "$pics"/ルビナ*
PIPSNIP_MINUTE=45 start_program "$program" "$pics/$jpeg" "$pics/$bmp"
box=$(wait_for_window "$title" 40)
see_box "$box" "the report of two pictures"
click_button "$box"
ended
same_file "$pics/ルビナ ～ $jpeg" "$ref/ルビナ ～ $jpeg"
same_file "$pics/ルビナ ～ ハート　絵.jpg" "$ref/ルビナ ～ ハート　絵.jpg"
echo "$desktop: two pictures saved as headless, their report seen, OK clicked"
