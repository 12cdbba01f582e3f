#!/usr/bin/env bash
# The heart edition, headless, on every format fixture (tests/fixtures/formats/make_pictures.sh):
# each is stamped, and the middle square it saves matches a reference that ImageMagick decodes
# (on white), cuts and compresses the same way, inside the suit away from its outline. A file
# that is no picture is refused once, naming it; BMP and JPEG outputs stay byte for byte what
# they were. The same scene with an orientation or a colour profile in each format matches the
# JPEG it was made from, turned upright and converted to sRGB by ImageMagick.
# Arguments: the program, the fixtures' folder, the heart's suit mask, the sample scene, the
# folder of the JPEG pictures with orientation and profiles.
. "$(dirname "$0")/headless.sh"
program=$1
fixtures=$2
mask=$3
scene=$4
meta=$5
export PIPSNIP_SCREEN=1280x800 PIPSNIP_MINUTE=30
require_tools convert compare identify sha256sum

# The suit's inside, 12 pixels away from the outline, where JPEG blocks hold only picture.
convert "$mask" -fill white -opaque black -fill black +opaque white -morphology Erode Disk:12 "$work/inside.png"
inside=$(identify -format '%[fx:mean]' "$work/inside.png")

# stamp <file>: runs the program on a copy of <file>; prints what it reported.
stamp() {
  local log=$work/run.log status=0
  cp "$1" "$work/"
  timeout 60 "$program" "$work/$(basename "$1")" >"$log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$log"; fail "$1: the program ended with $status"; }
  grep '^pipsnip: message box' "$log" || true
}

saved_box="pipsnip: message box [ピップスニップ×４] (none) 600 x 600 のルビナ形式で保存しました。 | [OK] -> OK"
# check <picture> <reference picture> [ImageMagick operations]: stamps the picture; its saved
# middle square must match the reference's, cut and compressed the same way.
check() {
  local picture=$1 reference=$2 name error
  shift 2
  name=$(basename "$picture")
  [ "$(stamp "$picture")" = "$saved_box" ] || fail "$name was not stamped: $(cat "$work/run.log")"
  convert "$reference[0]" "$@" -background white -alpha remove -alpha off -gravity center -crop 600x600+0+0 +repage \
    -quality 80 -sampling-factor 2x2 -define jpeg:dct-method=float "$work/reference.jpg"
  # The mean difference inside, in levels of 255: about 0.01 for the same pixels, above 1
  # for a picture one pixel out of place.
  error=$(convert "$work/ルビナ ～ ${name%.*}.jpg" "$work/reference.jpg" -compose difference -composite \
    "$work/inside.png" -compose multiply -composite -colorspace gray -format "%[fx:mean * 255 / $inside]" info:)
  awk -v e="$error" 'BEGIN { exit !(e < 0.2) }' || fail "$name: the middle square differs by $error levels"
  echo "$name: stamped, $error levels from the reference"
}
for picture in "$fixtures"/png-{rgb,alpha,16-interlaced,palette,grey}.png "$fixtures"/webp-{lossy,lossless-alpha}.webp \
  "$fixtures"/heic.heic "$fixtures"/heic-grid.heic "$fixtures"/avif.avif "$fixtures"/gif-*.gif \
  "$fixtures"/tiff-{strips,tiles,alpha}.tif "$fixtures"/mislabelled-*; do
  check "$picture" "$picture"
done
# HEIF's rotation and mirroring, against the unturned file turned by ImageMagick.
check "$fixtures/heic-turned.heic" "$fixtures/heic.heic" -rotate -90
check "$fixtures/heic-turned-mirrored.heic" "$fixtures/heic.heic" -rotate -90 -flip

# Orientation and colour: against the JPEG each was made from, upright and in sRGB, white
# outside the heart; the root-mean-square difference stays within JPEG error (about 0.02),
# where a picture on its side or left unconverted is beyond 0.05.
convert "$mask" -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' "$work/outside.png"
cases=()
for n in 1 2 3 4 5 6 7 8; do cases+=("png-orientation-$n.png:orientation-$n.jpg"); done
cases+=(webp-orientation-6.webp:orientation-6.jpg tiff-orientation-5.tif:orientation-5.jpg
  tiff-orientation-8.tif:orientation-8.jpg png-p3.png:p3.jpg webp-adobe.webp:adobe.jpg heic-p3.heic:p3.jpg
  tiff-adobe.tif:adobe.jpg tiff-orientation-5-12.tif:orientation-5.jpg tiff-adobe-12.tif:adobe.jpg)
for case in "${cases[@]}"; do
  name=${case%%:*}
  [ "$(stamp "$fixtures/$name")" = "$saved_box" ] || fail "$name was not stamped: $(cat "$work/run.log")"
  convert "$meta/${case#*:}" -auto-orient +repage -black-point-compensation -intent Perceptual \
    -profile "$meta/srgb.icc" -gravity center -crop 600x600+0+0 +repage "$work/outside.png" -compose Lighten \
    -composite "$work/reference.png"
  out=$(compare -metric RMSE "$work/ルビナ ～ ${name%.*}.jpg" "$work/reference.png" null: 2>&1) || [ $? -eq 1 ] ||
    fail "compare: $out"
  error=$(sed -n 's/.*(\(.*\)).*/\1/p' <<<"$out")
  awk -v e="$error" 'BEGIN { exit !(e < 0.035) }' || fail "$name: differs from the upright sRGB reference by $error"
  echo "$name: matches the upright sRGB reference (RMSE $error)"
done

# Content that is no picture, under an accepted extension: one report naming the file.
printf 'no picture at all\n' >"$work/text.png"
want="pipsnip: message box [ピップスニップ×４] (error) $work/text.png の中身は、このプログラムが読める形式の画像ではありません. | [OK] -> OK"
[ "$(stamp "$work/text.png")" = "$want" ] || fail "text.png: $(cat "$work/run.log")"
echo "text.png: refused once"

# Today's outputs, unchanged: the sample scene as JPEG and as BMP.
mkdir -p "$work/jpeg" "$work/bmp"
cp "$scene" "$work/jpeg/harbour.jpg"
convert "$scene" "BMP3:$work/bmp/harbour.bmp"
for source in "$work/jpeg/harbour.jpg" "$work/bmp/harbour.bmp"; do
  timeout 60 "$program" "$source" >"$work/run.log" 2>&1 || fail "$source: $(cat "$work/run.log")"
  sum=$(sha256sum "$(dirname "$source")/ルビナ ～ harbour.jpg" | cut -d' ' -f1)
  [ "$sum" = 6656ab981dea63d3df4171d33114f730ee1f0f69e8a1a97f8f4ccd20f411633d ] ||
    fail "$source: the saved file changed ($sum)"
done
echo "BMP and JPEG: saved byte for byte as before"
