#!/usr/bin/env bash
# The heart edition at device pixel ratio 2 (QT_SCALE_FACTOR=2) under a window manager
# (openbox): the window and its frame are shown at twice their size, pixel for pixel what ratio
# 1 shows, the heart four times the pixels, the report about twice as wide, the slide in steps
# of 64 device pixels, and the saved file is byte for byte the one ratio 1 saves; the close
# button takes the click at its doubled place. A ratio of 1.5 is shown at 1.
# Arguments: the program, then programprobe.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/program_inputs.sh"
program=$1
probe=$2
start_xvfb 4096x1536
hold_display
start_wm openbox

title="ピップスニップ×４"
pics="$E2E_TMP/写真 フォルダ"
make_pictures "$pics"
picture="$pics/港の　夕日 1.jpg"
saved="$pics/ルビナ ～ 港の　夕日 1.jpg"

# stable_capture <file> <geometry>: the screen's area, once two captures in a row agree.
stable_capture() {
  local deadline=$((SECONDS + 10))
  import -window root -crop "$2" -depth 8 "ppm:$1"
  until import -window root -crop "$2" -depth 8 "ppm:$1.next" &&
      [ "$(compare -metric AE "$1" "$1.next" null: 2>&1 || true)" = "0" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the screen does not settle"
    mv "$1.next" "$1"
    sleep 0.05
  done
}

# run <scale>: one run on the JPEG at that QT_SCALE_FACTOR. Leaves the window's geometry in
# W_<n>, H_<n> (n: the scale without its dot), the report's width in BOX_<n>, its capture in window-<n>.ppm, its positions in
# track-<n> and the saved file as saved-<n>.jpg.
run() {
  local scale=$1 n=${1//./} window box X Y WIDTH HEIGHT
  QT_SCALE_FACTOR=$scale PIPSNIP_MINUTE=45 start_program "$program" "$picture"
  track_window "ルビナでカット！" "$E2E_TMP/track-$n" "$probe"
  window=$TRACKED
  # The report is measured once it is shown and its size has settled: Qt may create it at
  # another size before it lays it out.
  box=$(wait_for_window "$title" 15 --onlyvisible)
  local last= deadline=$((SECONDS + 10))
  until geometry "$box" && [ "$WIDTH" = "$last" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the report's size does not settle"
    last=$WIDTH
    sleep 0.05
  done
  printf -v "BOX_$n" %s "$WIDTH"
  # The report is moved off the window, so that the whole window shows.
  xdotool windowmove "$box" 0 0
  geometry "$window"
  printf -v "W_$n" %s "$WIDTH"
  printf -v "H_$n" %s "$HEIGHT"
  stable_capture "$E2E_TMP/window-$n.ppm" "${WIDTH}x${HEIGHT}+$X+$Y"
  focus_window "$box"
  xdotool key --clearmodifiers Return
  wait_for_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "the run at scale $scale ended with $E2E_STATUS"
  mv "$saved" "$E2E_TMP/saved-$n.jpg"
}

# step <n>: the slide's step in device pixels, when every move seen is a whole number of them
# (a busy machine may show two steps as one); else the moves seen. The probe's lines also change
# when only what the screen shows changes: the positions are counted, from the third on.
step() {
  awk 'k && $1 == last { next }
    { if (++k > 2) { d[++n] = $1 - last; if (!min || d[n] < min) min = d[n] } last = $1 }
    END { for (i = 1; i <= n; i++) if (d[i] % min) bad = 1
          if (bad || !n) { for (i = 1; i <= n; i++) printf "%d ", d[i] } else print min }' "$E2E_TMP/track-$1"
}

# heart <n> <ratio>: how many pixels of the window's client area are not white (the heart's
# area; it spans the whole client area, so its extent alone would say little).
heart() {
  local w_var="W_$1" h_var="H_$1"
  local width=${!w_var} height=${!h_var} ratio=$2
  local side=$((width - 6 * ratio)) top=$((height - width + 3 * ratio))
  convert "$E2E_TMP/window-$1.ppm" -crop "${side}x${side}+$((3 * ratio))+$top" +repage \
    -fill black +opaque white -format "%[fx:$side * $side - round(mean * w * h)]" info:
}

run 1
run 2
cmp -s "$E2E_TMP/saved-1.jpg" "$E2E_TMP/saved-2.jpg" || fail "the file saved at ratio 2 differs from the one at ratio 1"
[ "$W_2" -eq $((2 * W_1)) ] && [ "$H_2" -eq $((2 * H_1)) ] ||
  fail "the window is ${W_2}x${H_2} at ratio 2, ${W_1}x${H_1} at ratio 1"
convert "$E2E_TMP/window-1.ppm" -sample 200% "$E2E_TMP/window-1x2.ppm"
differ=$(compare -metric AE "$E2E_TMP/window-1x2.ppm" "$E2E_TMP/window-2.ppm" null: 2>&1 || true)
[ "$differ" = "0" ] || fail "the window at ratio 2 is not the one at ratio 1 doubled ($differ pixels differ)"
heart_1=$(heart 1 1)
heart_2=$(heart 2 2)
[ "$heart_1" -gt 100000 ] && [ "$heart_2" -eq $((4 * heart_1)) ] ||
  fail "the heart covers $heart_2 pixels at ratio 2, $heart_1 at 1"
# Qt lays the box out anew at the larger font, so its size is about, not exactly, doubled.
[ $((BOX_2 * 10)) -ge $((BOX_1 * 18)) ] && [ $((BOX_2 * 10)) -le $((BOX_1 * 22)) ] ||
  fail "the report is $BOX_2 wide at ratio 2, $BOX_1 at ratio 1"
[ "$(step 1)" = "32" ] || fail "steps at ratio 1: $(step 1)"
[ "$(step 2)" = "64" ] || fail "steps at ratio 2: $(step 2)"
echo "ratio 2: window ${W_2}x${H_2} (${W_1}x${H_1} at 1), the ratio-1 window doubled pixel for pixel, heart of $heart_2 pixels ($heart_1 at 1), steps of 64, report $BOX_2 wide ($BOX_1 at 1), the same file saved"

run 1.5
cmp -s "$E2E_TMP/saved-1.jpg" "$E2E_TMP/saved-15.jpg" || fail "the file saved at ratio 1.5 differs"
[ "${W_15}x$H_15" = "${W_1}x$H_1" ] || fail "the window is ${W_15}x$H_15 at ratio 1.5"
[ "$(step 15)" = "32" ] || fail "steps at ratio 1.5: $(step 15)"
echo "ratio 1.5: shown as at 1"

# The close button, at the right of the caption bar, takes a click at twice its place: the run
# ends and saves nothing. The program is held while a first click is queued for it.
QT_SCALE_FACTOR=2 PIPSNIP_MINUTE=45 start_program "$program" "$picture"
window=$(wait_for_window "ルビナでカット！" 15 --onlyvisible)
kill -STOP "$E2E_PROGRAM"
[ ! -e "$saved" ] || fail "the slide ended before the test saw the window"
"$probe" click "$window" -24 22 0 >"$E2E_TMP/click.log"
kill -CONT "$E2E_PROGRAM"
"$probe" click "$window" -24 22 10 >>"$E2E_TMP/click.log"
wait_for_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "the program ended with $E2E_STATUS"
[ ! -e "$saved" ] || fail "the click on the close button at ratio 2 did not close the window"
echo "ratio 2: the close button closes at its doubled place"
