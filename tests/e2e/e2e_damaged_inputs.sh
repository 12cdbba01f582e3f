#!/usr/bin/env bash
# Damaged and hostile inputs through the heart edition on the headless desktop: each gives
# one error report, exit status 1 and no file; the rows named large-* are refused as too large,
# the rows named ok-* are still saved (status 0). Each row prints its time and peak memory.
# Arguments: the program, the sample photo.
. "$(dirname "$0")/headless.sh"
program=$1
photo=$2
export PIPSNIP_SCREEN=1280x800 PIPSNIP_MINUTE=0
require_tools convert python3 tiffcp heif-enc img2webp /usr/bin/time

in=$work/in
mkdir -p "$in"
convert "$photo" -resize 64x64 -interlace JPEG "$in/progressive-source.jpg"
convert "$photo" -interlace JPEG "$in/big-progressive-source.jpg"
convert "$photo" -compress JPEG -define tiff:rows-per-strip=100000 "$in/jpeg-source.tif"
convert "$photo" -resize 1000x1000 -compress None "$work/plain.tif"
tiffcp -c none -t -w 16 -l 16 "$work/plain.tif" "$in/tiles-source.tif"
convert "$photo" -resize '400x400!' "$work/heif.png"
heif-enc -q 50 -p preset=ultrafast -o "$in/heic-source.heic" "$work/heif.png" >/dev/null
heif-enc -A -q 50 -p speed=9 -o "$in/avif-source.avif" "$work/heif.png" >/dev/null
python3 "$(dirname "$0")/damaged_inputs.py" "$in" "$photo"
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
      esac
      echo "$name: $(grep '^pipsnip: message box' "$work/log" | sed 's/.*(error) //; s/ | .*//') ($cost)" ;;
  esac
done
