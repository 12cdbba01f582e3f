#!/usr/bin/env bash
# The heart edition in a Wayland session without X: under a headless weston (XWayland off) with
# DISPLAY unset, the program runs on Qt's Wayland platform, whether chosen by itself or asked for
# with PIPSNIP_BACKEND=qt. The compositor maps its window and its report box, the file it saves
# is byte for byte the one a headless run saves, and answering the box ends the program; without
# arguments the notice and the question come one after the other.
# Weston's headless mode has no input devices, so the boxes are answered over the accessibility
# bus (AT-SPI), as a screen reader would press their buttons.
# Arguments: the program.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/program_inputs.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$program")
title="ピップスニップ×４"
require_tools weston dbus-daemon cmp
require_atspi

wayland_client_environment
weston --backend=headless-backend.so --use-pixman --socket=pipsnip-e2e --width=1024 --height=768 \
  --idle-time=0 >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
poll 20 "weston did not start" test -S "$XDG_RUNTIME_DIR/pipsnip-e2e"
export WAYLAND_DISPLAY=pipsnip-e2e

{ read -r address && read -r pid; } < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1) ||
  fail "no session bus"
E2E_PIDS+=("$pid")
export DBUS_SESSION_BUS_ADDRESS=$address QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

pics="$E2E_TMP/写真 フォルダ"
make_pictures "$pics"
mkdir "$E2E_TMP/headless"

# answer <caption> <text> <button>: presses the button of the program's box once it shows.
answer() {
  "$py" "$here/atspi_box.py" "$name" "$1" "$2" "$3" 20 >>"$E2E_TMP/answers.log" 2>&1 ||
    fail "no box '$1: $2' to answer with $3 (answers.log)"
}

# mapped <title>: polls the program's protocol log until the compositor has mapped that window.
mapped() {
  poll 20 "the compositor did not map the window '$1'" "$py" "$here/wayland_mapped.py" "$E2E_TMP/program.log" "$1"
}

on_wayland() {
  ! grep -q '^pipsnip: .*headless' "$E2E_TMP/program.log" || fail "the program fell back to the headless backend"
  grep -q 'xdg_wm_base' "$E2E_TMP/program.log" || fail "the program did not speak to the compositor"
}

# Asked for with PIPSNIP_BACKEND=qt, and chosen by the program itself.
for case in "qt|45|港の　夕日 1.jpg|港の　夕日 1.jpg|500" "|10|ハート　絵.BMP|ハート　絵.jpg|450"; do
  IFS='|' read -r backend minute source output side <<<"$case"
  PIPSNIP_BACKEND=$backend PIPSNIP_MINUTE=$minute WAYLAND_DEBUG=1 start_program "$program" "$pics/$source"
  mapped "ルビナでカット！"
  mapped "$title"
  saved="$pics/ルビナ ～ $output"
  [ -f "$saved" ] || fail "no file $saved while the report is shown"
  answer "$title" "$side x $side のルビナ形式で保存しました。" OK
  wait_for_exit 15
  [ "$E2E_STATUS" -eq 0 ] || fail "the program ended with $E2E_STATUS"
  on_wayland

  cp "$pics/$source" "$E2E_TMP/headless/"
  env -u WAYLAND_DISPLAY PIPSNIP_BACKEND=headless PIPSNIP_MINUTE=$minute "$program" "$E2E_TMP/headless/$source" \
    >"$E2E_TMP/headless.log" 2>&1 || fail "the headless run failed"
  cmp "$saved" "$E2E_TMP/headless/ルビナ ～ $output" || fail "$output differs from the headless run's"
  echo "${backend:-chosen}: window and report mapped by the compositor; $output ($side x $side) as saved headless; ended on OK"
done

# Without arguments: the notice, then the question; No ends the program.
start_program env PIPSNIP_BACKEND= WAYLAND_DEBUG=1 "$program"
answer "$title" "アイコン（実行ファイル）上に画像ファイルをドロップしてください。" OK
answer "確認" "インフォメーションを参照しますか？" "いいえ(&N)"
wait_for_exit 15
[ "$E2E_STATUS" -eq 0 ] || fail "the program ended with $E2E_STATUS"
on_wayland
mapped "確認"
echo "no arguments: notice and question mapped and answered, ended on No"
