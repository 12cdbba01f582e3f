#!/usr/bin/env bash
# Three pictures given to one run of the heart edition, under a window manager (openbox unless
# named): the JPEG slides in and is saved, the window goes back beyond its edge, the BMP slides in
# and is saved, the one that is no picture is skipped; then one report, a line per picture, with
# the warning icon, above the window and seen on the screen; Enter ends the run with status 1.
# The slides are judged from the screen's pixels: the window's middle row must be what the
# screen shows there.
# Arguments: the program, programprobe, then the window manager and, with "stalled", the manager
# stopped for a moment once the first file is saved, as on a busy desktop: the window it lets go
# late must still be seen sliding in.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/program_inputs.sh"
program=$1
probe=$2
start_xvfb 2048x768
hold_display
start_wm "${3:-openbox}"
warm_compositor "$probe"
stall=()
[ "${4:-}" = stalled ] && stall=("stall=${E2E_PIDS[-1]}")

# The report's caption: a report that holds a failure is a warning.
title="警告"
pics="$E2E_TMP/写真 フォルダ"
make_pictures "$pics"
printf 'no picture' >"$pics/メモ.jpg"
chmod 755 "$E2E_TMP" "$pics"
first="$pics/ルビナ ～ 港の　夕日 1.jpg"
second="$pics/ルビナ ～ ハート　絵.jpg"

PIPSNIP_MINUTE=45 start_program "$program" "$pics/港の　夕日 1.jpg" "$pics/メモ.jpg" "$pics/ハート　絵.BMP"
# Until the window is gone: its left edge, whether the screen shows it, and which files are there.
track_window "ルビナでカット！" "$E2E_TMP/samples" "$probe" "${stall[@]}" "$first" "$second"
window=$TRACKED
box=$(wait_for_window "$title" 30)
# The first slide under way and on the screen with nothing saved; after the first file, the
# window back beyond the left edge, then on its way in again and on the screen; then the
# second file.
seen=$(awk '
  s == 0 && $2 == 1 && $3 == 0 && $1 < 700 { s = 1 }
  s == 1 && $3 == 1 && $4 == 0 && $1 < 0 { s = 2 }
  s == 2 && $2 == 1 && $3 == 1 && $4 == 0 && $1 >= 0 && $1 < 700 { s = 3 }
  s == 3 && $4 == 1 { s = 4 }
  END { print s + 0 }' "$E2E_TMP/samples")
[ "$seen" -eq 4 ] || { tail -n 60 "$E2E_TMP/samples"; fail "the slides were not seen in turn (stage $seen of 4)"; }
echo "two slides seen in turn, each file saved before the next slide ($(wc -l <"$E2E_TMP/samples") samples," \
  "$(awk '$2 == 1' "$E2E_TMP/samples" | wc -l) showing the window)"

poll 10 "the report is not above the program's window" stacked_above "$box" "$window"
see_box "$box" "the report"
same_box "$box" warning "港の　夕日 1.jpg: 500 x 500 のルビナ形式で保存しました。
メモ.jpg: $pics/メモ.jpg の中身は、このプログラムが読める形式の画像ではありません.
ハート　絵.BMP: 450 x 450 のルビナ形式で保存しました。"
focus_window "$box"
xdotool key --clearmodifiers Return
wait_for_exit 10
[ "$E2E_STATUS" -eq 1 ] || fail "the program ended with $E2E_STATUS, not 1 after a picture failed"
for saved in "$first:500" "$second:450"; do
  [ "$(identify -format '%m %wx%h' "${saved%:*}")" = "JPEG ${saved##*:}x${saved##*:}" ] ||
    fail "${saved%:*} is not a ${saved##*:} square JPEG"
done
[ "$(ls "$pics" | grep -c '^ルビナ')" -eq 2 ] || fail "the folder holds: $(ls "$pics")"
echo "one report of three lines above the window; two files; status 1"
