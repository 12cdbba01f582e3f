#!/usr/bin/env bash
# The whole heart edition, headless, on a 6000 x 4000 (24 MP) picture in each format, against
# ImageMagick doing the same job in the same run (middle 600 x 600 square, cut by the suit
# mask onto white, saved as a quality-80 4:2:0 JPEG): the median of each's CPU time (user +
# system, threads included) and peak resident memory over the runs, taken alternately.
#   bash tests/bench/bench_formats.sh [build folder] [runs]
# Goals: faster than ImageMagick for every format; peak under 80 MiB where the library
# decodes in part: all but HEIC and AVIF, which libheif decodes whole, and lossless WebP,
# whose decoder keeps the whole picture as 4-byte pixels for its back references.
set -euo pipefail
build=${1:-build/release}
runs=${2:-3}
program=$build/app/pipsnip-heart
[ -x "$program" ] || { echo "build pipsnip-heart into $build first" >&2; exit 2; }
for tool in convert cwebp heif-enc tiffcp /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export PIPSNIP_BACKEND=headless PIPSNIP_MINUTE=45

# The sample scene at 24 MP with fine noise, so the encoders have detail to keep.
convert "$root/samples/harbour.jpg" -resize 6000x4000! -attenuate 0.3 +noise Uniform -strip PNG24:"$tmp/big.png"
convert "$tmp/big.png" \( -size 6000x4000 gradient:white-black \) -alpha off -compose CopyOpacity -composite \
  -strip PNG32:"$tmp/big-alpha.png"
convert "$tmp/big.png" -quality 90 "$tmp/p.jpg"
cp "$tmp/big.png" "$tmp/p.png"
cp "$tmp/big-alpha.png" "$tmp/p-alpha.png"
cwebp -quiet -q 90 "$tmp/big.png" -o "$tmp/p.webp"
cwebp -quiet -lossless -z 1 "$tmp/big-alpha.png" -o "$tmp/p-lossless.webp"
heif-enc -q 90 -p preset=ultrafast -o "$tmp/p.heic" "$tmp/big.png" >/dev/null
heif-enc -A -q 90 -p speed=9 -o "$tmp/p.avif" "$tmp/big.png" >/dev/null
convert "$tmp/big.png" -colors 256 "$tmp/p.gif"
convert "$tmp/big.png" -compress LZW "$tmp/p.tif"
tiffcp -t -w 256 -l 256 -c zip "$tmp/p.tif" "$tmp/p-tiles.tif"

# The suit as white on black, for ImageMagick's composite.
convert "$root/editions/heart/mask.bmp" -fill black -opaque '#FF00FF' -fill white +opaque black "$tmp/mask.png"

# measure <command...>: "<cpu seconds> <peak MiB>" of one run.
measure() {
  /usr/bin/time -f "%U %S %M" -o "$tmp/time.txt" "$@" >/dev/null 2>&1 || { echo "$* failed" >&2; exit 1; }
  awk '{ printf "%.3f %.1f\n", $1 + $2, $3 / 1024 }' "$tmp/time.txt"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-16s %12s %12s %14s %14s %8s\n' picture "program s" "magick s" "program MiB" "magick MiB" speed-up
for picture in p.jpg p.png p-alpha.png p.webp p-lossless.webp p.heic p.avif p.gif p.tif p-tiles.tif; do
  : >"$tmp/ours"
  : >"$tmp/theirs"
  for ((i = 0; i < runs; i++)); do
    measure "$program" "$tmp/$picture" >>"$tmp/ours"
    measure convert "$tmp/$picture[0]" -gravity center -crop 600x600+0+0 +repage -background white -alpha remove \
      -alpha off \( -size 600x600 xc:white \) +swap "$tmp/mask.png" -composite -quality 80 -sampling-factor 2x2 \
      -define jpeg:dct-method=float -strip "$tmp/magick.jpg" >>"$tmp/theirs"
  done
  ours_s=$(cut -d' ' -f1 "$tmp/ours" | median)
  theirs_s=$(cut -d' ' -f1 "$tmp/theirs" | median)
  ours_m=$(cut -d' ' -f2 "$tmp/ours" | median)
  theirs_m=$(cut -d' ' -f2 "$tmp/theirs" | median)
  printf '%-16s %12s %12s %14s %14s %7.1fx\n' "$picture" "$ours_s" "$theirs_s" "$ours_m" "$theirs_m" \
    "$(awk -v a="$theirs_s" -v b="$ours_s" 'BEGIN { print (b > 0 ? a / b : 0) }')"
done
