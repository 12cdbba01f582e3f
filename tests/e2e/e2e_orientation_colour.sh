#!/usr/bin/env bash
# The heart edition, headless, on pictures with an EXIF orientation and with embedded colour
# profiles: each saved square must match the middle square of the picture turned upright and
# converted to sRGB by ImageMagick, cut to the heart (within JPEG error); pictures that are
# sRGB (untagged, tagged sRGB, orientation 1) must give byte for byte the same file.
# Arguments: the program, the fixtures' folder, the heart mask, the untagged scene.
set -euo pipefail
program=$1 fixtures=$2 mask=$3 scene=$4
for tool in convert compare identify; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PIPSNIP_BACKEND=headless PIPSNIP_SCREEN=1280x800 PIPSNIP_MINUTE=7

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# stamp <picture>: runs the program on a copy of the picture in the work folder (60 s at most);
# prints the saved file's path.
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
# side, mirrored or left unconverted is beyond 0.05.
limit=0.035
check() {
  local name=$1 saved=$2 error
  [ "$(identify -format '%wx%h' "$saved")" = "600x600" ] || fail "$name: not 600 x 600"
  reference "$fixtures/$name" "$work/reference.png"
  error=$(rmse "$saved" "$work/reference.png")
  awk -v e="$error" -v l="$limit" 'BEGIN { exit !(e < l) }' || fail "$name: differs from the reference by $error"
  echo "$name: matches the upright sRGB reference (RMSE $error)"
}

for n in 1 2 3 4 5 6 7 8; do
  check "orientation-$n.jpg" "$(stamp "$fixtures/orientation-$n.jpg")"
done
for profile in p3 adobe cmyk srgb; do
  check "$profile.jpg" "$(stamp "$fixtures/$profile.jpg")"
done

# The colours themselves, on flat patches: the middle of each saturated band of the wide-gamut
# pictures (bands across the scene's middle, 40 rows each) and the sky and sea of the CMYK one.
# Each patch must be within a few levels of the reference; taken as sRGB (profile dropped),
# some patch would be far off.
mean() {
  convert "$1" -crop "$2" +repage -scale '1x1!' -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:
}
# farthest <a> <b> <patches...>: the largest difference of a channel's mean over the patches.
farthest() {
  local a=$1 b=$2 patch worst=0 d
  shift 2
  for patch in "$@"; do
    d=$(paste <(mean "$a" "$patch" | tr ' ' '\n') <(mean "$b" "$patch" | tr ' ' '\n') |
      awk '{ d = $1 - $2; if (d < 0) d = -d; if (d > m) m = d } END { print m + 0 }')
    [ "$d" -gt "$worst" ] && worst=$d
  done
  echo "$worst"
}
mkdir "$work/in"
for case in "p3|16x12+292+194 16x12+292+234 16x12+292+274 16x12+292+314 16x12+292+354 16x12+292+394" \
  "adobe|16x12+292+194 16x12+292+234 16x12+292+274 16x12+292+314 16x12+292+354 16x12+292+394" \
  "cmyk|40x20+280+60 40x20+280+520"; do
  IFS='|' read -r profile patches <<<"$case"
  reference "$fixtures/$profile.jpg" "$work/reference.png"
  read -ra patch_list <<<"$patches"
  off=$(farthest "$(stamp "$fixtures/$profile.jpg")" "$work/reference.png" "${patch_list[@]}")
  [ "$off" -le 4 ] || fail "$profile.jpg: a patch is $off levels from the reference"
  convert "$fixtures/$profile.jpg" +profile '*' "$work/in/$profile-as-srgb.jpg"
  unconverted=$(farthest "$(stamp "$work/in/$profile-as-srgb.jpg")" "$work/reference.png" "${patch_list[@]}")
  [ "$unconverted" -ge 20 ] || fail "$profile.jpg taken as sRGB is only $unconverted levels off"
  echo "$profile.jpg: patches within $off levels of the reference ($unconverted taken as sRGB)"
done

# sRGB pictures come out exactly as before: the untagged scene, the scene tagged upright and
# the scene tagged with an sRGB profile are one file.
untagged=$(stamp "$scene")
cmp -s "$untagged" "$(stamp "$fixtures/orientation-1.jpg")" || fail "orientation 1 changed the saved file"
cmp -s "$untagged" "$(stamp "$fixtures/scene-srgb.jpg")" || fail "an sRGB profile changed the saved file"
echo "sRGB pictures: the same file as the untagged picture"
