#!/usr/bin/env bash
# The heart edition on X11 (Qt backend under Xvfb): pictures whose paths hold blanks and
# full-width characters slide in and are saved beside them, the report box shows the size and
# closing it ends the program; without arguments the notice and the question come, No opens
# nothing and Yes opens the information page; closing during the slide saves nothing; a folder
# without write permission gives the error report and no file.
# Arguments: the program, then programprobe (reference boxes and polite closing).
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/program_inputs.sh"
program=$1
probe=$2
# A wide screen makes the slide long enough to catch it with a click.
start_xvfb 4096x768
export PIPSNIP_BACKEND=qt
hold_display

# The desktop's address handler is a stand-in that notes what it is asked to open.
mkdir -p "$E2E_TMP/bin"
cat >"$E2E_TMP/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$#:\$1" >>"$E2E_TMP/opened"
SCRIPT
chmod +x "$E2E_TMP/bin/xdg-open"
export PATH="$E2E_TMP/bin:$PATH"

title="ピップスニップ×４"
pics="$E2E_TMP/写真 フォルダ"
make_pictures "$pics"
chmod 755 "$E2E_TMP" "$pics"

press() {
  focus_window "$1"
  xdotool key --clearmodifiers "$2"
}

# Pictures with blanks and full-width characters in their paths, from the left and the right.
for case in "45|港の　夕日 1.jpg|港の　夕日 1.jpg|500" "10|ハート　絵.BMP|ハート　絵.jpg|450"; do
  IFS='|' read -r minute source output side <<<"$case"
  PIPSNIP_MINUTE=$minute start_program "$program" "$pics/$source"
  box=$(wait_for_window "$title")
  saved="$pics/ルビナ ～ $output"
  [ -f "$saved" ] || fail "no file $saved"
  [ "$(identify -format '%m %wx%h' "$saved")" = "JPEG ${side}x${side}" ] || fail "$saved is not a ${side}x${side} JPEG"
  same_box "$box" none "$side x $side のルビナ形式で保存しました。"
  press "$box" Return
  wait_for_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "the program ended with $E2E_STATUS"
  echo "saved $(basename "$saved"), report of $side x $side, ended on OK"
done

# Without arguments: the notice, then the question; No opens nothing, Yes the encoded address.
# The copy keeps the Qt backend module where a program finds it: ../lib/pipsnip/modules beside
# its folder.
mkdir -p "$E2E_TMP/bin" "$E2E_TMP/lib/pipsnip/modules"
cp "$program" "$E2E_TMP/bin/ピップ heart"
ln -s "$(cd "$(dirname "$program")/../lib/pipsnip/modules" && pwd)/pipsnip-qt.so" "$E2E_TMP/lib/pipsnip/modules/"
for answer in Escape y; do
  start_program "$E2E_TMP/bin/ピップ heart"
  notice=$(wait_for_window "$title")
  ! xdotool search --name "^確認\$" >/dev/null 2>&1 || fail "the question came before the notice was closed"
  press "$notice" Return
  question=$(wait_for_window "確認")
  press "$question" "$answer"
  wait_for_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "the program ended with $E2E_STATUS"
done
poll 10 "the address handler was not started" test -s "$E2E_TMP/opened"
opened=$(cat "$E2E_TMP/opened")
[ "$opened" = "1:https://pipsnip.example.org/info.php?pf=w&sn=%E3%83%94%E3%83%83%E3%83%97%20heart" ] \
  || fail "opened: '$opened'"
echo "no arguments: notice, question; No opened nothing, Yes opened $opened"

# Closing the window with its close button during the slide ends the program and saves nothing.
# The program is held still while a first click is queued for it (the toolkit takes input before
# the next tick), then clicked again and again: on the wide screen the slide lasts long enough.
rm -f "$pics/ルビナ ～ 港の　夕日 1.jpg"
PIPSNIP_MINUTE=45 start_program "$program" "$pics/港の　夕日 1.jpg"
window=$(wait_for_window "ルビナでカット！" 15 --onlyvisible)
kill -STOP "$E2E_PROGRAM"
[ ! -e "$pics/ルビナ ～ 港の　夕日 1.jpg" ] || fail "the slide ended before the test saw the window"
eval "$(xdotool getwindowgeometry --shell "$window" | grep '^X=')"
[ "$X" -lt $(( (4096 - 506) / 2 )) ] || fail "the window had arrived at $X before the click"
"$probe" click "$window" -12 11 0 >"$E2E_TMP/click.log"
kill -CONT "$E2E_PROGRAM"
"$probe" click "$window" -12 11 10 >>"$E2E_TMP/click.log"
wait_for_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "the program ended with $E2E_STATUS"
[ ! -e "$pics/ルビナ ～ 港の　夕日 1.jpg" ] || fail "closing during the slide saved a file"
echo "closed during the slide ($(tr '\n' ' ' <"$E2E_TMP/click.log")): nothing saved"

# A folder the user may not write to: the error report, no file, and the run ends on OK.
locked="$E2E_TMP/鍵 フォルダ"
make_locked_folder "$locked" "$pics/港の　夕日 1.jpg"
PIPSNIP_MINUTE=45 start_program "${RUN_LOCKED[@]}" "$locked/港の　夕日 1.jpg"
box=$(wait_for_window "$title")
same_box "$box" error "ファイル $locked/ルビナ ～ 港の　夕日 1.jpg を作成できません."
press "$box" Return
wait_for_exit 10
[ "$E2E_STATUS" -eq 1 ] || fail "the program ended with $E2E_STATUS after the error report"
[ "$(ls -A "$locked")" = "港の　夕日 1.jpg" ] || fail "the locked folder holds: $(ls -A "$locked")"
echo "no write permission: error report, no file"
