#!/usr/bin/env bash
# The heart edition, headless, on pictures with an EXIF orientation and with embedded colour
# profiles: each saved square must match the middle square of the picture turned upright and
# converted to sRGB by ImageMagick, cut to the heart (within JPEG error); pictures that are
# sRGB (untagged, tagged sRGB, orientation 1) must give byte for byte the same file.
# Arguments: the program, the fixtures' folder, the heart mask, the untagged scene.
. "$(dirname "$0")/headless.sh"
program=$1 fixtures=$2 mask=$3 scene=$4
require_tools convert compare identify
export PIPSNIP_SCREEN=1280x800 PIPSNIP_MINUTE=7

# stamp <picture>: runs the program on a copy of the picture in the work folder (60 s at most);
# prints the saved file's path (each picture's name is its own).
stamp() {
  local name status=0
  name=$(basename "$1")
  cp "$1" "$work/$name"
  timeout 60 "$program" "$work/$name" >"$work/run.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$work/run.log" >&2; fail "$name: the program ended with $status"; }
  local saved="$work/ルビナ ～ ${name%.*}.jpg"
  [ -f "$saved" ] || fail "$name: nothing saved"
  echo "$saved"
}

# White outside the heart, black inside: lightening a square with it leaves the heart's part.
convert "$mask" -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' "$work/outside.png"

# reference <picture> <out.png>: upright, in sRGB, its middle 600 x 600 square, white outside the heart.
reference() {
  convert "$1" -auto-orient +repage -black-point-compensation -intent Perceptual -profile "$fixtures/srgb.icc" \
    -gravity center -crop 600x600+0+0 +repage "$work/outside.png" -compose Lighten -composite "$2"
}

# rmse <a> <b>: the normalised root-mean-square difference, 0 to 1 (compare's status only
# says whether the pictures differ at all).
rmse() {
  local out
  out=$(compare -metric RMSE "$1" "$2" null: 2>&1) || [ $? -eq 1 ] || fail "compare: $out"
  sed -n 's/.*(\(.*\)).*/\1/p' <<<"$out"
}

# Within JPEG error: quality 80 on the scene's detail stays near 0.02; a picture lying on its
# side or mirrored is beyond 0.1.
limit=0.035
declare -A saved
for name in orientation-{1..8} p3 adobe cmyk srgb; do
  saved[$name]=$(stamp "$fixtures/$name.jpg")
  [ "$(identify -format '%wx%h' "${saved[$name]}")" = "600x600" ] || fail "$name: not 600 x 600"
  reference "$fixtures/$name.jpg" "$work/$name-reference.png"
  error=$(rmse "${saved[$name]}" "$work/$name-reference.png")
  awk -v e="$error" -v l="$limit" 'BEGIN { exit !(e < l) }' || fail "$name: differs from the reference by $error"
  echo "$name: matches the upright sRGB reference (RMSE $error)"
done

# The colours themselves, on flat patches: the middle of each band of the wide-gamut pictures
# (bands across the scene's middle, 40 rows each) and the sky and sea of the CMYK one. Each
# patch must be within a few levels of the reference; taken as sRGB (profile dropped), some
# patch would be far off.
# means <picture> <patches...>: each patch's mean red, green and blue, one patch a line.
means() {
  local picture=$1 patch args=()
  shift
  for patch in "$@"; do args+=("(" -clone 0 -crop "$patch" +repage -scale '1x1!' ")"); done
  convert "$picture" "${args[@]}" -delete 0 -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]\n' info:
}
# farthest <a> <b> <patches...>: the largest difference of a channel's mean over the patches.
farthest() {
  local a=$1 b=$2
  shift 2
  paste -d' ' <(means "$a" "$@") <(means "$b" "$@") |
    awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < 0) d = -d; if (d > m) m = d } } END { print m + 0 }'
}
mkdir "$work/in"
bands=(16x12+292+194 16x12+292+234 16x12+292+274 16x12+292+314 16x12+292+354 16x12+292+394)
for case in "p3|${bands[*]}" "adobe|${bands[*]}" "cmyk|40x20+280+60 40x20+280+520"; do
  IFS='|' read -r name patches <<<"$case"
  read -ra patch_list <<<"$patches"
  off=$(farthest "${saved[$name]}" "$work/$name-reference.png" "${patch_list[@]}")
  [ "$off" -le 4 ] || fail "$name: a patch is $off levels from the reference"
  convert "$fixtures/$name.jpg" +profile '*' "$work/in/$name-as-srgb.jpg"
  unconverted=$(farthest "$(stamp "$work/in/$name-as-srgb.jpg")" "$work/$name-reference.png" "${patch_list[@]}")
  [ "$unconverted" -ge 20 ] || fail "$name taken as sRGB is only $unconverted levels off"
  echo "$name: patches within $off levels of the reference ($unconverted taken as sRGB)"
done

# sRGB pictures come out exactly as before: the untagged scene, the scene tagged upright and
# the scene tagged with an sRGB profile are one file.
untagged=$(stamp "$scene")
cmp -s "$untagged" "${saved[orientation-1]}" || fail "orientation 1 changed the saved file"
cmp -s "$untagged" "$(stamp "$fixtures/scene-srgb.jpg")" || fail "an sRGB profile changed the saved file"
echo "sRGB pictures: the same file as the untagged picture"
