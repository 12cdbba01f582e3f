#!/usr/bin/env bash
# Damaged and hostile inputs through the heart edition on the headless desktop: each gives
# one error report, exit status 1 and no file; the rows named large-* are refused as too large,
# those named unsupported-* as a kind of picture that is not read (and no others),
# the rows named ok-* are still saved (status 0). Each row prints its time and peak memory.
# Arguments: the program, the sample photo.
. "$(dirname "$0")/headless.sh"
program=$1
photo=$2
export PIPSNIP_SCREEN=1280x800 PIPSNIP_MINUTE=0
require_tools convert python3 tiffcp heif-enc img2webp /usr/bin/time

in=$work/in
bash "$(dirname "$0")/make_damaged_inputs.sh" "$in" "$work" "$photo" || fail "the crafted files could not be made"
# An animation is stamped with its first frame, as other readers show it.
convert "$photo" -resize '800x600!' "$work/frame-1.png"
convert "$work/frame-1.png" -negate "$work/frame-2.png"
img2webp -loop 0 -lossy "$work/frame-1.png" -d 200 "$work/frame-2.png" -o "$in/ok-webp-animated.webp" >/dev/null 2>&1
mkfifo "$in/pipe.jpg"

for path in "$in"/*; do
  name=$(basename "$path")
  # Each picture alone in a folder of its own, so that what the run leaves is plain to see.
  folder=$work/run-$name
  mkdir "$folder"
  mv "$path" "$folder/"
  status=0
  /usr/bin/time -f '%e s, %M KiB peak' -o "$work/cost" timeout 20 "$program" "$folder/$name" >"$work/log" 2>&1 || status=$?
  cost=$(tail -1 "$work/cost" | awk '{ printf "%s s, %.0f MiB peak", $1, $3 / 1024 }')
  [ "$status" -ne 124 ] || fail "$name: the run did not end"
  reports=$(grep -c '^pipsnip: message box' "$work/log" || true)
  [ "$reports" -eq 1 ] || { cat "$work/log"; fail "$name: $reports message boxes"; }
  left=$(ls -A "$folder")
  case $name in
    ok-*)
      [ "$status" -eq 0 ] || { cat "$work/log"; fail "$name: status $status"; }
      grep -q 'のルビナ形式で保存しました' "$work/log" || fail "$name: not saved"
      [ "$(identify -format '%m %wx%h' "$folder/ルビナ ～ ${name%.*}.jpg")" = "JPEG 600x600" ] || fail "$name: no 600x600 JPEG"
      echo "$name: saved ($cost)" ;;
    *)
      [ "$status" -eq 1 ] || { cat "$work/log"; fail "$name: status $status"; }
      grep -q '^pipsnip: message box .*(error)' "$work/log" || { cat "$work/log"; fail "$name: no error report"; }
      ! grep -q '^pipsnip: beep' "$work/log" || fail "$name: beeped"
      [ "$left" = "$name" ] || fail "$name: the folder holds $left"
      case $name in
        large-*) grep -q '^pipsnip: message box .*イメージが大きすぎます' "$work/log" || { cat "$work/log"; fail "$name: not refused as too large"; } ;;
        unsupported-*) grep -q '^pipsnip: message box .*イメージには対応していません' "$work/log" || { cat "$work/log"; fail "$name: not refused as not supported"; } ;;
        *) ! grep -q '^pipsnip: message box .*イメージには対応していません' "$work/log" || fail "$name: refused as not supported" ;;
      esac
      echo "$name: $(grep '^pipsnip: message box' "$work/log" | sed 's/.*(error) //; s/ | .*//') ($cost)" ;;
  esac
done
