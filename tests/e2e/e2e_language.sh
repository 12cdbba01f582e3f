#!/usr/bin/env bash
# The heart edition on the headless desktop in the user's language: in Japanese (ja_JP.UTF-8),
# in English (en_US.UTF-8), in the C locale (C.UTF-8: the Japanese originals) and with
# LANGUAGE=en over a Japanese locale (English), the no-argument run, a save, two refusals and a
# run of several pictures show their catalogue's texts byte for byte; the saved files' names and
# bytes, and the exit statuses, are the same in every language.
# Argument: the program.
. "$(dirname "$0")/headless.sh"
program=$1
export PIPSNIP_SCREEN=1280x800
. "$(dirname "$0")/program_inputs.sh"
require_tools locale

# The locales the tests run in (scripts/setup.sh generates them).
for locale in ja_JP.utf8 en_US.utf8 C.utf8; do
  locale -a | grep -qx "$locale" || fail "the locale $locale is missing (scripts/setup.sh generates it)"
done

pics="$work/写真 フォルダ"
make_pictures "$pics"
printf 'no picture' >"$pics/メモ.jpg"
printf 'a note' >"$pics/メモ.txt"
locked="$work/鍵 フォルダ"
make_locked_folder "$locked" "$pics/港の　夕日 1.jpg"

# texts <ja|en>: sets the expected texts of that catalogue.
texts() {
  if [ "$1" = ja ]; then
    title="ピップスニップ×４" confirm="確認" warning="警告" yes="はい(&Y)" no="いいえ(&N)"
    notice="アイコン（実行ファイル）上に画像ファイルをドロップしてください。"
    question="インフォメーションを参照しますか？"
    saved() { echo "$1 x $1 のルビナ形式で保存しました。"; }
    not_a_picture() { echo "$1 は読み込める画像ではありません (読み込めるのは .bmp .jpg .jpeg .png .webp .heic .heif .avif .gif .tif .tiff の画像です)"; }
    unreadable() { echo "$1 の中身は、このプログラムが読める形式の画像ではありません."; }
    cannot_create() { echo "ファイル $1 を作成できません."; }
  else
    title="Pipsnip ×4" confirm="Confirm" warning="Warning" yes="&Yes" no="&No"
    notice="Drop a picture file onto the program's icon."
    question="Would you like to see the information page?"
    saved() { echo "Saved in Rubina style at $1 x $1."; }
    not_a_picture() { echo "$1 is not a picture this program can read (it reads .bmp .jpg .jpeg .png .webp .heic .heif .avif .gif .tif .tiff pictures)"; }
    unreadable() { echo "$1 does not hold a picture in a format this program can read."; }
    cannot_create() { echo "Cannot create the file $1."; }
  fi
}

# run <status> <command...>: runs until it ends by itself (60 s at most) with that status;
# its standard error in $work/run.log.
run() {
  local want=$1 status=0
  shift
  timeout 60 "$@" >"$work/run.log" 2>&1 || status=$?
  [ "$status" -eq "$want" ] || { cat "$work/run.log"; fail "$* ended with $status, not $want"; }
}

# expect_lines <lines...>: the program's lines, exactly these in this order.
expect_lines() {
  local want got
  want=$(printf '%s\n' "$@")
  got=$(grep '^pipsnip: ' "$work/run.log" | grep -v 'backend' || true)
  [ "$got" = "$want" ] || fail "$setting: the program printed:
$got
instead of:
$want"
}

box() { echo "pipsnip: message box [$title] ($1) $2 | [OK] -> OK"; }
# The report of a run of several in which a picture failed.
warning_box() { echo "pipsnip: message box [$warning] (warning) $1 | [OK] -> OK"; }

first_sum=
for case in "ja|LC_ALL=ja_JP.UTF-8" "en|LC_ALL=en_US.UTF-8" "ja|LC_ALL=C.UTF-8" "en|LANG=ja_JP.UTF-8 LANGUAGE=en"; do
  IFS='|' read -r catalogue setting <<<"$case"
  texts "$catalogue"
  read -ra assignments <<<"$setting"
  in_language=(env -u LC_ALL -u LANGUAGE -u LANG -u LC_MESSAGES "${assignments[@]}")

  run 0 "${in_language[@]}" "$program"
  expect_lines "pipsnip: beep" "$(box none "$notice")" \
    "pipsnip: message box [$confirm] (question) $question | [$yes] [$no] -> $no"

  rm -f "$pics"/ルビナ*
  PIPSNIP_MINUTE=45 run 0 "${in_language[@]}" "$program" "$pics/港の　夕日 1.jpg"
  expect_lines "pipsnip: beep" "$(box none "$(saved 500)")"
  sum=$(sha256sum "$pics/ルビナ ～ 港の　夕日 1.jpg" | cut -d' ' -f1)
  [ -z "$first_sum" ] || [ "$sum" = "$first_sum" ] || fail "$setting: the saved picture differs from the first language's"
  first_sum=$sum

  run 1 "${in_language[@]}" "$program" "$pics/メモ.txt"
  expect_lines "$(box error "$(not_a_picture "$pics/メモ.txt")")"
  PIPSNIP_MINUTE=30 run 1 "${in_language[@]}" "${RUN_LOCKED[@]}" "$locked/港の　夕日 1.jpg"
  expect_lines "$(box error "$(cannot_create "$locked/ルビナ ～ 港の　夕日 1.jpg")")"

  rm -f "$pics"/ルビナ*
  PIPSNIP_MINUTE=10 run 1 "${in_language[@]}" "$program" "$pics/港の　夕日 1.jpg" "$pics/メモ.jpg" "$pics/ハート　絵.BMP"
  expect_lines "pipsnip: beep" "pipsnip: beep" \
    "$(warning_box "港の　夕日 1.jpg: $(saved 500)\\nメモ.jpg: $(unreadable "$pics/メモ.jpg")\\nハート　絵.BMP: $(saved 450)")"
  [ "$(sha256sum "$pics/ルビナ ～ 港の　夕日 1.jpg" | cut -d' ' -f1)" = "$first_sum" ] ||
    fail "$setting: the picture saved in a run of several differs"
  [ "$(cd "$pics" && ls ルビナ*)" = "ルビナ ～ ハート　絵.jpg
ルビナ ～ 港の　夕日 1.jpg" ] || fail "$setting: the folder holds $(ls "$pics")"
  echo "$setting: notice, question, save, two refusals and three pictures in the $catalogue texts; same files"
done
