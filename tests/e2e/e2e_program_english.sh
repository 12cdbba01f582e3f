#!/usr/bin/env bash
# The heart edition in English on a real X server under a window manager (openbox): the sliding
# window carries the English caption; the size report, the report of several pictures, the
# notice and the question show the English texts, pixel for pixel as the toolkit's box for them,
# each line whole inside its box; the question's &No answers to N. The saved picture is the one
# a Japanese run saves.
# Arguments: the program, then programprobe.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/program_inputs.sh"
program=$1
probe=$2
start_xvfb 2048x768
hold_display
start_wm openbox
export LC_ALL=en_US.UTF-8
locale -a | grep -qx en_US.utf8 || fail "the locale en_US.UTF-8 is missing (scripts/setup.sh generates it)"

title="Pipsnip ×4"
pics="$E2E_TMP/写真 フォルダ"
make_pictures "$pics"
printf 'no picture' >"$pics/メモ.jpg"
chmod 755 "$E2E_TMP" "$pics"

ended() {
  wait_for_exit 15
  [ "$E2E_STATUS" -eq "${1:-0}" ] || fail "the program ended with $E2E_STATUS"
}

# text_inside <box>: the box's text (its dark pixels) keeps a margin to the box's left and
# right edges: no line runs out of the box.
text_inside() {
  local X Y WIDTH HEIGHT ink
  geometry "$1"
  import -window "$1" -depth 8 "ppm:$E2E_TMP/box.ppm"
  ink=$(convert "$E2E_TMP/box.ppm" -colorspace Gray -threshold 40% -negate -format '%@' info:)
  [[ "$ink" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no text found in the box ($ink)"
  local left=${BASH_REMATCH[3]} right=$((BASH_REMATCH[3] + BASH_REMATCH[1]))
  [ "$left" -ge 6 ] && [ "$right" -le $((WIDTH - 6)) ] ||
    fail "the box's text spans columns $left to $right of its $WIDTH"
  echo "the box's text spans columns $left to $right of its $WIDTH"
}

# The size report, then the Japanese run's picture for comparison.
PIPSNIP_MINUTE=45 start_program "$program" "$pics/港の　夕日 1.jpg"
wait_for_window "Cut with Rubina!" 15 --onlyvisible >/dev/null
box=$(wait_for_window "$title" 30)
same_box "$box" none "Saved in Rubina style at 500 x 500."
text_inside "$box"
focus_window "$box"
xdotool key --clearmodifiers Return
ended
english=$(sha256sum "$pics/ルビナ ～ 港の　夕日 1.jpg" | cut -d' ' -f1)
rm "$pics/ルビナ ～ 港の　夕日 1.jpg"
echo "size report in English"

# Three pictures: the longest lines the program shows.
PIPSNIP_MINUTE=45 start_program "$program" "$pics/港の　夕日 1.jpg" "$pics/メモ.jpg" "$pics/ハート　絵.BMP"
box=$(wait_for_window Warning 60)
report="港の　夕日 1.jpg: Saved in Rubina style at 500 x 500.
メモ.jpg: $pics/メモ.jpg does not hold a picture in a format this program can read.
ハート　絵.BMP: Saved in Rubina style at 450 x 450."
title=Warning same_box "$box" warning "$report"
text_inside "$box"
focus_window "$box"
xdotool key --clearmodifiers Return
ended 1
[ "$(sha256sum "$pics/ルビナ ～ 港の　夕日 1.jpg" | cut -d' ' -f1)" = "$english" ] ||
  fail "the run of several saved another picture"
echo "report of three pictures in English, every line inside the box"

# The same picture in Japanese: the same file.
rm "$pics"/ルビナ*
LC_ALL=C.UTF-8 PIPSNIP_MINUTE=45 start_program "$program" "$pics/港の　夕日 1.jpg"
box=$(wait_for_window "ピップスニップ×４" 30)
focus_window "$box"
xdotool key --clearmodifiers Return
ended
[ "$(sha256sum "$pics/ルビナ ～ 港の　夕日 1.jpg" | cut -d' ' -f1)" = "$english" ] ||
  fail "the Japanese run saved another picture than the English one"
echo "the Japanese run saved the same file"

# The notice and the question; N answers No and nothing opens.
start_program "$program"
notice=$(wait_for_window "$title")
same_box "$notice" none "Drop a picture file onto the program's icon."
text_inside "$notice"
focus_window "$notice"
xdotool key --clearmodifiers Return
question=$(wait_for_window "Confirm")
text_inside "$question"
focus_window "$question"
xdotool key --clearmodifiers n
ended
echo "notice and question in English; N answered No"
