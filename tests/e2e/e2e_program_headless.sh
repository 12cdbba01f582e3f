#!/usr/bin/env bash
# The heart edition on the headless desktop, which prints the beep and each message box (answered
# as Esc would answer it) on standard error: pictures with blanks and full-width characters in
# their paths are saved beside them with the beep before the report, and the run ends by itself;
# without arguments: beep, notice, question, nothing opened; a folder without write permission:
# the error report, no beep and no file.
# Argument: the program.
. "$(dirname "$0")/headless.sh"
program=$1
export PIPSNIP_SCREEN=1280x800
. "$(dirname "$0")/program_inputs.sh"

# run <log> <command...>: runs until it ends by itself (60 s at most); its status must be
# $want_status (0 unless set: 1 after an error report).
run() {
  local log=$1 status=0
  shift
  timeout 60 "$@" >"$log" 2>&1 || status=$?
  [ "$status" -eq "${want_status:-0}" ] || { cat "$log"; fail "$* ended with $status"; }
}

# expect_lines <log> <lines...>: the log's lines from the program, exactly these in this order.
expect_lines() {
  local log=$1
  shift
  local want got
  want=$(printf '%s\n' "$@")
  got=$(grep '^pipsnip: ' "$log" | grep -v 'backend' || true)
  [ "$got" = "$want" ] || fail "the program printed:
$got
instead of:
$want"
}

box() { echo "pipsnip: message box [ピップスニップ×４] ($1) $2 | [OK] -> OK"; }
# The report of a run of several in which a picture failed.
warning_box() { echo "pipsnip: message box [警告] (warning) $1 | [OK] -> OK"; }

pics="$work/写真 フォルダ"
make_pictures "$pics"

for case in "45|港の　夕日 1.jpg|港の　夕日 1.jpg|500" "10|ハート　絵.BMP|ハート　絵.jpg|450"; do
  IFS='|' read -r minute source output side <<<"$case"
  PIPSNIP_MINUTE=$minute run "$work/run.log" "$program" "$pics/$source"
  expect_lines "$work/run.log" "pipsnip: beep" "$(box none "$side x $side のルビナ形式で保存しました。")"
  saved="$pics/ルビナ ～ $output"
  [ "$(identify -format '%m %wx%h' "$saved")" = "JPEG ${side}x${side}" ] || fail "$saved is not a ${side}x${side} JPEG"
  echo "saved $(basename "$saved"): $side x $side"
done

# Given split, a name with blanks is still the one picture (its halves name no file).
PIPSNIP_MINUTE=45 run "$work/run.log" "$program" "$work/写真" "フォルダ/港の　夕日" "1.jpg"
expect_lines "$work/run.log" "pipsnip: beep" "$(box none "500 x 500 のルビナ形式で保存しました。")"
echo "a name with blanks given split: one picture, saved"

# Three pictures at once, the second no picture at all: two files, a beep for each, one report
# with a line per picture and the warning icon, status 1.
rm -f "$pics"/ルビナ*
printf 'no picture' >"$pics/メモ.jpg"
PIPSNIP_MINUTE=10 want_status=1 run "$work/run.log" "$program" "$pics/港の　夕日 1.jpg" "$pics/メモ.jpg" \
  "$pics/ハート　絵.BMP"
expect_lines "$work/run.log" "pipsnip: beep" "pipsnip: beep" "$(warning_box "港の　夕日 1.jpg: 500 x 500 のルビナ形式で保存しました。\\nメモ.jpg: $pics/メモ.jpg の中身は、このプログラムが読める形式の画像ではありません.\\nハート　絵.BMP: 450 x 450 のルビナ形式で保存しました。")"
[ "$(ls "$pics" | grep -c '^ルビナ')" -eq 2 ] || fail "the three pictures gave: $(ls "$pics")"
for saved in "港の　夕日 1.jpg:500" "ハート　絵.jpg:450"; do
  [ "$(identify -format '%m %wx%h' "$pics/ルビナ ～ ${saved%:*}")" = "JPEG ${saved#*:}x${saved#*:}" ] ||
    fail "ルビナ ～ ${saved%:*} is not a ${saved#*:}x${saved#*:} JPEG"
done
rm "$pics/メモ.jpg"
echo "three pictures: two saved, one report of three lines, status 1"

# Several pictures, a table of cases: <arguments (| between them, relative to the folder)>,
# <the report's lines (| between them)>, <the files the folder holds afterwards (| between
# them)>. A missing file, a folder and an unreadable file are each a line of the report and
# the others are saved; stamps that would share a name are numbered in the order given; a
# picture named like another's stamp is never written over. Run as nobody where root would
# read the unreadable file.
several="$work/複数"
several_case() {
  local args=$1 lines=$2 files=$3 arguments=() report="" want_box
  rm -rf "$several"
  mkdir -p "$several/フォルダ.jpg"
  cp "$pics/港の　夕日 1.jpg" "$several/x.jpg"
  cp "$pics/港の　夕日 1.jpg" "$several/x.JPG"
  cp "$pics/ハート　絵.BMP" "$several/x.bmp"
  cp "$pics/港の　夕日 1.jpg" "$several/a.jpg"
  cp "$pics/ハート　絵.BMP" "$several/ルビナ ～ a.jpg"
  cp "$pics/港の　夕日 1.jpg" "$several/読めない.jpg"
  chmod 000 "$several/読めない.jpg"
  chmod 777 "$several"
  local before
  before=$(md5sum "$several/ルビナ ～ a.jpg")
  IFS='|' read -r -a arguments <<<"$args"
  arguments=("${arguments[@]/#/$several/}")
  IFS='|' read -r -a lines <<<"$lines"
  for line in "${lines[@]}"; do report+="${report:+\\n}${line//@/$several}"; done
  local beeps=() failed=0 status=0
  for line in "${lines[@]}"; do
    if [[ "$line" == *しました。 ]]; then beeps+=("pipsnip: beep"); else failed=1; fi
  done
  want_box=$(box none "$report")
  [ "$failed" -eq 0 ] || want_box=$(warning_box "$report")
  local run_as=()
  [ "$(id -u)" -ne 0 ] || run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp)
  chmod 755 "$work"
  timeout 60 env PIPSNIP_MINUTE=10 "${run_as[@]}" "$program" "${arguments[@]}" >"$work/run.log" 2>&1 || status=$?
  [ "$status" -eq "$failed" ] || { cat "$work/run.log"; fail "$args ended with $status"; }
  expect_lines "$work/run.log" "${beeps[@]}" "$want_box"
  [ "$(ls "$several" | tr '\n' '|')" = "$files|" ] || fail "$args left: $(ls "$several" | tr '\n' '|')"
  [ "$(md5sum "$several/ルビナ ～ a.jpg")" = "$before" ] || fail "$args wrote over the picture ルビナ ～ a.jpg"
  echo "several: $args: ${#lines[@]} lines, status $status"
}
several_case "x.jpg|なし.jpg|フォルダ.jpg|読めない.jpg|x.bmp" \
  "x.jpg: 500 x 500 のルビナ形式で保存しました。|なし.jpg: ファイル @/なし.jpg が見つかりません.|フォルダ.jpg: ファイル @/フォルダ.jpg が見つかりません.|読めない.jpg: ファイル @/読めない.jpg は開けません.|x.bmp: 450 x 450 のルビナ形式で保存しました。" \
  "a.jpg|x.JPG|x.bmp|x.jpg|フォルダ.jpg|ルビナ ～ a.jpg|ルビナ ～ x (2).jpg|ルビナ ～ x.jpg|読めない.jpg"
several_case "x.bmp|x.jpg|x.JPG|a.jpg|ルビナ ～ a.jpg" \
  "x.bmp: 450 x 450 のルビナ形式で保存しました。|x.jpg: 500 x 500 のルビナ形式で保存しました。|x.JPG: 500 x 500 のルビナ形式で保存しました。|a.jpg: 500 x 500 のルビナ形式で保存しました。|ルビナ ～ a.jpg: 450 x 450 のルビナ形式で保存しました。" \
  "a.jpg|x.JPG|x.bmp|x.jpg|フォルダ.jpg|ルビナ ～ a (2).jpg|ルビナ ～ a.jpg|ルビナ ～ x (2).jpg|ルビナ ～ x (3).jpg|ルビナ ～ x.jpg|ルビナ ～ ルビナ ～ a.jpg|読めない.jpg"

run "$work/run.log" "$program"
expect_lines "$work/run.log" "pipsnip: beep" \
  "$(box none "アイコン（実行ファイル）上に画像ファイルをドロップしてください。")" \
  "pipsnip: message box [確認] (question) インフォメーションを参照しますか？ | [はい(&Y)] [いいえ(&N)] -> いいえ(&N)"
echo "no arguments: beep, notice, question answered No, nothing opened"

locked="$work/鍵 フォルダ"
make_locked_folder "$locked" "$pics/港の　夕日 1.jpg"
PIPSNIP_MINUTE=30 want_status=1 run "$work/run.log" "${RUN_LOCKED[@]}" "$locked/港の　夕日 1.jpg"
expect_lines "$work/run.log" "$(box error "ファイル $locked/ルビナ ～ 港の　夕日 1.jpg を作成できません.")"
[ "$(ls -A "$locked")" = "港の　夕日 1.jpg" ] || fail "the locked folder holds: $(ls -A "$locked")"
echo "no write permission: error report, no beep, no file, status 1"
